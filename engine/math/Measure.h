#pragma once

namespace VantorEngine::Measure
{
// The largest length, scale or speed a number from a file may stand for:
// some forty times the widest level, where a float still tells apart places
// a thousandth of a unit apart.
constexpr float Largest = 10000.0f;

// value held within [lowest, highest], not a number giving neutral. Numbers
// from files can be anything (1e39 reads as infinity), and one out of all
// measure turns every sum it enters into infinity or no number.
float Within(float value, float lowest, float highest, float neutral);
}
