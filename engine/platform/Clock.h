#pragma once

#include <cstdint>

namespace VantorEngine::Platform
{
// The high-resolution counter and the sleep the engine paces its frames with,
// on the monotonic clock.
class Clock
{
public:
    // Counter value now; counts per second are given by Frequency.
    static std::int64_t Now();
    static std::int64_t Frequency();

    // Suspends the thread for the given whole number of milliseconds.
    static void Sleep(unsigned milliseconds);
};
}
