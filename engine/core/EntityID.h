#pragma once

#include <cstdint>

namespace VantorEngine
{
// An entity's number: unique among live entities, never 0 when drawn by the
// ID generator (a level file may still hold 0).
using EntityID = std::uint32_t;
}
