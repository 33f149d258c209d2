#pragma once

#include "engine/components/Collision.h"
#include "engine/math/Vector.h"

namespace VantorEngine
{
// What one swept test of a moving box against another found: where along the
// move the boxes first touch, and on which edges.
class CollisionResult
{
public:
    // OtherSide becomes the opposite of side.
    CollisionResult(const Vector& normal, float time, CollisionSide side);

    // The unit normal of the other box's touched face, against the motion;
    // (0, 0) without a hit.
    Vector Normal;
    // The fraction of the frame's displacement at which the boxes touch; 1
    // without a hit.
    float Time;
    // The moving box's touching edge; 4 without a hit.
    CollisionSide Side;
    CollisionSide OtherSide;
};
}
