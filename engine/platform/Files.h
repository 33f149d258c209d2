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
    // Temporary files that ReplaceFile left behind are not listed.
    static std::vector<std::string> ListFiles(const std::string& folder);

    // Replaces the file at path with contents, or leaves the old file whole:
    // the bytes go to a uniquely named temporary file in the same folder,
    // reach the disk, and only then take the file's name. A program killed
    // midway leaves at most a stray temporary file, which nothing reads and
    // the next replace of the same file removes. False when anything failed;
    // the temporary file is then removed.
    static bool ReplaceFile(const std::string& path, const std::string& contents);

    // The user's profile folder: "USERPROFILE", or HOME where that is unset.
    // Empty when neither is set.
    static std::string UserProfile();
};
}
