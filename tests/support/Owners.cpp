/*
 * Walks a folder tree and lists the paths that belong to someone else.
 */
#include "tests/support/Owners.h"

#include <filesystem>

#include <sys/stat.h>

namespace Testing
{
std::vector<std::string> EntriesNotOwnedBy(const std::string& folder, uid_t user)
{
    std::vector<std::string> found;
    const auto look = [&](const std::filesystem::path& path) {
        struct stat info{};
        // A path lstat cannot read is listed too.
        if (lstat(path.c_str(), &info) != 0 || info.st_uid != user)
            found.push_back(path.string());
    };
    // The iterator below leaves out the folder itself.
    look(folder);
    for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(folder))
        look(entry.path());
    return found;
}
}
