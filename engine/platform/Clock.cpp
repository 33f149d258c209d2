/*
 * Counts nanoseconds on the monotonic clock, so the frequency is constant and setting the wall
 * clock does not disturb measured spans.
 */
#include "engine/platform/Clock.h"

#include <cerrno>
#include <ctime>

namespace VantorEngine::Platform
{
namespace
{
constexpr std::int64_t NanosecondsPerSecond = 1000000000;
}

std::int64_t Clock::Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * NanosecondsPerSecond + now.tv_nsec;
}

std::int64_t Clock::Frequency()
{
    return NanosecondsPerSecond;
}

void Clock::Sleep(unsigned milliseconds)
{
    // 1500 ms splits into 1 s and 500000000 ns, as nanosleep rejects nanoseconds of a full second.
    timespec remaining{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000};
    // A signal cuts nanosleep short; sleep on for what is left.
    while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR)
    {
    }
}
}
