/*
 * Tests for not a number first, since the comparisons in std::clamp cannot catch it.
 */
#include "engine/math/Measure.h"

#include <algorithm>
#include <cmath>

namespace VantorEngine::Measure
{
float Within(float value, float lowest, float highest, float neutral)
{
    return std::isnan(value) ? neutral : std::clamp(value, lowest, highest);
}
}
