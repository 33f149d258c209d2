#pragma once

#include <limits>

namespace Testing
{
// Numbers out of all measure, as a broken sum or a wild file leaves them.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();
}
