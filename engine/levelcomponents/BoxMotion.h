#pragma once

#include <algorithm>
#include <limits>

#include "engine/components/Collision.h"
#include "engine/components/Physics.h"
#include "engine/levelcomponents/CollisionResult.h"
#include "engine/math/Vector.h"
#include "engine/modules/Engine.h"

// How boxes meet along a move, and the frame's step of motion: what the
// collision pass and its platform step both measure with. Defined here, since
// the pass asks them for every box near every move.
namespace VantorEngine::LevelComponents::BoxMotion
{
using Box = Components::Collision::Box;

// Bodies stop this fraction of their move short of what they hit, so a body
// resting on a floor stays just clear of it and the next frame's sweep does
// not start inside it.
inline constexpr float Clearance = Components::Collision::Clearance;
inline constexpr CollisionSide NoSide = 4;
// Less than Clearance, and far more than a float's rounding at a level's
// places.
inline constexpr float Hair = Clearance * 0.5f;
inline constexpr float Never = std::numeric_limits<float>::infinity();

inline float FrameDt()
{
    return static_cast<float>(GlobalEngine->GetFrameRateController().GetMotionDt());
}

// The box stretched by displacement in the direction of motion.
inline Box Stretched(Box box, const Vector& displacement)
{
    (displacement.x < 0.0f ? box.Left : box.Right) += displacement.x;
    (displacement.y < 0.0f ? box.Bottom : box.Top) += displacement.y;
    return box;
}

// A body already inside a solid box (put there by something other than its
// own move) may leave it or slide along it, but never go deeper: a move
// against the shortest way out stops at once on that axis, as if the body
// had just met the box's face from outside.
inline CollisionResult HeldInside(const Box& a, const Box& b, const Vector& move)
{
    const float outLeft = a.Right - b.Left;
    const float outRight = b.Right - a.Left;
    const float outDown = a.Top - b.Bottom;
    const float outUp = b.Top - a.Bottom;
    if (std::min(outLeft, outRight) < std::min(outDown, outUp))
    {
        if (outLeft < outRight ? move.x > 0.0f : move.x < 0.0f)
            return move.x > 0.0f ? CollisionResult(Vector(-1.0f, 0.0f), 0.0f, 0)
                                 : CollisionResult(Vector(1.0f, 0.0f), 0.0f, 1);
    }
    else if (outDown < outUp ? move.y > 0.0f : move.y < 0.0f)
        return move.y > 0.0f ? CollisionResult(Vector(0.0f, -1.0f), 0.0f, 3)
                             : CollisionResult(Vector(0.0f, 1.0f), 0.0f, 2);
    return CollisionResult(Vector(), 1.0f, NoSide);
}

// Narrows [enter, leave], times along a move of d, to those in which
// [low, high] meets [otherLow, otherHigh] on one axis: touching included when
// touching is set, else only sharing some length.
inline void NarrowToMeet(float low, float high, float otherLow, float otherHigh, float d, bool touching, float& enter,
                         float& leave)
{
    if (d == 0.0f)
    {
        const bool meet = touching ? low <= otherHigh && otherLow <= high : low < otherHigh && otherLow < high;
        if (!meet)
            leave = -Never;
        return;
    }
    const float toLow = (otherLow - high) / d;
    const float toHigh = (otherHigh - low) / d;
    enter = std::max(enter, std::min(toLow, toHigh));
    leave = std::min(leave, std::max(toLow, toHigh));
}

// When along move the box a first cuts into box b, as a fraction of move: 0
// when it does already, Never when it never does. Sliding along b's face, or
// stopping against it, does not cut into it.
inline float CutTime(const Box& a, const Box& b, const Vector& move)
{
    float enter = 0.0f;
    float leave = Never;
    NarrowToMeet(a.Left, a.Right, b.Left, b.Right, move.x, false, enter, leave);
    NarrowToMeet(a.Bottom, a.Top, b.Bottom, b.Top, move.y, false, enter, leave);
    return enter < leave ? enter : Never;
}

// How much higher than its field a vertical platform reaches riders this
// frame: a rising platform reaches a body it would otherwise leave behind.
inline float RiseOf(const Components::Physics& platform)
{
    return std::max(platform.Velocity.y * FrameDt(), 0.0f);
}

// Whether the rider's box overlaps the platform's in x with its bottom within
// the platform's field around its top, reaching rise further up.
inline bool StandsWithinField(const Box& under, float field, const Box& rider, float rise)
{
    return rider.Left <= under.Right && under.Left <= rider.Right && under.Top - field <= rider.Bottom &&
           rider.Bottom <= under.Top + field + rise;
}
}
