/*
 * Waits out each frame against the clock and keeps its measured length, from which the getters
 * derive scaled, unscaled and capped time steps. StartFrame has to run before EndFrame, which
 * reads the start and deadline stored there. With a fixed frame time set, both leave the clock
 * alone and the step is that constant.
 */
#include "engine/modules/FrameRateController.h"

#include <algorithm>
#include <limits>

#include "engine/platform/Clock.h"

namespace VantorEngine::Modules
{
using Platform::Clock;

// FrameTime is computed from the member FrameRate, not the argument, so FrameRate has to stay
// declared before it in the class.
FrameRateController::FrameRateController(int frameRate, double timeScale)
    : FrameRate(frameRate > 0 ? frameRate : DefaultFrameRate),
      TimeScale(timeScale),
      FrameTime(1.0 / FrameRate),
      FrameStart(0),
      FrameEnd(0),
      Dt(0.0),
      FixedFrameTime(0.0)
{
}

void FrameRateController::StartFrame()
{
    if (FixedFrameTime > 0.0)
        return;
    FrameStart = Clock::Now();
    // At 1,000,000 clock ticks and 60 frames per second the deadline lies 16,666 ticks ahead, the
    // fraction cut off.
    FrameEnd = FrameStart + static_cast<std::int64_t>(static_cast<double>(Clock::Frequency()) * FrameTime);
}

void FrameRateController::EndFrame()
{
    if (FixedFrameTime > 0.0)
    {
        Dt = FixedFrameTime;
        return;
    }
    std::int64_t now = Clock::Now();
    while (now < FrameEnd)
        now = Clock::Now();
    Dt = static_cast<double>(now - FrameStart) / static_cast<double>(Clock::Frequency());
}

double FrameRateController::GetDt() const
{
    return Dt * TimeScale;
}

double FrameRateController::GetUnscaledDt() const
{
    return Dt;
}

double FrameRateController::GetMotionDt() const
{
    return GetUnscaledMotionDt() * TimeScale;
}

double FrameRateController::GetUnscaledMotionDt() const
{
    // A frame of 2 seconds gives 0.25 here, and 0.125 from GetMotionDt at a time scale of 0.5.
    return std::min(Dt, LongestMotionStep);
}

void FrameRateController::SetTimeScale(double scale)
{
    TimeScale = scale;
}

double FrameRateController::GetTimeScale() const
{
    return TimeScale;
}

double FrameRateController::GetFrameTime() const
{
    return FrameTime;
}

void FrameRateController::Sleep(double seconds)
{
    // A negative wait would wrap to an endless one, and one past the range
    // of unsigned (or not a number) has no defined conversion.
    const double milliseconds = seconds * 1000.0;
    const double longest = std::numeric_limits<unsigned>::max();
    Clock::Sleep(milliseconds > 0.0 ? static_cast<unsigned>(std::min(milliseconds, longest)) : 0u);
}

void FrameRateController::UseFixedFrameTime(double seconds)
{
    FixedFrameTime = seconds > 0.0 ? seconds : 0.0;
}
}
