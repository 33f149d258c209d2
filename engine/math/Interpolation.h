#pragma once

namespace VantorEngine::Interpolation
{
// Curves that blend two numbers a and b by a parameter t, nominally 0 to 1;
// t is not clamped. The first four run from a at t = 0 to b at t = 1.
float Linear(float a, float b, float t);
float Exponential(float a, float b, float t);
// Needs t > -1.
float Logarithmic(float a, float b, float t);
float Cosine(float a, float b, float t);

// The power curves run the other way, from b at t = 0 to a at t = 1; their
// callers pass the ends in that order.
float PowerShifted(int n, float a, float b, float t);
float Power(int n, float a, float b, float t);

// How far a transition of duration seconds has come after elapsed seconds:
// 0 to 1 and never beyond, however long the last frame was, so a fade or a
// glide stops at its end. A duration of 0 or less (or not a number) is over
// at once: 1.
float Progress(float elapsed, float duration);
}
