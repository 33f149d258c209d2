#pragma once

#include "engine/math/Measure.h"

namespace VantorEngine
{
// One step along a leg of a path that goes back and forth (a watcher's walk,
// a slab's swing). The step that reaches the leg's end stops there, however
// long the frame: a step that went beyond would shift every later leg, and
// so the whole path, for good.
//
// Numbers from files can be anything, and a leg made of them stays within
// measure: a length is at most LongestLeg (1e39 reads as infinity), and not
// a number or below 0 counts as 0; a step that is no positive number goes
// nowhere; covered below -length, or not a number, counts as -length, the
// whole path ahead. So no step is ever longer than twice LongestLeg.
struct LegStep
{
    static constexpr float LongestLeg = Measure::Largest;

    // How far the step goes: all of it, or what was left of the leg.
    float Distance;
    // Whether it reaches the leg's end.
    bool Ends;

    // A step of the given length along a leg of the given length, of which
    // covered lies behind. A leg already covered (or overshot, as an older
    // save may hold) ends with a step of 0.
    static LegStep Along(float covered, float step, float length);
    // The same step on a path that goes back and forth between -length and
    // length, covered moved on by it: once the leg ends, covered starts the
    // next one at -length, the whole path away from its end.
    static LegStep Take(float& covered, float step, float length);
};
}
