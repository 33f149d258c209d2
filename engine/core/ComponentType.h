#pragma once

#include <cstdint>

namespace VantorEngine
{
// One bit per component class; as a mask, any combination of them.
using ComponentType = std::uint64_t;
}
