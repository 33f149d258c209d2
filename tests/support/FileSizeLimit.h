#pragma once

#include <cstddef>

#include <csignal>
#include <sys/resource.h>

namespace Testing
{
// While it lives, no file of this process may grow past a number of bytes:
// a write beyond it fails as on a full disk (the signal the system would
// send instead is ignored), so a test can make a save fail halfway.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(std::size_t bytes);
    ~FileSizeLimit();

    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit Previous{};
    struct sigaction PreviousAction{};
};
}
