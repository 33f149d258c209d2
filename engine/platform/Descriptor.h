#pragma once

#include <string>

#include <fcntl.h>
#include <sys/stat.h>

namespace VantorEngine::Platform
{
// An open file descriptor, closed when the object goes: no way out of the
// work that holds it, a thrown exception included, leaves it open.
class Descriptor
{
public:
    // Holds handle; a negative one holds nothing.
    explicit Descriptor(int handle = -1);

    // The working folder (AT_FDCWD), which the process holds itself:
    // valid, and nothing to close.
    static Descriptor WorkingFolder();
    ~Descriptor();

    Descriptor(Descriptor&& other) noexcept;
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    // The descriptor, or -1.
    int Get() const { return Handle; }
    bool Valid() const;

    // Whether the file held is the one info describes: the same device,
    // inode and kind.
    bool Holds(const struct stat& info) const;
    // Whether name in folder is the file held; a link named there is
    // followed only where follow is 0.
    bool IsNamedIn(int folder, const std::string& name, int follow = AT_SYMLINK_NOFOLLOW) const;

    // A path that leads to the file held whatever its own path leads to
    // meanwhile: through /proc, where that is mounted; else empty.
    std::string HeldPath() const;

    // Gives the descriptor up to a new owner (a folder listing) unclosed.
    void Release() { Handle = -1; }

    // Closes it now: 0, or the system's error number, as a device may tell
    // of a failed write only then.
    int Close();

private:
    int Handle;
};
}
