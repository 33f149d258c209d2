/*
 * Keeps one number with two special negative values: -1 holds nothing, while AT_FDCWD is valid for
 * lookups but is not closed. A move leaves -1 behind, so two objects do not close the same
 * descriptor.
 */
#include "engine/platform/Descriptor.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace VantorEngine::Platform
{
Descriptor::Descriptor(int handle)
    : Handle(handle < 0 ? -1 : handle)
{
}

Descriptor Descriptor::WorkingFolder()
{
    // Set past the constructor, which would turn the negative AT_FDCWD into -1.
    Descriptor working;
    working.Handle = AT_FDCWD;
    return working;
}

bool Descriptor::Valid() const
{
    return Handle >= 0 || Handle == AT_FDCWD;
}

Descriptor::~Descriptor()
{
    Close();
}

Descriptor::Descriptor(Descriptor&& other) noexcept
    : Handle(std::exchange(other.Handle, -1))
{
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept
{
    // Moved onto itself, it would otherwise close the descriptor it must keep.
    if (this != &other)
    {
        Close();
        Handle = std::exchange(other.Handle, -1);
    }
    return *this;
}

bool Descriptor::Holds(const struct stat& info) const
{
    struct stat held{};
    // The empty name with AT_EMPTY_PATH examines the descriptor itself, or the working folder for
    // AT_FDCWD.
    return Valid() && fstatat(Handle, "", &held, AT_EMPTY_PATH) == 0 && held.st_dev == info.st_dev &&
           held.st_ino == info.st_ino &&
           (held.st_mode & S_IFMT) == (info.st_mode & S_IFMT);
}

bool Descriptor::IsNamedIn(int folder, const std::string& name, int follow) const
{
    struct stat named{};
    return fstatat(folder, name.c_str(), &named, follow) == 0 && Holds(named);
}

std::string Descriptor::HeldPath() const
{
    const std::string held = "/proc/self/fd/" + std::to_string(Handle);
    return Handle >= 0 && access(held.c_str(), F_OK) == 0 ? held : std::string();
}

int Descriptor::Close()
{
    // Both negative values end here, so closing twice returns 0.
    if (Handle < 0)
        return 0;
    // Closed even when close fails: trying again could close another
    // thread's new descriptor of the same number.
    const int closed = close(std::exchange(Handle, -1));
    return closed == 0 ? 0 : errno;
}
}
