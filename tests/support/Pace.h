#pragma once

namespace Testing
{
// How fast a level is played: each frame's time and the time scale it runs
// at, and a short name for figures recorded of a run at it.
struct Pace
{
    const char* Name;
    double FrameTime;
    double TimeScale;
    const char* Key;
};

// The paces that what moves is checked at: 60, 30, 20 and 4 frames a second,
// and the slow mode (a quarter of the time) at 60.
inline constexpr Pace Paces[] = {{"60 frames a second", 1.0 / 60.0, 1.0, "At60"},
                                 {"30 frames a second", 1.0 / 30.0, 1.0, "At30"},
                                 {"20 frames a second", 1.0 / 20.0, 1.0, "At20"},
                                 {"4 frames a second", 0.25, 1.0, "At4"},
                                 {"the slow mode", 1.0 / 60.0, 0.25, "Slow"}};
}
