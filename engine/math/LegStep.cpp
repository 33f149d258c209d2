#include "engine/math/LegStep.h"

#include <algorithm>

namespace VantorEngine
{
LegStep LegStep::Along(float covered, float step, float length)
{
    if (covered + step < length)
        return LegStep{step, false};
    return LegStep{std::max(length - covered, 0.0f), true};
}

LegStep LegStep::Take(float& covered, float step, float length)
{
    const LegStep taken = Along(covered, step, length);
    covered = taken.Ends ? -length : covered + taken.Distance;
    return taken;
}
}
