#pragma once

#include <cstdint>

namespace VantorEngine::Modules
{
// Paces the main loop to a fixed frame rate and measures each frame, whose
// duration every time-dependent part of the game takes as its time step,
// scaled by the global time scale or not. What moves bodies and collides
// them takes a bounded step instead: a frame that ran longer than
// LongestMotionStep (a busy machine, a first frame, a stop by the system)
// moves them as LongestMotionStep, in slow motion, rather than as one jump
// that carries them through walls.
class FrameRateController
{
public:
    // A frame rate of 0 or below falls back to 60.
    FrameRateController(int frameRate, double timeScale);

    // Begins a frame and sets its deadline one frame time ahead.
    void StartFrame();

    // Spins until the deadline (sleeping would overshoot it), then records
    // the whole frame's duration, the overrun included.
    void EndFrame();

    // Time step of gameplay: the last frame's duration, however long it
    // was, times the time scale.
    double GetDt() const;

    // The last frame's duration, for what must not slow down with the scale.
    double GetUnscaledDt() const;

    // Longest time step that motion and collision take, in seconds.
    static constexpr double LongestMotionStep = 0.25;

    // Time step of motion and collision: the last frame's duration, at most
    // LongestMotionStep, times the time scale.
    double GetMotionDt() const;

    // The same step unscaled, for bodies that ignore the time scale.
    double GetUnscaledMotionDt() const;

    void SetTimeScale(double scale);
    double GetTimeScale() const;
    double GetFrameTime() const;

    // Suspends the thread for whole milliseconds, the rest truncated.
    void Sleep(double seconds);

    // For tests and headless runs: from now on frames do not wait and each
    // lasts exactly seconds. 0 or below goes back to the real clock.
    void UseFixedFrameTime(double seconds);

private:
    static constexpr int DefaultFrameRate = 60;

    int FrameRate;
    double TimeScale;
    double FrameTime;
    std::int64_t FrameStart;
    std::int64_t FrameEnd;
    double Dt;
    double FixedFrameTime;
};
}
