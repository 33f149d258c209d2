#pragma once

namespace VantorEngine
{
// One step along a leg of a path that goes back and forth (a watcher's walk,
// a slab's swing). The step that reaches the leg's end stops there, however
// long the frame: a step that went beyond would shift every later leg, and
// so the whole path, for good.
struct LegStep
{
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
