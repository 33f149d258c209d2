/*
 * Keeps one tick reading and measures elapsed time against it.
 */
#include "engine/core/Timer.h"

#include <utility>

#include "engine/platform/Clock.h"

namespace VantorEngine
{
using Platform::Clock;

Timer::Timer(std::string name) : Start(Clock::Now()), Name(std::move(name))
{
}

void Timer::Reset()
{
    Start = Clock::Now();
}

double Timer::GetTime() const
{
    // Casting before dividing keeps the fraction: 500 ticks at 1000 per second give 0.5.
    return static_cast<double>(Clock::Now() - Start) / static_cast<double>(Clock::Frequency());
}

std::string Timer::GetName() const
{
    return Name;
}
}
