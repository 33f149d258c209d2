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
}
