#pragma once

#include <cstdint>
#include <string>

namespace VantorEngine
{
// A named stopwatch on the high-resolution clock the frames are paced with.
class Timer
{
public:
    // Starts running at once.
    explicit Timer(std::string name);

    void Reset();

    // Seconds since construction or the last Reset.
    double GetTime() const;

    std::string GetName() const;

private:
    std::int64_t Start;
    std::string Name;
};
}
