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
    // Temporary files that ReplaceFile left behind are removed, not listed.
    static std::vector<std::string> ListFiles(const std::string& folder);

    // Removes the temporary files that replaces killed midway left in folder;
    // nothing else would ever remove them.
    static void RemoveStrays(const std::string& folder);

    // How a ReplaceFile ended.
    struct Replacement
    {
        enum class Outcome
        {
            // The new contents took the file's place whole.
            Replaced,
            // The file was overwritten where it lies, for Why.
            WrittenInPlace,
            // The user may not write the file; it was left as it was.
            NotWritable,
            // Nothing was written; the old file is as it was.
            Failed
        };
        Outcome Result;
        std::string Why;
    };

    // Replaces the file at path with contents, or leaves the old file whole:
    // the bytes go to a uniquely named temporary file in the same folder,
    // reach the disk, and only then take the file's name. A program killed
    // midway leaves at most a stray temporary file, which nothing reads and
    // the next replace or listing of the folder removes. A symbolic link is
    // followed, so the file it leads to is written and the link stays. Where
    // a new name cannot take the file's place (a folder the user may not add
    // to, a file with other hard links, a rename the system refuses, as for a
    // file mounted on its own) the file is overwritten where it lies. A size
    // limit on files fails the write (the signal it raises is ignored) before
    // the old file is touched; any temporary file is removed.
    static Replacement ReplaceFile(const std::string& path, const std::string& contents);

    // The user's profile folder: "USERPROFILE", or HOME where that is unset.
    // Empty when neither is set.
    static std::string UserProfile();
};
}
