#include "engine/platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <regex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace VantorEngine::Platform
{
namespace
{
// A temporary file is the name it will take, this mark, the process id of
// its maker and six letters or digits from mkstemp: no user's file looks
// like it, and the id tells whether its maker still runs.
const std::string TemporaryMark = ".tmp-quietmoor-";
const std::regex TemporaryName("\\" + TemporaryMark + "([0-9]{1,9})-[A-Za-z0-9]{6}$");

std::string TemporaryTemplate(const std::string& path)
{
    return path + TemporaryMark + std::to_string(getpid()) + "-XXXXXX";
}

bool MakerIsRunning(pid_t maker)
{
    return kill(maker, 0) == 0 || errno == EPERM;
}

// Whether name is a temporary file whose maker no longer runs.
bool IsStray(const std::string& name)
{
    std::smatch match;
    if (!std::regex_search(name, match, TemporaryName))
        return false;
    const pid_t maker = static_cast<pid_t>(std::stol(match[1]));
    return maker > 0 && !MakerIsRunning(maker);
}

// Why a file that is not a regular one is not read or replaced.
std::string NotRegular(mode_t mode)
{
    const char* kind = "a special file";
    if (S_ISDIR(mode))
        kind = "a folder";
    else if (S_ISFIFO(mode))
        kind = "a pipe";
    else if (S_ISSOCK(mode))
        kind = "a socket";
    else if (S_ISCHR(mode))
        kind = "a character device";
    else if (S_ISBLK(mode))
        kind = "a block device";
    return std::string("not a regular file but ") + kind;
}

// The rest of an open file into contents; false on an error or once it
// holds more than largest bytes.
bool ReadAll(int file, std::size_t largest, std::string& contents)
{
    char chunk[1 << 16];
    while (true)
    {
        const ssize_t step = read(file, chunk, sizeof chunk);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return step == 0;
        contents.append(chunk, static_cast<std::size_t>(step));
        if (contents.size() > largest)
            return false;
    }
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

using Replacement = Files::Replacement;

Replacement Failed()
{
    return {Replacement::Outcome::Failed, ""};
}

Replacement ReadOnly()
{
    return {Replacement::Outcome::NotWritable, "the file is read-only"};
}

// The files the game writes are small; an old file larger than this is not
// held in memory to be put back, and is not overwritten.
constexpr std::size_t MostBytesKept = std::size_t(64) << 20;

// The whole open file becomes contents, on the disk.
bool WriteWhole(int file, const std::string& contents)
{
    return lseek(file, 0, SEEK_SET) == 0 && WriteAll(file, contents) &&
           ftruncate(file, static_cast<off_t>(contents.size())) == 0 && fsync(file) == 0;
}

// Takes the disk space size bytes need before any old byte is overwritten,
// so a full disk or a size limit fails here, with the old file whole. A
// reservation that fails may have grown the file; it is cut back.
bool Reserve(int file, std::size_t size, std::size_t oldSize)
{
    if (size == 0 || posix_fallocate(file, 0, static_cast<off_t>(size)) == 0)
        return true;
    ftruncate(file, static_cast<off_t>(oldSize));
    return false;
}

Replacement OverwriteKeepingOld(int file, const std::string& contents, const std::string& why)
{
    std::string old;
    if (!ReadAll(file, MostBytesKept, old) || !Reserve(file, contents.size(), old.size()))
        return Failed();
    if (WriteWhole(file, contents))
        return {Replacement::Outcome::WrittenInPlace, why};
    if (WriteWhole(file, old))
        return Failed();
    return {Replacement::Outcome::Damaged, ""};
}

// Overwrites the regular file where it lies: no rename, so links, mounts and
// a folder closed to new files all keep it.
Replacement WriteInPlace(const std::string& path, const std::string& contents, const std::string& why)
{
    const int file = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (file < 0)
        return Failed();
    const Replacement replacement = OverwriteKeepingOld(file, contents, why);
    close(file);
    return replacement;
}

// A device takes the bytes as they come: nothing is made beside it, and a
// rename over it would put a file in its place (the machine's null device,
// for a link to it). It is opened without waiting, as a terminal might make
// it wait.
Replacement WriteToDevice(const std::string& path, const std::string& contents, const struct stat& info)
{
    if (!MayWrite(path, info))
        return ReadOnly();
    const int device = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (device < 0)
        return Failed();
    const bool written = WriteAll(device, contents);
    if (close(device) != 0 || !written)
        return Failed();
    return {Replacement::Outcome::WrittenInPlace, "it is a character device"};
}

// Renames the system refuses for where the file lies, not for what it is.
bool RenameRefusedHere(int error)
{
    return error == EBUSY || error == EXDEV || error == EPERM || error == EACCES;
}

// The whole replace of an existing regular file or a new file at path,
// which is no link.
Replacement ReplaceThroughTemporary(const std::string& path, const std::string& contents)
{
    const std::string folder = FolderOf(path);
    struct stat file{};
    struct stat folderInfo{};
    const bool exists = stat(path.c_str(), &file) == 0;
    if (exists && !MayWrite(path, file))
        return ReadOnly();
    if (exists && file.st_nlink > 1)
        return WriteInPlace(path, contents, "it has other hard links, which a new file would leave behind");
    if (exists && stat(folder.c_str(), &folderInfo) == 0 && !MayWrite(folder, folderInfo))
        return WriteInPlace(path, contents, "its folder takes no new file");
    std::string temporary = TemporaryTemplate(path);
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

bool Files::MakeFolder(const std::string& path)
{
    return mkdir(path.c_str(), 0755) == 0;
}

std::vector<std::string> Files::ListFiles(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
    if (!directory)
        return names;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    while (const dirent* entry = readdir(directory))
    {
        const std::string name = entry->d_name;
        if (!IsFolder(prefix + name))
            names.push_back(name);
    }
    closedir(directory);
    std::sort(names.begin(), names.end());
    return names;
}

void Files::RemoveStrays(const std::string& folder)
{
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (const std::string& name : ListFiles(folder))
    {
        if (IsStray(name))
            unlink((prefix + name).c_str());
    }
}

Files::Reading Files::ReadFile(const std::string& path, std::size_t largest)
{
    using Outcome = Reading::Outcome;
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return {errno == ENOENT ? Outcome::Missing : Outcome::Refused, "", strerror(errno)};
    Reading reading{Outcome::Refused, "", ""};
    struct stat info{};
    if (fstat(file, &info) != 0)
        reading.Why = strerror(errno);
    else if (!S_ISREG(info.st_mode))
        reading.Why = NotRegular(info.st_mode);
    else if (static_cast<std::uintmax_t>(info.st_size) > largest)
        reading.Why = "larger than " + std::to_string(largest) + " bytes";
    else if (!ReadAll(file, largest, reading.Contents))
        reading.Why = "it could not be read whole";
    else
        reading.Result = Outcome::Read;
    close(file);
    if (reading.Result != Outcome::Read)
        reading.Contents.clear();
    return reading;
}

Files::Replacement Files::ReplaceFile(const std::string& path, const std::string& contents)
{
    const std::optional<std::string> target = FollowLinks(path);
    if (!target)
        return Failed();
    struct stat info{};
    if (stat(target->c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return ReplaceThroughTemporary(*target, contents);
    if (S_ISCHR(info.st_mode))
        return WriteToDevice(*target, contents, info);
    return {Replacement::Outcome::NotWritable, NotRegular(info.st_mode)};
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
