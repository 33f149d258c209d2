#pragma once

#include <optional>
#include <string>

namespace VantorEngine::Platform
{
// The way to a folder that the file layer then works in, held open. The
// superuser walks there a name at a time, holding each folder it passes and
// judging each link on the way, so a link another user could have put there
// leads it only to a folder that user may make files in. Owns nothing
// between calls: the caller closes the folder it is given.
class FolderWalk
{
public:
    // Why a walk to a folder stopped: a link it would not follow (Refused),
    // or the system's error.
    struct Stop
    {
        bool Refused = false;
        std::string Why;
    };

    // The folder at path, held open; -1, with why, when it was not. The
    // superuser walks to it, a name at a time: each folder passed is held
    // until the next is open, so what was judged is what is opened, whatever
    // the names lead to meanwhile, and a link another user could have put
    // there (see UserRights::ActingForLink) is followed only to a folder that
    // user may make files in. Any other user the system keeps from what it
    // may not write: it opens the folder as the system finds it, read
    // permission or not.
    static int OpenFolder(const std::string& path, Stop& stop);

    // The path a chain of symbolic links leads to (a link's relative target
    // lies beside the link); nothing for a loop or a link that cannot be
    // read.
    static std::optional<std::string> FollowLinks(std::string path);

    // A path that leads to the folder held open by handle whatever its own
    // path leads to meanwhile, as when a link takes the place of one of its
    // folders: through /proc, where that is mounted; else the folder's own
    // path.
    static std::string HeldPath(int handle, const std::string& path);
};
}
