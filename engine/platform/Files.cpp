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
#include <sys/xattr.h>
#include <unistd.h>

#include "engine/platform/ActingUser.h"
#include "engine/platform/PathNames.h"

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

// Where the system keeps a file's access ACL.
const char* const AccessAcl = "system.posix_acl_access";

// The file has no ACL, or its file system keeps none.
bool NoAcl(int error)
{
    return error == ENODATA || error == EOPNOTSUPP;
}

// A path that leads to the file held open by handle whatever its own path
// leads to meanwhile: through /proc, where that is mounted; else the path.
std::string HeldPath(int handle, const std::string& path)
{
    const std::string held = "/proc/self/fd/" + std::to_string(handle);
    return access(held.c_str(), F_OK) == 0 ? held : path;
}

bool IsFolderAt(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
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

// Whether the name leads, without following a link, to the open file.
bool StillNamed(int file, const std::string& path)
{
    struct stat opened{};
    struct stat named{};
    return fstat(file, &opened) == 0 && lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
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
    if (fstat(file, &opened) == 0 && S_ISREG(opened.st_mode) && TryLock(file, F_RDLCK) && StillNamed(file, path))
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

// The rename itself reaches the disk only with its folder.
void SyncFolder(const std::string& path)
{
    const int folder = open(PathNames::FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder < 0)
        return;
    fsync(folder);
    close(folder);
}

// Why the flags the system keeps on the file (see chattr) forbid writing
// it; nothing when they do not, or its file system keeps none.
std::optional<std::string> WhyFlagged(const std::string& path)
{
    struct statx info{};
    if (statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT, 0, &info) != 0)
        return std::nullopt;
    const std::uint64_t flags = info.stx_attributes & info.stx_attributes_mask;
    if (flags & STATX_ATTR_IMMUTABLE)
        return "the file is immutable";
    if (flags & STATX_ATTR_APPEND)
        return "the file may only be appended to";
    return std::nullopt;
}

// Why the system refused this thread the writing of what info describes,
// for error, as the user would mend it. The superuser is never refused for
// owners or permissions.
std::string WhyRefused(int error, const struct stat& info)
{
    const uid_t user = ActingUser::FileSystemUser();
    const bool owner = info.st_uid == user;
    if (error == EROFS)
        return "its file system is read-only";
    if (error == EPERM)
        return "the system does not permit writing it";
    if (error != EACCES)
        return strerror(error);
    if (owner && (info.st_mode & S_IWUSR) == 0)
        return "the file is read-only";
    if (!owner && user != 0)
        return "it belongs to another user (" + ActingUser::UserName(info.st_uid) + ")";
    return "permission to write it is denied";
}

// Why this thread may not write the file or folder at path, which info
// describes, by its true cause; nothing when it may. It is judged as the
// thread's file-system user, as every write is. The superuser, whom the
// system lets write any file, is held to the permission bits: a file made
// read-only is not for the game to overwrite.
std::optional<std::string> WhyNotWritable(const std::string& path, const struct stat& info)
{
    const int error = faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
    if (std::optional<std::string> flagged = WhyFlagged(path))
        return flagged;
    if (error != 0)
        return WhyRefused(error, info);
    if (ActingUser::FileSystemUser() == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return "the file is read-only";
    return std::nullopt;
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
        if (!IsFolderAt(prefix + name))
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

Replacement NotWritable(const std::string& why)
{
    return {Replacement::Outcome::NotWritable, why};
}

// What the system's refusal, for error, means for a save: a file that may
// not be written, or a failure.
Replacement Refused(int error)
{
    const bool forbidden = error == EACCES || error == EPERM || error == EROFS;
    return forbidden ? NotWritable(strerror(error)) : Failed(strerror(error));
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
        return NotWritable(NotRegular(info.st_mode));
    return OverwriteKeepingOld(file, contents);
}

Replacement WriteInPlaceHere(const std::string& path, const std::string& contents)
{
    const int file = open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
    {
        const int error = errno;
        if (const std::optional<std::string> what = NotRegularAt(path))
            return NotWritable(*what);
        return Failed(strerror(error));
    }
    const Replacement replacement = OverwriteIfRegular(file, contents);
    close(file);
    return replacement;
}

// WriteInPlaceHere, saying why the file was not replaced when it was written.
Replacement WriteInPlaceFor(const std::string& path, const std::string& contents, const std::string& why)
{
    Replacement replacement = WriteInPlaceHere(path, contents);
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
    if (const std::optional<std::string> why = WhyNotWritable(path, info))
        return NotWritable(*why);
    const int device = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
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
// by the superuser leaves a user's file the user's.
bool KeepOwner(int handle, const struct stat& old)
{
    struct stat made{};
    if (fstat(handle, &made) != 0)
        return false;
    return (made.st_uid == old.st_uid && made.st_gid == old.st_gid) || fchown(handle, old.st_uid, old.st_gid) == 0;
}

// The access ACL of the file at path as the system stores it; empty when it
// has none. Nothing when it could not be read.
std::optional<std::string> AclOf(const std::string& path)
{
    // The ACL may grow between asking its size and reading it.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const ssize_t size = getxattr(path.c_str(), AccessAcl, nullptr, 0);
        if (size < 0)
            return NoAcl(errno) ? std::optional<std::string>("") : std::nullopt;
        std::string acl(static_cast<std::size_t>(size), '\0');
        const ssize_t read = getxattr(path.c_str(), AccessAcl, acl.data(), acl.size());
        if (read >= 0)
            return acl.substr(0, static_cast<std::size_t>(read));
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

// A replacement keeps the ACL of the file it replaces, and gains none that
// its folder's default ACL gave the temporary file: a save never changes who
// may read or write the file. Why not, when it could not.
std::optional<std::string> KeepAcl(int handle, const std::string& path)
{
    const std::optional<std::string> acl = AclOf(path);
    if (!acl)
        return std::string("its ACL could not be read: ") + strerror(errno);
    if (acl->empty() ? fremovexattr(handle, AccessAcl) == 0 || NoAcl(errno)
                     : fsetxattr(handle, AccessAcl, acl->data(), acl->size(), 0) == 0)
        return std::nullopt;
    return std::string(strerror(errno));
}

// Gives the temporary file the owner, group, ACL and mode of the file it
// replaces, in that order: a change of owner clears the set-id bits, and
// setting an ACL sets the mode's group bits to the ACL's mask, which are the
// old mode's group bits already. They are read from the old file as it was
// opened, at old, whatever its name leads to since. Why not, when it could
// not: the file is then written in place, which keeps them all.
std::optional<std::string> KeepAccess(int handle, const std::string& old, const struct stat& info)
{
    if (!KeepOwner(handle, info))
        return std::string("a new file could not keep its owner and group: ") + strerror(errno);
    if (const std::optional<std::string> why = KeepAcl(handle, old))
        return "a new file could not keep its ACL: " + *why;
    if (fchmod(handle, info.st_mode & 07777) != 0)
        return std::string("a new file could not keep its mode: ") + strerror(errno);
    return std::nullopt;
}

// A new file gets the permissions the user's mask allows.
bool SetUpNewFile(int handle)
{
    const mode_t mask = umask(0);
    umask(mask);
    return fchmod(handle, 0666 & ~mask) == 0;
}

// Called with each temporary file just made, before it is held (for tests).
void (*WhenTemporaryMade)(const std::string& temporary) = nullptr;

// How many temporary files a save makes, each taken away before it could be
// held, before it gives up.
constexpr int TemporaryAttempts = 4;

// Makes the temporary file beside path and holds it (see TryLock) until it
// is closed. Until it is held a sweep may take it for the stray of a process
// of the same id in another PID namespace: once held, the name must still
// lead to it, or another is made. -1, with how the save ends, when none
// could be had.
int MakeTemporary(const std::string& path, std::string& temporary, Replacement& failure)
{
    for (int attempt = 0; attempt < TemporaryAttempts; ++attempt)
    {
        temporary = TemporaryTemplate(path);
        const int handle = mkostemp(temporary.data(), O_CLOEXEC);
        if (handle < 0)
        {
            failure = Refused(errno);
            return -1;
        }
        if (WhenTemporaryMade)
            WhenTemporaryMade(temporary);
        // A file system that keeps no locks refuses them to the sweep too,
        // which then removes nothing: there a file unheld is as safe.
        const bool held = TryLock(handle, F_WRLCK) || (errno != EAGAIN && errno != EACCES);
        const bool named = StillNamed(handle, temporary);
        if (held && named)
            return handle;
        failure = Failed(std::string("another process ") + (held ? "removed" : "held") + " each temporary file it made");
        if (named)
            unlink(temporary.c_str());
        close(handle);
    }
    return -1;
}

// Removes a temporary file that will not take the file's name.
void Discard(int handle, const std::string& temporary)
{
    unlink(temporary.c_str());
    close(handle);
}

// Whether this thread may add no file to the folder at path.
bool TakesNoNewFile(const std::string& folder)
{
    struct stat info{};
    return stat(folder.c_str(), &info) == 0 && WhyNotWritable(folder, info);
}

// A regular file to be replaced, held open as it was found (O_PATH), and
// what it was then.
struct OldFile
{
    int Handle;
    struct stat Info;
};

// The whole replace of the regular file old, named path, or of a new file at
// path when there is no old one.
Replacement ReplaceThroughTemporary(const std::string& path, const std::string& contents, const OldFile* old)
{
    const std::string opened = old ? HeldPath(old->Handle, path) : path;
    if (const std::optional<std::string> why = old ? WhyNotWritable(opened, old->Info) : std::nullopt)
        return NotWritable(*why);
    if (old && old->Info.st_nlink > 1)
        return WriteInPlaceFor(path, contents, "it has other hard links, which a new file would leave behind");
    if (old && TakesNoNewFile(PathNames::FolderOf(path)))
        return WriteInPlaceFor(path, contents, "its folder takes no new file");
    std::string temporary;
    Replacement failure = Failed("");
    const int handle = MakeTemporary(path, temporary, failure);
    if (handle < 0)
        return failure;
    if (const std::optional<std::string> kept = old ? KeepAccess(handle, opened, old->Info) : std::nullopt)
    {
        Discard(handle, temporary);
        return WriteInPlaceFor(path, contents, *kept);
    }
    if ((!old && !SetUpNewFile(handle)) || !WriteAll(handle, contents) || fsync(handle) != 0)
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
        if (old && RenameRefusedHere(error))
            return WriteInPlaceFor(path, contents, std::string("the system refused to rename over it: ") + strerror(error));
        return Failed(strerror(error));
    }
    close(handle);
    SyncFolder(path);
    return {Replacement::Outcome::Replaced, ""};
}

// The replace of the regular file, device or new file at target, which is
// no link. What is there is opened first, without following a link, and
// judged as it was opened.
Replacement ReplaceTarget(const std::string& target, const std::string& contents)
{
    OldFile old{open(target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC), {}};
    if (old.Handle < 0)
        return errno == ENOENT ? ReplaceThroughTemporary(target, contents, nullptr) : Refused(errno);
    Replacement replacement = Failed("");
    if (fstat(old.Handle, &old.Info) != 0)
        replacement = Failed(strerror(errno));
    else if (S_ISREG(old.Info.st_mode))
        replacement = ReplaceThroughTemporary(target, contents, &old);
    else if (S_ISCHR(old.Info.st_mode))
        replacement = WriteToDevice(target, contents, old.Info);
    else if (S_ISLNK(old.Info.st_mode))
        replacement = Failed("a symbolic link took its place while it was saved");
    else
        replacement = NotWritable(NotRegular(old.Info.st_mode));
    close(old.Handle);
    return replacement;
}

// More links in a row than this are taken for a loop.
constexpr int MostLinksFollowed = 40;

// What the link at path says; nothing when it cannot be read.
std::optional<std::string> LinkAt(const std::string& path)
{
    std::vector<char> target(PATH_MAX);
    const ssize_t length = readlink(path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) == target.size())
        return std::nullopt;
    return std::string(target.data(), static_cast<std::size_t>(length));
}

// The path a chain of symbolic links at path leads to, the file a save
// writes (a link's relative target lies beside the link). Each link is
// followed only where the kernel follows it for this thread: it refuses a
// link of another user in a shared sticky folder, where it guards links.
// Nothing, with how the save ends, for a link refused, a loop or a link
// that cannot be read.
std::optional<std::string> FollowLinks(std::string path, Replacement& failure)
{
    for (int followed = 0; followed < MostLinksFollowed; ++followed)
    {
        struct stat info{};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        // Missing is what a link to a file not yet made finds.
        const int reached = open(path.c_str(), O_PATH | O_CLOEXEC);
        if (reached < 0 && errno != ENOENT)
        {
            failure = Refused(errno);
            return std::nullopt;
        }
        if (reached >= 0)
            close(reached);
        const std::optional<std::string> next = LinkAt(path);
        if (!next)
        {
            failure = Failed("its symbolic link cannot be read");
            return std::nullopt;
        }
        path = next->front() == '/' ? *next : PathNames::FolderOf(path) + "/" + *next;
    }
    failure = Failed(strerror(ELOOP));
    return std::nullopt;
}

using Reading = Files::Reading;

Reading ReadHere(const std::string& path, std::size_t largest)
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

// work(), done with the file-system identity of the user whose folder path
// lies in, where the superuser works there (see ActingUser::For), so the
// kernel judges it for that user; refused(why) when that identity could not
// be taken.
template <typename Work, typename Refuse>
auto AsOwnerOf(const std::string& path, Work work, Refuse refused)
{
    const ActingUser acting(ActingUser::For(path, Files::UserProfile()));
    return acting.Taken() ? work() : refused(acting.Why);
}
}

// Where the user's identity cannot be taken, whether something is there is
// still the superuser's to tell: what is then done with it says why not.
bool Files::Exists(const std::string& path)
{
    const auto exists = [&path] {
        struct stat info{};
        return stat(path.c_str(), &info) == 0;
    };
    return AsOwnerOf(path, exists, [&exists](const std::string&) { return exists(); });
}

bool Files::IsFolder(const std::string& path)
{
    const auto isFolder = [&path] { return IsFolderAt(path); };
    return AsOwnerOf(path, isFolder, [&isFolder](const std::string&) { return isFolder(); });
}

bool Files::MakeFolder(const std::string& path, std::string& why)
{
    const auto refused = [&why](const std::string& cause) {
        why = cause;
        return false;
    };
    return AsOwnerOf(path, [&] { return mkdir(path.c_str(), 0755) == 0 || refused(strerror(errno)); }, refused);
}

std::vector<std::string> Files::ListFiles(const std::string& folder)
{
    std::vector<std::string> names = AsOwnerOf(folder, [&] { return FileNames(folder); },
                                               [](const std::string&) { return std::vector<std::string>(); });
    names.erase(std::remove_if(names.begin(), names.end(), IsTemporaryName), names.end());
    return names;
}

void Files::RemoveStrays(const std::string& folder)
{
    AsOwnerOf(
        folder,
        [&] {
            const int handle = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (handle < 0)
                return;
            const std::string held = HeldPath(handle, folder);
            for (const std::string& name : FileNames(held))
            {
                if (MakerLooksGone(name))
                    RemoveIfUnheld(PathNames::Joined(held, name));
            }
            close(handle);
        },
        [](const std::string&) {});
}

Files::Reading Files::ReadFile(const std::string& path, std::size_t largest)
{
    return AsOwnerOf(path, [&] { return ReadHere(path, largest); },
                     [](const std::string& why) { return Reading{Reading::Outcome::Refused, "", why}; });
}

Files::Replacement Files::ReplaceFile(const std::string& path, const std::string& contents)
{
    return AsOwnerOf(
        path,
        [&] {
            Replacement failure = Failed("");
            const std::optional<std::string> target = FollowLinks(path, failure);
            return target ? ReplaceTarget(*target, contents) : failure;
        },
        Failed);
}

Files::Replacement Files::WriteInPlace(const std::string& path, const std::string& contents)
{
    return AsOwnerOf(path, [&] { return WriteInPlaceHere(path, contents); }, Failed);
}

void Files::WhenTemporaryFileMade(void (*call)(const std::string& temporary))
{
    WhenTemporaryMade = call;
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
