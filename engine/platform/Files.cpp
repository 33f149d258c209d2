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
// like it. Its maker holds a lock on it from its making to its rename.
const std::string TemporaryMark = ".tmp-quietmoor-";
const std::regex TemporaryName("\\" + TemporaryMark + "([0-9]{1,9})-[A-Za-z0-9]{6}$");

std::string TemporaryTemplate(const std::string& path)
{
    return path + TemporaryMark + std::to_string(getpid()) + "-XXXXXX";
}

bool IsTemporaryName(const std::string& name)
{
    return std::regex_search(name, TemporaryName);
}

bool MakerIsRunning(pid_t maker)
{
    return kill(maker, 0) == 0 || errno == EPERM;
}

// Whether name is a temporary file whose maker runs in no process this one
// can see. A maker in another PID namespace is invisible here: only its lock
// on the file tells it is alive.
bool MakerLooksGone(const std::string& name)
{
    std::smatch match;
    if (!std::regex_search(name, match, TemporaryName))
        return false;
    const pid_t maker = static_cast<pid_t>(std::stol(match[1]));
    return maker > 0 && !MakerIsRunning(maker);
}

// A lock on the whole open file, taken without waiting. It belongs to the
// open file description, not the process id, so it holds between processes
// whatever PID namespace each runs in, and between two opens in one process.
bool TryLock(int file, short type)
{
    struct flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return fcntl(file, F_OFD_SETLK, &lock) == 0;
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

// What path leads to, when that is no regular file. Said in place of the
// system's reason for an open that failed: a socket cannot be opened at all.
std::optional<std::string> NotRegularAt(const std::string& path)
{
    struct stat info{};
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return NotRegular(info.st_mode);
    return std::nullopt;
}

// Why path could not be opened.
std::string WhyNotOpened(const std::string& path, int error)
{
    return NotRegularAt(path).value_or(strerror(error));
}

// Removes the temporary file at path when no process holds it. It is opened
// without waiting or following a link, only a regular file is locked, and
// only while the name still leads to the file locked is it removed.
void RemoveIfUnheld(const std::string& path)
{
    struct stat named{};
    if (lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode))
        return;
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return;
    struct stat opened{};
    if (fstat(file, &opened) == 0 && S_ISREG(opened.st_mode) && TryLock(file, F_RDLCK) &&
        lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        unlink(path.c_str());
    close(file);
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

// Bare names of the entries of folder that are no folders, sorted by name;
// empty when it cannot be read.
std::vector<std::string> FileNames(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
    if (!directory)
        return names;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    while (const dirent* entry = readdir(directory))
    {
        const std::string name = entry->d_name;
        if (!Files::IsFolder(prefix + name))
            names.push_back(name);
    }
    closedir(directory);
    std::sort(names.begin(), names.end());
    return names;
}

using Replacement = Files::Replacement;

Replacement Failed(const std::string& why)
{
    return {Replacement::Outcome::Failed, why};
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
// reservation that fails may have grown the file; it is cut back. The
// system's error number, or 0.
int Reserve(int file, std::size_t size, std::size_t oldSize)
{
    const int error = size == 0 ? 0 : posix_fallocate(file, 0, static_cast<off_t>(size));
    if (error != 0)
        ftruncate(file, static_cast<off_t>(oldSize));
    return error;
}

// Whether the open file holds exactly contents. A write that failed may
// have changed nothing: a size limit stops the new bytes and the old ones
// put back at the same place.
bool Holds(int file, const std::string& contents)
{
    std::string held;
    return lseek(file, 0, SEEK_SET) == 0 && ReadAll(file, contents.size(), held) && held == contents;
}

Replacement OverwriteKeepingOld(int file, const std::string& contents)
{
    std::string old;
    if (!ReadAll(file, MostBytesKept, old))
        return Failed(old.size() > MostBytesKept ? "it is too large to keep while it is overwritten" : strerror(errno));
    if (const int error = Reserve(file, contents.size(), old.size()))
        return Failed(strerror(error));
    if (WriteWhole(file, contents))
        return {Replacement::Outcome::WrittenInPlace, ""};
    const std::string why = strerror(errno);
    if (WriteWhole(file, old) || Holds(file, old))
        return Failed(why);
    return {Replacement::Outcome::Damaged, why};
}

// Overwrites the opened file only when it is a regular file: what the path
// leads to may have changed since it was looked at.
Replacement OverwriteIfRegular(int file, const std::string& contents)
{
    struct stat info{};
    if (fstat(file, &info) != 0)
        return Failed(strerror(errno));
    if (!S_ISREG(info.st_mode))
        return {Replacement::Outcome::NotWritable, NotRegular(info.st_mode)};
    return OverwriteKeepingOld(file, contents);
}

// WriteInPlace, saying why the file was not replaced when it was written.
Replacement WriteInPlaceFor(const std::string& path, const std::string& contents, const std::string& why)
{
    Replacement replacement = Files::WriteInPlace(path, contents);
    if (replacement.Result == Replacement::Outcome::WrittenInPlace)
        replacement.Why = why;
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
        return Failed(WhyNotOpened(path, errno));
    if (!WriteAll(device, contents))
    {
        const std::string why = strerror(errno);
        close(device);
        return Failed(why);
    }
    if (close(device) != 0)
        return Failed(strerror(errno));
    return {Replacement::Outcome::WrittenInPlace, "it is a character device"};
}

// Renames the system refuses for where the file lies, not for what it is.
bool RenameRefusedHere(int error)
{
    return error == EBUSY || error == EXDEV || error == EPERM || error == EACCES;
}

// A replacement keeps the owner and group of the file it replaces, so a save
// by the superuser leaves a user's file the user's. Set before the mode, as
// a change of owner clears the set-id bits.
bool KeepOwner(int handle, const struct stat& old)
{
    struct stat made{};
    if (fstat(handle, &made) != 0)
        return false;
    return (made.st_uid == old.st_uid && made.st_gid == old.st_gid) || fchown(handle, old.st_uid, old.st_gid) == 0;
}

// Makes the temporary file beside path and holds it (see TryLock) until it
// is closed; -1 when it cannot be made.
int MakeTemporary(std::string& temporary)
{
    const int handle = mkostemp(temporary.data(), O_CLOEXEC);
    if (handle >= 0)
        TryLock(handle, F_WRLCK);
    return handle;
}

// Removes a temporary file that will not take the file's name.
void Discard(int handle, const std::string& temporary)
{
    unlink(temporary.c_str());
    close(handle);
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
        return WriteInPlaceFor(path, contents, "it has other hard links, which a new file would leave behind");
    if (exists && stat(folder.c_str(), &folderInfo) == 0 && !MayWrite(folder, folderInfo))
        return WriteInPlaceFor(path, contents, "its folder takes no new file");
    std::string temporary = TemporaryTemplate(path);
    const int handle = MakeTemporary(temporary);
    if (handle < 0)
        return Failed(strerror(errno));
    if (exists && !KeepOwner(handle, file))
    {
        const std::string why = strerror(errno);
        Discard(handle, temporary);
        return WriteInPlaceFor(path, contents, "a new file could not keep its owner and group: " + why);
    }
    if (fchmod(handle, ModeFor(path)) != 0 || !WriteAll(handle, contents) || fsync(handle) != 0)
    {
        const std::string why = strerror(errno);
        Discard(handle, temporary);
        return Failed(why);
    }
    // Renamed while still open, so its lock holds until it has the name.
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        const int error = errno;
        Discard(handle, temporary);
        if (exists && RenameRefusedHere(error))
            return WriteInPlaceFor(path, contents, std::string("the system refused to rename over it: ") + strerror(error));
        return Failed(strerror(error));
    }
    close(handle);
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
    std::vector<std::string> names = FileNames(folder);
    names.erase(std::remove_if(names.begin(), names.end(), IsTemporaryName), names.end());
    return names;
}

void Files::RemoveStrays(const std::string& folder)
{
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (const std::string& name : FileNames(folder))
    {
        if (MakerLooksGone(name))
            RemoveIfUnheld(prefix + name);
    }
}

Files::Reading Files::ReadFile(const std::string& path, std::size_t largest)
{
    using Outcome = Reading::Outcome;
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return {errno == ENOENT ? Outcome::Missing : Outcome::Refused, "", WhyNotOpened(path, errno)};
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
        return Failed("its symbolic links loop or cannot be read");
    struct stat info{};
    if (stat(target->c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return ReplaceThroughTemporary(*target, contents);
    if (S_ISCHR(info.st_mode))
        return WriteToDevice(*target, contents, info);
    return {Replacement::Outcome::NotWritable, NotRegular(info.st_mode)};
}

Files::Replacement Files::WriteInPlace(const std::string& path, const std::string& contents)
{
    const int file = open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
    {
        const int error = errno;
        if (const std::optional<std::string> what = NotRegularAt(path))
            return {Replacement::Outcome::NotWritable, *what};
        return Failed(strerror(error));
    }
    const Replacement replacement = OverwriteIfRegular(file, contents);
    close(file);
    return replacement;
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
