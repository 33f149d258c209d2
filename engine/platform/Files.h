#pragma once

#include <string>
#include <vector>

namespace VantorEngine::Platform
{
// The file and folder services the engine needs from the operating system.
class Files
{
public:
    // True when the path names an existing file or folder.
    static bool Exists(const std::string& path);

    static bool IsFolder(const std::string& path);
    // True for a plain file: not a folder, a device or a pipe.
    static bool IsRegularFile(const std::string& path);

    // Creates one folder; false when it could not be made (or already exists).
    static bool MakeFolder(const std::string& path);

    // Bare names of the files (not folders) directly inside folder, sorted by
    // name so every machine sees the same order; empty when it cannot be read.
    static std::vector<std::string> ListFiles(const std::string& folder);

    // The user's profile folder: "USERPROFILE", or HOME where that is unset.
    // Empty when neither is set.
    static std::string UserProfile();
};
}
