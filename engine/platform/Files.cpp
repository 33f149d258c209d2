#include "engine/platform/Files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace VantorEngine::Platform
{
namespace
{
// mkstemp fills the six X with letters and digits.
const std::string TemporaryMark = ".tmp-";
const std::string UniquePart = "XXXXXX";

bool IsTemporaryName(const std::string& name)
{
    const std::size_t tail = TemporaryMark.size() + UniquePart.size();
    if (name.size() <= tail || name.compare(name.size() - tail, TemporaryMark.size(), TemporaryMark) != 0)
        return false;
    return std::all_of(name.end() - UniquePart.size(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

bool WriteAll(int file, const std::string& contents)
{
    std::size_t written = 0;
    while (written < contents.size())
    {
        const ssize_t step = write(file, contents.data() + written, contents.size() - written);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return false;
        written += static_cast<std::size_t>(step);
    }
    return true;
}

// A replaced file keeps its permissions; a new one gets those the user's
// mask allows.
mode_t ModeFor(const std::string& path)
{
    struct stat info{};
    if (stat(path.c_str(), &info) == 0)
        return info.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Temporary files that earlier replaces left behind when the program was
// killed midway: in folder, those whose names begin with prefix.
void RemoveTemporaries(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> strays;
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return;
    while (const dirent* entry = readdir(directory))
    {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0 && IsTemporaryName(name))
            strays.push_back(folder + "/" + name);
    }
    closedir(directory);
    for (const std::string& stray : strays)
        unlink(stray.c_str());
}

// The rename itself reaches the disk only with its folder.
void SyncFolder(const std::string& path)
{
    const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder < 0)
        return;
    fsync(folder);
    close(folder);
}

// More links in a row than this are taken for a loop.
constexpr int MostLinksFollowed = 40;

// The path a chain of symbolic links leads to (a link's relative target lies
// beside the link); nothing for a loop or a link that cannot be read.
std::optional<std::string> FollowLinks(std::string path)
{
    for (int followed = 0; followed < MostLinksFollowed; ++followed)
    {
        struct stat info{};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::vector<char> target(PATH_MAX);
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) == target.size())
            return std::nullopt;
        const std::string next(target.data(), static_cast<std::size_t>(length));
        path = next.front() == '/' ? next : FolderOf(path) + "/" + next;
    }
    return std::nullopt;
}

// Whether the user may write the file or folder. The superuser, whom the
// system never refuses, is held to the permission bits: a file made
// read-only is not for the game to overwrite.
bool MayWrite(const std::string& path, const struct stat& info)
{
    if (access(path.c_str(), W_OK) != 0)
        return false;
    return geteuid() != 0 || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// While it lives, a write past the file-size limit fails with an error
// instead of ending the program with SIGXFSZ.
class FileSizeSignalIgnored
{
public:
    FileSizeSignalIgnored()
    {
        struct sigaction ignore{};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &Previous);
    }
    ~FileSizeSignalIgnored() { sigaction(SIGXFSZ, &Previous, nullptr); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction Previous{};
};

bool WithinFileSizeLimit(std::size_t size)
{
    rlimit limit{};
    return getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || size <= limit.rlim_cur;
}

using Replacement = Files::Replacement;

Replacement Failed()
{
    return {Replacement::Outcome::Failed, ""};
}

// Overwrites the file where it lies: no rename, so links, mounts and a
// folder closed to new files all keep it, but a failure midway leaves it
// half written. A size limit that the contents pass is found first.
Replacement WriteInPlace(const std::string& path, const std::string& contents, const std::string& why)
{
    if (!WithinFileSizeLimit(contents.size()))
        return Failed();
    const int file = open(path.c_str(), O_WRONLY);
    if (file < 0)
        return Failed();
    const bool written =
        WriteAll(file, contents) && ftruncate(file, static_cast<off_t>(contents.size())) == 0 && fsync(file) == 0;
    if (close(file) != 0 || !written)
        return Failed();
    return {Replacement::Outcome::WrittenInPlace, why};
}

// Renames the system refuses for where the file lies, not for what it is.
bool RenameRefusedHere(int error)
{
    return error == EBUSY || error == EXDEV || error == EPERM || error == EACCES;
}

// The whole replace of an existing or new file at path, which is no link.
Replacement ReplaceThroughTemporary(const std::string& path, const std::string& contents)
{
    const std::string folder = FolderOf(path);
    struct stat file{};
    struct stat folderInfo{};
    const bool exists = stat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode);
    if (exists && !MayWrite(path, file))
        return {Replacement::Outcome::NotWritable, "the file is read-only"};
    if (exists && file.st_nlink > 1)
        return WriteInPlace(path, contents, "it has other hard links, which a new file would leave behind");
    if (exists && stat(folder.c_str(), &folderInfo) == 0 && !MayWrite(folder, folderInfo))
        return WriteInPlace(path, contents, "its folder takes no new file");
    std::string temporary = path + TemporaryMark + UniquePart;
    const int handle = mkstemp(temporary.data());
    if (handle < 0)
        return Failed();
    const bool written = fchmod(handle, ModeFor(path)) == 0 && WriteAll(handle, contents) && fsync(handle) == 0;
    if (close(handle) != 0 || !written)
    {
        unlink(temporary.c_str());
        return Failed();
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        const int error = errno;
        unlink(temporary.c_str());
        if (exists && RenameRefusedHere(error))
            return WriteInPlace(path, contents, std::string("the system refused to rename over it: ") + strerror(error));
        return Failed();
    }
    SyncFolder(path);
    RemoveTemporaries(folder, path.substr(path.rfind('/') + 1) + TemporaryMark);
    return {Replacement::Outcome::Replaced, ""};
}
}

bool Files::Exists(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0;
}

bool Files::IsFolder(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Files::IsRegularFile(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool Files::MakeFolder(const std::string& path)
{
    return mkdir(path.c_str(), 0755) == 0;
}

std::vector<std::string> Files::ListFiles(const std::string& folder)
{
    std::vector<std::string> names;
    std::vector<std::string> strays;
    DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
    if (!directory)
        return names;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    while (const dirent* entry = readdir(directory))
    {
        const std::string name = entry->d_name;
        if (IsTemporaryName(name))
            strays.push_back(prefix + name);
        else if (!IsFolder(prefix + name))
            names.push_back(name);
    }
    closedir(directory);
    // Swept while the folder is read anyway; a stray the user may not
    // remove is still passed over.
    for (const std::string& stray : strays)
        unlink(stray.c_str());
    std::sort(names.begin(), names.end());
    return names;
}

void Files::RemoveStrays(const std::string& folder)
{
    RemoveTemporaries(folder.empty() ? "." : folder, "");
}

Files::Replacement Files::ReplaceFile(const std::string& path, const std::string& contents)
{
    const FileSizeSignalIgnored sizeLimitFailsTheWrite;
    const std::optional<std::string> target = FollowLinks(path);
    if (!target)
        return Failed();
    return ReplaceThroughTemporary(*target, contents);
}

std::string Files::UserProfile()
{
    for (const char* variable : {"USERPROFILE", "HOME"})
    {
        if (const char* value = std::getenv(variable))
            return value;
    }
    return "";
}
}
