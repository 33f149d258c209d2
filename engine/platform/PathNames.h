#pragma once

#include <string>

namespace VantorEngine::Platform
{
// The folder and last name of a path, and a name joined to its folder, as
// the file layer splits paths to walk them and names them in its messages.
// Only text: nothing here looks at the disk.
class PathNames
{
public:
    // The folder a file or folder lies in, named with or without a slash at
    // its end.
    static std::string FolderOf(const std::string& path);

    // The last name of a path to a file or folder, named with or without a
    // slash at its end.
    static std::string NameOf(const std::string& path);

    // The path of name in the folder that folder names, for a message.
    static std::string Joined(const std::string& folder, const std::string& name);
};
}
