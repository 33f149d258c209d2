#include "engine/platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "engine/platform/ActingUser.h"
#include "engine/platform/Descriptor.h"
#include "engine/platform/PathNames.h"
#include "engine/platform/TemporaryFile.h"
#include "engine/platform/Way.h"

namespace VantorEngine::Platform
{
namespace
{
// Where the system keeps a file's access ACL.
const char* const AccessAcl = "system.posix_acl_access";

const char* const DefaultAcl = "system.posix_acl_default";

// The file has no such attribute, or its file system keeps none.
bool NoAttribute(int error)
{
    return error == ENODATA || error == EOPNOTSUPP;
}

// What a save says when the name it judged led to another file when it
// opened it again.
const char* const TookItsPlace = "another file took its place while it was saved";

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

// What name in folder leads to, when that is no regular file. Said in place
// of the system's reason for an open that failed: a socket cannot be opened
// at all.
std::optional<std::string> NotRegularAt(int folder, const std::string& name)
{
    struct stat info{};
    if (fstatat(folder, name.c_str(), &info, 0) == 0 && !S_ISREG(info.st_mode))
        return NotRegular(info.st_mode);
    return std::nullopt;
}

// Removes the temporary file name in folder when no process holds it. It is
// opened without waiting or following a link, only a regular file is
// locked, and only while the name still leads to the file locked is it
// removed.
void RemoveIfUnheld(const Descriptor& folder, const std::string& name)
{
    struct stat named{};
    if (fstatat(folder.Get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode))
        return;
    const Descriptor file(
        openat(folder.Get(), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat opened{};
    if (file.Valid() && fstat(file.Get(), &opened) == 0 && S_ISREG(opened.st_mode) &&
        TemporaryFile::TryLock(file.Get(), F_RDLCK) && file.IsNamedIn(folder.Get(), name))
        unlinkat(folder.Get(), name.c_str(), 0);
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
void SyncFolder(const Descriptor& folder)
{
    const Descriptor readable(openat(folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (readable.Valid())
        fsync(readable.Get());
}

// Why the flags the system keeps on the file (see chattr) forbid writing
// it; nothing when they do not, or its file system keeps none.
std::optional<std::string> WhyFlagged(const Descriptor& file)
{
    struct statx info{};
    if (statx(file.Get(), "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, 0, &info) != 0)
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

// Why this thread may not write the file or folder held, which info
// describes, by its true cause; nothing when it may. It is judged as the
// thread's file-system user, as every write is. The superuser, whom the
// system lets write any file, is held to the permission bits: a file made
// read-only is not for the game to overwrite.
std::optional<std::string> WhyNotWritable(const Descriptor& file, const struct stat& info)
{
    const int error = faccessat(file.Get(), "", W_OK, AT_EACCESS | AT_EMPTY_PATH) == 0 ? 0 : errno;
    if (std::optional<std::string> flagged = WhyFlagged(file))
        return flagged;
    if (error != 0)
        return WhyRefused(error, info);
    if (ActingUser::FileSystemUser() == 0 && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return "the file is read-only";
    return std::nullopt;
}

// Whether the entry of the folder read is a folder, or a link to one.
bool IsFolderEntry(DIR* directory, const dirent& entry)
{
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK)
        return entry.d_type == DT_DIR;
    struct stat info{};
    return fstatat(dirfd(directory), entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

// Bare names of the entries of the folder open for reading that are no
// folders, sorted by name; empty when it cannot be read.
std::vector<std::string> FileNames(Descriptor folder)
{
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(folder.Valid() ? fdopendir(folder.Get()) : nullptr, closedir);
    if (!directory)
        return names;
    folder.Release();
    while (const dirent* entry = readdir(directory.get()))
    {
        if (!IsFolderEntry(directory.get(), *entry))
            names.emplace_back(entry->d_name);
    }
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

// A write by a user clears the file's set-user-id and set-group-id bits:
// they are set again where the system lets this thread set them.
void PutModeBack(int file, mode_t mode)
{
    struct stat now{};
    if ((mode & (S_ISUID | S_ISGID)) != 0 && fstat(file, &now) == 0 && (now.st_mode & 07777) != (mode & 07777) &&
        fchmod(file, mode & 07777) == 0)
        fsync(file);
}

Replacement OverwriteOld(int file, const std::string& contents)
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

Replacement OverwriteKeepingOld(int file, const std::string& contents)
{
    struct stat before{};
    if (fstat(file, &before) != 0)
        return Failed(strerror(errno));
    const Replacement replacement = OverwriteOld(file, contents);
    PutModeBack(file, before.st_mode);
    return replacement;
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

// Why name in folder, to write in place, could not be opened, for error.
Replacement NotOpened(int folder, const std::string& name, int error)
{
    if (const std::optional<std::string> what = NotRegularAt(folder, name))
        return NotWritable(*what);
    return Failed(strerror(error));
}

Replacement WriteInPlaceHere(const Way& way, const std::string& contents)
{
    const Descriptor file(
        openat(way.Folder(), way.Name().c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (!file.Valid())
        return NotOpened(way.Folder(), way.Name(), errno);
    return OverwriteIfRegular(file.Get(), contents);
}

// A file to be replaced, held open as it was found (O_PATH) as Name in the
// folder the save holds, and what it was then.
struct OldFile
{
    Descriptor Handle;
    struct stat Info;
    int Folder;
    std::string Name;
};

// The file old opened again with flags: through its descriptor where /proc
// shows it, else by its name in its folder held, without following a link.
// Only the very file judged, of the kind it was, is kept open: another, a
// link among them, is closed again unwritten, and swapped says so.
Descriptor OpenJudged(const OldFile& old, int flags, bool& swapped)
{
    const std::string held = old.Handle.HeldPath();
    flags |= O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Descriptor file(held.empty() ? openat(old.Folder, old.Name.c_str(), flags | O_NOFOLLOW)
                                 : open(held.c_str(), flags));
    swapped = file.Valid() ? !file.Holds(old.Info) : errno == ELOOP;
    return swapped ? Descriptor() : std::move(file);
}

// Overwrites the regular file old where it lies, saying why it was not
// replaced when it was written.
Replacement WriteJudgedInPlace(const OldFile& old, const std::string& contents, const std::string& why)
{
    bool swapped = false;
    const Descriptor file = OpenJudged(old, O_RDWR, swapped);
    if (swapped)
        return Failed(TookItsPlace);
    if (!file.Valid())
        return NotOpened(old.Folder, old.Name, errno);
    Replacement replacement = OverwriteKeepingOld(file.Get(), contents);
    if (replacement.Result == Replacement::Outcome::WrittenInPlace)
        replacement.Why = why;
    return replacement;
}

// For tests: called with the path of each device judged, before it is
// opened to be written.
void (*WhenDeviceJudgedCall)(const std::string& device) = nullptr;

// A device takes the bytes as they come: nothing is made beside it, and a
// rename over it would put a file in its place (the machine's null device,
// for a link to it). It is opened without waiting, as a terminal might make
// it wait, and written only when it is the device judged.
Replacement WriteToDevice(const OldFile& device, const std::string& path, const std::string& contents)
{
    if (const std::optional<std::string> why = WhyNotWritable(device.Handle, device.Info))
        return NotWritable(*why);
    if (WhenDeviceJudgedCall)
        WhenDeviceJudgedCall(path);
    bool swapped = false;
    Descriptor opened = OpenJudged(device, O_WRONLY, swapped);
    if (swapped)
        return Failed(TookItsPlace);
    if (!opened.Valid())
        return Failed(NotRegularAt(device.Folder, device.Name).value_or(strerror(errno)));
    if (!WriteAll(opened.Get(), contents))
        return Failed(strerror(errno));
    if (const int error = opened.Close())
        return Failed(strerror(error));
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

// Reads what get gives into value: get(buffer, size) fills the buffer,
// or with no buffer tells the size, as getxattr and listxattr do. 0, or the
// system's error number.
template <typename Get>
int ReadAttribute(std::string& value, Get get)
{
    // It may grow between asking its size and reading it.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const ssize_t size = get(nullptr, 0);
        if (size < 0)
            return errno;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t read = get(value.data(), value.size());
        if (read >= 0)
        {
            value.resize(static_cast<std::size_t>(read));
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
    return ERANGE;
}

// Where the extended attributes of a file to be replaced are read: the path
// of its descriptor under /proc, which needs no permission to read the file;
// without /proc, the file opened for reading by its name in its folder
// held, when that is still the very file judged (else invalid, and nothing
// can be read).
struct AttributeSource
{
    std::string Path;
    Descriptor Readable;
};

AttributeSource AttributesOf(const OldFile& old)
{
    AttributeSource source{old.Handle.HeldPath(), Descriptor()};
    bool swapped = false;
    if (source.Path.empty())
        source.Readable = OpenJudged(old, O_RDONLY, swapped);
    return source;
}

// The extended attribute name of the file into value: 0, or the system's
// error number.
int ReadAttribute(const AttributeSource& file, const char* name, std::string& value)
{
    return ReadAttribute(value, [&](char* into, std::size_t size) {
        return file.Path.empty() ? fgetxattr(file.Readable.Get(), name, into, size)
                                 : getxattr(file.Path.c_str(), name, into, size);
    });
}

// A replacement keeps the ACL of the file it replaces, and gains none that
// its folder's default ACL gave the temporary file: a save never changes who
// may read or write the file. Why not, when it could not.
std::optional<std::string> KeepAcl(int handle, const AttributeSource& old)
{
    std::string acl;
    const int error = ReadAttribute(old, AccessAcl, acl);
    if (error != 0 && !NoAttribute(error))
        return std::string("its ACL could not be read: ") + strerror(error);
    if (error != 0 ? fremovexattr(handle, AccessAcl) == 0 || NoAttribute(errno)
                   : fsetxattr(handle, AccessAcl, acl.data(), acl.size(), 0) == 0)
        return std::nullopt;
    return std::string(strerror(errno));
}

// An attribute this thread may not give a file (trusted ones, a file's
// capabilities for a user), or one its file system does not keep.
bool MayNotSet(int error)
{
    return error == EPERM || error == EACCES || error == EOPNOTSUPP;
}

// A replacement keeps the extended attributes of the file it replaces (but
// its ACLs, which KeepAcl keeps) that this thread may give a file; those
// it may not are left, as the user's own write in place loses them too.
// Set after the data is written, which clears a file's capabilities. Why
// not, when one could not be read or set.
std::optional<std::string> KeepAttributes(int handle, const AttributeSource& old)
{
    std::string names;
    int error = ReadAttribute(names, [&](char* into, std::size_t size) {
        return old.Path.empty() ? flistxattr(old.Readable.Get(), into, size) : listxattr(old.Path.c_str(), into, size);
    });
    if (error != 0)
        return NoAttribute(error) ? std::nullopt
                                  : std::optional(std::string("its extended attributes could not be read: ") +
                                                  strerror(error));
    std::string value;
    for (std::size_t start = 0; start < names.size();)
    {
        const std::size_t end = std::min(names.find('\0', start), names.size());
        const std::string name = names.substr(start, end - start);
        start = end + 1;
        if (name.empty() || name == AccessAcl || name == DefaultAcl)
            continue;
        // One removed meanwhile is no longer the file's.
        if ((error = ReadAttribute(old, name.c_str(), value)) == ENODATA)
            continue;
        if (error != 0)
            return "its extended attribute " + name + " could not be read: " + strerror(error);
        if (fsetxattr(handle, name.c_str(), value.data(), value.size(), 0) != 0 && !MayNotSet(errno))
            return "its extended attribute " + name + " could not be kept: " + strerror(errno);
    }
    return std::nullopt;
}

// Gives the temporary file the owner, group and ACL of the file it
// replaces, in that order: setting an ACL sets the mode's group bits to the
// ACL's mask, which are the old mode's group bits already. They are read
// from the old file as it was opened, at old, whatever its name leads to
// since. Why not, when it could not: the file is then written in place,
// which keeps them all.
std::optional<std::string> KeepAccess(int handle, const AttributeSource& old, const struct stat& info)
{
    if (!KeepOwner(handle, info))
        return std::string("a new file could not keep its owner and group: ") + strerror(errno);
    if (const std::optional<std::string> why = KeepAcl(handle, old))
        return "a new file could not keep its ACL: " + *why;
    return std::nullopt;
}

// Gives the written temporary file the extended attributes and the mode of
// the file it replaces, after its data: a write by anyone but the superuser
// clears the set-user-id and set-group-id bits, and any write a file's
// capabilities. Why not, when it could not.
std::optional<std::string> KeepAfterWriting(int handle, const AttributeSource& old, const struct stat& info)
{
    if (const std::optional<std::string> why = KeepAttributes(handle, old))
        return "a new file could not keep " + *why;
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

// Whether this thread may add no file to the folder held open at folder.
bool TakesNoNewFile(const Descriptor& folder)
{
    struct stat info{};
    return fstatat(folder.Get(), "", &info, AT_EMPTY_PATH) == 0 && WhyNotWritable(folder, info);
}

// The whole replace of the regular file old, the name of the way in the
// folder it holds, or of a new file of that name when there is no old one.
// The new file is made, written and renamed in the folder held, so one
// moved away meanwhile keeps no stray file and no other folder gains one.
Replacement ReplaceThroughTemporary(const Way& way, const std::string& contents, const OldFile* old)
{
    if (const std::optional<std::string> why = old ? WhyNotWritable(old->Handle, old->Info) : std::nullopt)
        return NotWritable(*why);
    if (old && old->Info.st_nlink > 1)
        return WriteJudgedInPlace(*old, contents, "it has other hard links, which a new file would leave behind");
    if (old && TakesNoNewFile(way.HeldFolder()))
        return WriteJudgedInPlace(*old, contents, "its folder takes no new file");
    TemporaryFile temporary(way.HeldFolder(), way.ShownFolder(), way.Name());
    if (!temporary.Made())
        return temporary.Error != 0 ? Refused(temporary.Error) : Failed(temporary.Why);
    const int handle = temporary.Get();
    const AttributeSource opened = old ? AttributesOf(*old) : AttributeSource();
    if (const std::optional<std::string> kept = old ? KeepAccess(handle, opened, old->Info) : std::nullopt)
        return WriteJudgedInPlace(*old, contents, *kept);
    if ((!old && !SetUpNewFile(handle)) || !WriteAll(handle, contents))
        return Failed(strerror(errno));
    if (const std::optional<std::string> kept = old ? KeepAfterWriting(handle, opened, old->Info) : std::nullopt)
        return WriteJudgedInPlace(*old, contents, *kept);
    if (fsync(handle) != 0)
        return Failed(strerror(errno));
    // Where the path no longer leads to the folder, the new file would not
    // be found by it: the folder held keeps what it had.
    if (way.FolderMoved())
        return Failed("its folder was moved away while it was saved");
    if (const int error = temporary.TakeName())
    {
        if (old && RenameRefusedHere(error))
            return WriteJudgedInPlace(*old, contents,
                                      std::string("the system refused to rename over it: ") + strerror(error));
        return Failed(strerror(error));
    }
    SyncFolder(way.HeldFolder());
    return {Replacement::Outcome::Replaced, ""};
}

// Why the way does not hold, as the outcome of a save.
Replacement NotHeld(const Way& way)
{
    return way.Why.empty() ? Refused(way.Error) : Failed(way.Why);
}

// The replace of the regular file, device or new file the way names. Its
// folder is held first, then what is there is opened in it without
// following a link, and judged as it was opened; a link there is followed
// as the way judges links, and what it leads to opened the same way.
Replacement ReplaceTarget(Way& way, const std::string& contents)
{
    if (!way.HoldFolder())
        return NotHeld(way);
    while (true)
    {
        OldFile old{Descriptor(openat(way.Folder(), way.Name().c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)), {},
                    way.Folder(), way.Name()};
        if (!old.Handle.Valid())
        {
            // A name that must be a folder is none to make a file by.
            if (errno == ENOENT)
                return way.NamesFolder() ? Failed(strerror(EISDIR)) : ReplaceThroughTemporary(way, contents, nullptr);
            return Refused(errno);
        }
        if (fstat(old.Handle.Get(), &old.Info) != 0)
            return Failed(strerror(errno));
        if (S_ISLNK(old.Info.st_mode))
        {
            if (!way.FollowLast())
                return NotHeld(way);
            continue;
        }
        if (way.NamesFolder() && !S_ISDIR(old.Info.st_mode))
            return Failed(strerror(ENOTDIR));
        if (S_ISREG(old.Info.st_mode))
            return ReplaceThroughTemporary(way, contents, &old);
        if (S_ISCHR(old.Info.st_mode))
            return WriteToDevice(old, way.Shown(), contents);
        return NotWritable(NotRegular(old.Info.st_mode));
    }
}

using Reading = Files::Reading;

Reading ReadHere(Way& way, std::size_t largest)
{
    using Outcome = Reading::Outcome;
    const Descriptor file = way.Open(O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (!file.Valid())
    {
        const int error = errno;
        if (error == ENOENT)
            return {Outcome::Missing, "", strerror(error)};
        struct stat info{};
        const bool special = way.Error == 0 && way.Look(info, true) == 0 && !S_ISREG(info.st_mode);
        const std::string why = special ? NotRegular(info.st_mode) : way.Error != 0 ? way.Failure() : strerror(error);
        return {Outcome::Refused, "", why};
    }
    Reading reading{Outcome::Refused, "", ""};
    struct stat info{};
    if (fstat(file.Get(), &info) != 0)
        reading.Why = strerror(errno);
    else if (!S_ISREG(info.st_mode))
        reading.Why = NotRegular(info.st_mode);
    else if (static_cast<std::uintmax_t>(info.st_size) > largest)
        reading.Why = "larger than " + std::to_string(largest) + " bytes";
    else if (!ReadAll(file.Get(), largest, reading.Contents))
        reading.Why = "it could not be read whole";
    else
        reading.Result = Outcome::Read;
    if (reading.Result != Outcome::Read)
        reading.Contents.clear();
    return reading;
}

// Whether something is at path, and what: where the user's identity cannot
// be taken, whether something is there is still the superuser's to tell,
// and what is then done with it says why not.
std::optional<struct stat> Looked(const std::string& path)
{
    struct stat info{};
    Way way(path);
    if (!way.Why.empty())
        return stat(path.c_str(), &info) == 0 ? std::optional(info) : std::nullopt;
    return way.Look(info, true) == 0 ? std::optional(info) : std::nullopt;
}
}

bool Files::Exists(const std::string& path)
{
    return Looked(path).has_value();
}

bool Files::IsFolder(const std::string& path)
{
    const std::optional<struct stat> info = Looked(path);
    return info && S_ISDIR(info->st_mode);
}

bool Files::MakeFolder(const std::string& path, std::string& why, std::string* actedAs)
{
    Way way(path);
    if (actedAs)
        *actedAs = way.ActingAs();
    if (way.Error != 0)
    {
        why = way.Failure();
        return false;
    }
    if (mkdirat(way.Folder(), way.Name().c_str(), 0755) == 0)
        return true;
    why = strerror(errno);
    return false;
}

std::vector<std::string> Files::ListFiles(const std::string& folder)
{
    Way way(folder.empty() ? "." : folder);
    std::vector<std::string> names = FileNames(way.Open(O_RDONLY | O_DIRECTORY));
    names.erase(std::remove_if(names.begin(), names.end(), TemporaryFile::IsTemporaryName), names.end());
    return names;
}

void Files::RemoveStrays(const std::string& folder)
{
    Way way(folder.empty() ? "." : folder);
    const Descriptor held = way.Open(O_RDONLY | O_DIRECTORY);
    if (!held.Valid())
        return;
    for (const std::string& name : FileNames(Descriptor(openat(held.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))))
    {
        if (TemporaryFile::MakerLooksGone(name))
            RemoveIfUnheld(held, name);
    }
}

Files::Reading Files::ReadFile(const std::string& path, std::size_t largest)
{
    Way way(path);
    Reading reading = ReadHere(way, largest);
    reading.ActedAs = way.ActingAs();
    return reading;
}

Files::Replacement Files::ReplaceFile(const std::string& path, const std::string& contents)
{
    Way way(path);
    Replacement replacement = ReplaceTarget(way, contents);
    replacement.ActedAs = way.ActingAs();
    return replacement;
}

Files::Replacement Files::WriteInPlace(const std::string& path, const std::string& contents)
{
    Way way(path);
    Replacement replacement = way.Error != 0 ? NotHeld(way) : WriteInPlaceHere(way, contents);
    replacement.ActedAs = way.ActingAs();
    return replacement;
}

void Files::WhenTemporaryFileMade(void (*call)(const std::string& temporary))
{
    TemporaryFile::WhenMade = call;
}

void Files::WhenDeviceJudged(void (*call)(const std::string& device))
{
    WhenDeviceJudgedCall = call;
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
