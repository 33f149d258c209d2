/*
 * Fills in a sweep's outcome, taking the opposite side from CollisionStartedEvent so both share
 * one rule.
 */
#include "engine/levelcomponents/CollisionResult.h"

#include "engine/core/CollisionStartedEvent.h"

namespace VantorEngine
{
CollisionResult::CollisionResult(const Vector& normal, float time, CollisionSide side)
    : Normal(normal), Time(time), Side(side), OtherSide(CollisionStartedEvent::Opposite(side))
{
}
}
