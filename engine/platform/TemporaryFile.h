#pragma once

#include <string>

#include "engine/platform/Descriptor.h"

namespace VantorEngine::Platform
{
// The temporary file a save writes beside the file it replaces: made in the
// folder the save holds open, so a folder moved away meanwhile neither loses
// it nor is taken for someone else's doing. It is named after the file,
// this process and six letters or digits, no user's file looks like it,
// and its maker holds a lock on it from its making until it takes the
// file's name. It is removed when the object goes unless it took the name.
class TemporaryFile
{
public:
    // Makes one in folder (held open; folderPath is the path it is known
    // by, for the test seam) for the file name, and holds it. A file taken away before it was
    // held (by a sweep in another PID namespace) is made again, a few times.
    TemporaryFile(const Descriptor& folder, const std::string& folderPath, const std::string& name);
    ~TemporaryFile();

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // True when one was made and is held.
    bool Made() const { return Handle.Valid(); }

    // The open file, while it is made.
    int Get() const { return Handle.Get(); }

    // Why none was made: the system's error number where it refused, else
    // 0 and the cause.
    int Error = 0;
    std::string Why;

    // Gives it the file's name: 0, or the system's error number.
    int TakeName();

    // Whether the bare name is one a temporary file has.
    static bool IsTemporaryName(const std::string& name);

    // Whether name is a temporary file whose maker runs in no process this
    // one can see.
    static bool MakerLooksGone(const std::string& name);

    // Takes a lock on the whole open file without waiting (see TryLock in
    // the source), of type F_RDLCK or F_WRLCK.
    static bool TryLock(int file, short type);

    // For tests: called with the path of each temporary file made, before
    // it is held. None when null, as it starts.
    static void (*WhenMade)(const std::string& temporary);

private:
    // Makes the file and holds it, or says why not.
    void Make(const std::string& folderPath);

    // Removes the file, unless it took the name or its own name leads
    // elsewhere now.
    void Remove();

    // Whether Name in Folder still leads to the open file.
    bool StillNamed() const;

    const Descriptor& Folder;
    std::string FileName;
    std::string Name;
    Descriptor Handle;
    bool Renamed = false;
};
}
