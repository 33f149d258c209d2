#pragma once

#include "engine/math/Point.h"

namespace VantorEngine
{
class Entity;

// One entity a ray meets: how far along, which one (not owned) and where.
struct RayHit
{
    float Distance;
    VantorEngine::Entity* Entity;
    VantorEngine::Point Point;
};
}
