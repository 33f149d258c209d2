/*
 * Along measures a step and Take also moves covered on by it, both after bounding what they are
 * given.
 */
#include "engine/math/LegStep.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Measure.h"

namespace VantorEngine
{
namespace
{
float BoundedLength(float length)
{
    return Measure::Within(length, 0.0f, LegStep::LongestLeg, 0.0f);
}

float BoundedCovered(float covered, float length)
{
    return std::isnan(covered) ? -length : std::max(covered, -length);
}

float BoundedStep(float step)
{
    return step > 0.0f ? step : 0.0f;
}
}

LegStep LegStep::Along(float covered, float step, float length)
{
    const float bounded = BoundedLength(length);
    const float from = BoundedCovered(covered, bounded);
    const float ahead = BoundedStep(step);
    if (from + ahead < bounded)
        return LegStep{ahead, false};
    // With length 10 and covered 8, a step of 5 is cut to 2; the floor of 0 serves a covered
    // beyond the length.
    return LegStep{std::max(bounded - from, 0.0f), true};
}

LegStep LegStep::Take(float& covered, float step, float length)
{
    const float bounded = BoundedLength(length);
    const LegStep taken = Along(covered, step, bounded);
    // The surplus of an ending step is dropped: in that example covered becomes -10, not -7.
    covered = taken.Ends ? -bounded : BoundedCovered(covered, bounded) + taken.Distance;
    return taken;
}
}
