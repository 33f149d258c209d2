#pragma once

#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/platform/ActingUser.h"
#include "engine/platform/Descriptor.h"

namespace VantorEngine::Platform
{
// The way to a name, walked once and held: the folder the name lies in, open
// as it was judged, the name there, and whose identity the work there takes.
// The superuser walks folder by folder from the working folder (from the
// root for a name that starts with a slash), as the kernel resolves a name:
// each name is opened in the folder held before it without following a
// link, looked at as it was opened, and held in its turn. A link's target
// is walked on from the link's folder. All work is then done in the folder
// held, through its descriptor, so no folder or link swapped in later moves
// it elsewhere. From the first folder or link on the way that is another
// user's, the rest of the walk and the work are that user's (see
// ActingUser), so the kernel judges them as for the user's own run; until
// then they are the superuser's, so its own link in its own closed folder
// leads it on, and its own copy of the game as the working folder saves as
// itself, wherever that lies. Any other process walks nothing: the kernel
// resolves the name in its plain calls.
// An object must not outlive the thread that made it, nor be handed to
// another: while it lives, its thread may be the user.
class Way
{
public:
    explicit Way(const std::string& path);

    Way(const Way&) = delete;
    Way& operator=(const Way&) = delete;

    // 0 while the way holds; else the system's error number, and for an
    // identity that could not be taken EPERM with Why.
    int Error = 0;
    std::string Why;

    // Why the way does not hold, for a line.
    std::string Failure() const;

    // Holds the folder the last name lies in, for work that makes, renames
    // or removes there; a process that is not the superuser opens it now,
    // by the path's folder. False, with Error, when it could not.
    bool HoldFolder();

    // The folder to work in (the working folder's AT_FDCWD where none is
    // held) and the name there: without a held folder, the whole path.
    int Folder() const;
    const std::string& Name() const;
    const Descriptor& HeldFolder() const { return Held; }

    // Whether the name must be a folder: the path ends in a slash, ".", or
    // "..".
    bool NamesFolder() const { return FolderOnly; }

    // The path the name is known by, after the links followed at its end,
    // and its folder: for lines and test seams, never to open.
    const std::string& Shown() const { return ShownPath; }
    std::string ShownFolder() const;

    // The name opened with flags (never O_PATH), a link at its end followed
    // as every link on the way is judged: invalid, with errno, when it
    // could not be.
    Descriptor Open(int flags);

    // What the name is: 0, or the system's error number. A link at its end
    // is followed, as by Open, where follow says so.
    int Look(struct stat& info, bool follow);

    // Walks on through the link the name is, judged as every link on the
    // way; the name is then the last of its target's. False, with Error,
    // for one not followed: the 41st link, one the kernel guards in a
    // shared sticky folder, one unreadable.
    bool FollowLast();

    // Whether the folder held no longer has its name in the folder it was
    // found in: it was moved away or removed meanwhile.
    bool FolderMoved() const;

    // The identity taken; nothing where the process works as itself.
    const std::optional<ActingUser::Identity>& Acting() const { return Owner; }

    // Who the work was done as, for a line (see ActingUser::Described);
    // empty where the process worked as itself.
    std::string ActingAs() const;

    // For tests: called with the path once the walk holds its folder,
    // before any work is done in it. None when null, as it starts.
    static void (*WhenWalked)(const std::string& path);

private:
    // Takes the last of names, the name to work on, as Last; the rest are
    // the folders to walk.
    void TakeLast(std::vector<std::string>& names);

    // Starts at the root or the working folder, judged like any folder.
    bool Start(bool root);

    // Walks down the names, each a folder or a link to one.
    bool Descend(std::vector<std::string> names);

    // Steps into the folder next, opened as name in the folder held.
    bool Enter(Descriptor next, const struct stat& info, const std::string& name);

    // Judges the link, opened as name in the folder held, and puts the
    // names of its target on Left; the folder held becomes the root for
    // an absolute target.
    bool Through(const Descriptor& link, const struct stat& info, const std::string& name,
                 std::vector<std::string>& left, std::string& target);

    // Takes the identity of owner, when it is a user and none is taken.
    bool TakeOwner(uid_t owner);

    bool LastIsLink() const;

    bool Refuse(int error);

    // Taken first, given back last.
    std::optional<ActingUser> Taken;
    std::optional<ActingUser::Identity> Owner;
    bool Plain;
    std::string Path;
    std::string ShownPath;
    Descriptor Above;
    std::string FolderName;
    Descriptor Held;
    struct stat HeldInfo{};
    std::string Last;
    bool FolderOnly = false;
    int Links = 0;
};
}
