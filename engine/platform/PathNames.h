#pragma once

#include <string>

namespace VantorEngine::Platform
{
// The folder of a path, and a name joined to its folder, as the file layer
// finds the folder a file lies in and the files of a folder.
// Only text: nothing here looks at the disk.
class PathNames
{
public:
    // The folder a file or folder lies in, named with or without a slash at
    // its end.
    static std::string FolderOf(const std::string& path);

    // The last name of the path, without a slash at its end: the name in
    // FolderOf(path) it has. "." for the root.
    static std::string NameOf(const std::string& path);

    // The path of name in the folder that folder names.
    static std::string Joined(const std::string& folder, const std::string& name);
};
}
