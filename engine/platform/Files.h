#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace VantorEngine::Platform
{
// The file and folder services the engine needs from the operating system.
// Every name is resolved once (see Way) and the work done in the folder
// reached, through its descriptor. The superuser's work past a folder or
// link of another user's (its home under sudo keeping HOME, the user's copy
// of the game, a folder a user's link leads to) is done as that user (see
// ActingUser): the kernel judges every link, permission and owner there as
// for the user's own run, and what is made is the user's.
class Files
{
public:
    // True when the path names an existing file or folder.
    static bool Exists(const std::string& path);

    static bool IsFolder(const std::string& path);

    // Creates one folder; false, with why, when it could not be made (or
    // already exists). actedAs, when given, tells who it was made as (see
    // Way::ActingAs).
    static bool MakeFolder(const std::string& path, std::string& why, std::string* actedAs = nullptr);

    // Bare names of the files (not folders) directly inside folder, sorted by
    // name so every machine sees the same order; empty when it cannot be read.
    // The temporary files of ReplaceFile are left out, whoever made them: a
    // save under way, or one killed midway, is no asset. Nothing is removed.
    static std::vector<std::string> ListFiles(const std::string& folder);

    // Removes the temporary files in folder that replaces killed midway left
    // behind; nothing else would ever remove them. The folder is held open
    // while it is swept. Only names
    // ReplaceFile makes are touched, only regular files, and only those no
    // process holds: a maker holds a lock on its temporary file until it has
    // taken the file's name, which tells it is alive even from another PID
    // namespace, and a file whose maker's process id names a running process
    // stays too. Nothing here waits on a file.
    static void RemoveStrays(const std::string& folder);

    // How a ReadFile ended.
    struct Reading
    {
        enum class Outcome
        {
            // Contents holds the whole file.
            Read,
            // Nothing is at the path.
            Missing,
            // The file was not read, for Why: it is no regular file (a pipe
            // or device would block or never end), it is larger than allowed,
            // or the system refused it.
            Refused
        };
        Outcome Result;
        std::string Contents;
        std::string Why;
        // Who it was read as, where the superuser acted as a user (see
        // Way::ActingAs); else empty.
        std::string ActedAs = "";
    };

    // The whole regular file at path, of at most largest bytes. The open never
    // waits (a pipe without a writer would block it), and a file that is not
    // regular is refused before a byte is read.
    static Reading ReadFile(const std::string& path, std::size_t largest);

    // How a ReplaceFile ended.
    struct Replacement
    {
        enum class Outcome
        {
            // The new contents took the file's place whole.
            Replaced,
            // The file was overwritten where it lies, for Why.
            WrittenInPlace,
            // The file may not be written (it is read-only, immutable or only
            // to be appended to, belongs to another user, lies on a read-only
            // file system, may not be made in its folder, or a link on the
            // way may not be followed), or is no file to write (a pipe,
            // socket, folder or block device); it was left as it was, for
            // Why.
            NotWritable,
            // Nothing was written, for Why; the old file is as it was.
            Failed,
            // Writing in place failed midway, for Why, and the file no longer
            // holds its old contents, which could not be put back: it may
            // hold neither.
            Damaged
        };
        Outcome Result;
        std::string Why;
        // Who it was written as, where the superuser acted as a user (see
        // Way::ActingAs); else empty.
        std::string ActedAs = "";
    };

    // Replaces the file at path with contents, or leaves the old file whole:
    // the bytes go to a temporary file in the same folder, named after this
    // process and held by it, reach the disk, and only then take the file's
    // name, with the owner, group, ACL, extended attributes and whole mode
    // (set-user-id and set-group-id bits too) of the old file as it was
    // opened, whatever its name leads to since; an attribute or set-id bit
    // the system does not let this thread give a file is left, as the
    // user's own write would lose it. The file is made and renamed in its
    // folder as that was opened: a folder moved away meanwhile fails the
    // save, with nothing left in it. A program killed midway leaves at most
    // a stray temporary file, which nothing lists and RemoveStrays removes;
    // one taken away before it was held is made again.
    // A symbolic link is followed where the kernel follows it (not another
    // user's link in a shared sticky folder, where it guards links), so the
    // file it leads to is written and the link stays. Only a regular file is
    // ever replaced: a character device (a link to the null device) is
    // written where it lies with nothing made beside it, and a pipe, socket,
    // folder or block device is not written. Where a new file cannot take
    // the old one's place whole (a folder the user may not add to, a file
    // with other hard links, an owner or ACL this process may not give a new
    // file, a rename the system refuses, as for a file mounted on its own) the
    // file is written in place (WriteInPlace). A size limit on files fails
    // the write, once SIGXFSZ is ignored (see Process). What is written in
    // place (a device, or a file that cannot be replaced) is the very file
    // judged: another that took its name meanwhile is not written.
    static Replacement ReplaceFile(const std::string& path, const std::string& contents);

    // Overwrites the regular file at path where it lies, so its links, mount,
    // owner and attributes stay, and its set-id bits where the system lets
    // this thread set them again after the write: its space is reserved
    // first, and a failure midway puts the old contents back. Whatever the path leads to is looked at only
    // once it is open, without waiting and without following a link: what is
    // no regular file is not written, as it may have taken the place of the
    // file looked at before.
    static Replacement WriteInPlace(const std::string& path, const std::string& contents);

    // For tests: call is called with the name of each temporary file
    // ReplaceFile makes, before it is held, where a sweep by another process
    // could take it. None when null, as it starts.
    static void WhenTemporaryFileMade(void (*call)(const std::string& temporary));

    // For tests: call is called with the path of each character device a
    // ReplaceFile has judged, before it is opened to be written, where
    // another file could take its name. None when null, as it starts.
    static void WhenDeviceJudged(void (*call)(const std::string& device));

    // The user's profile folder: "USERPROFILE", or HOME where that is unset.
    // Empty when neither is set.
    static std::string UserProfile();
};
}
