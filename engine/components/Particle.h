#pragma once

#include "engine/math/Color.h"
#include "engine/math/Point.h"
#include "engine/math/Vector.h"

namespace VantorEngine
{
// One record of a particle system's pool: a coloured, turning square that
// lives for a while. Plain data; the system, its emitter and its animators
// read and change it directly.
struct Particle
{
    // Seconds left; the particle dies at 0 or below.
    float Life = 0.0f;
    Point Position;
    // Side of the square in world units.
    float Size = 0.0f;
    float Rotation = 0.0f;
    VantorEngine::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
    Vector Velocity;
    float RotationalVelocity = 0.0f;
    // The Life it was spawned with: the clock of the colour animator.
    float MaxLife = 0.0f;
};
}
