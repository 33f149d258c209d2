#include "engine/math/Random.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace VantorEngine
{
namespace
{
constexpr std::uint32_t StartState = 1;
constexpr int RandomMax = 32767;

std::uint32_t State = StartState;
}

int NextRandom()
{
    // Unsigned arithmetic wraps modulo 2^32, as the generator requires.
    State = State * 214013u + 2531011u;
    return static_cast<int>((State >> 16) & 0x7FFFu);
}

int RandomInt(int min, int max)
{
    // In 64 bits so that a range wider than an int cannot overflow.
    const std::int64_t range = static_cast<std::int64_t>(max) - min;
    const int value = NextRandom();
    if (range == 0)
        return min;
    return static_cast<int>(min + value % range);
}

float RandomFloat(float min, float max)
{
    const float fraction = static_cast<float>(NextRandom()) / static_cast<float>(RandomMax);
    const float value = min + fraction * (max - min);
    // Rounding can step just past an end of the range; keep it inside.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

void SeedRandom()
{
    State = static_cast<std::uint32_t>(std::time(nullptr));
}

void ResetRandom()
{
    State = StartState;
}
}
