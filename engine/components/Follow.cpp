/*
 * Recomputes the whole pursuit from scratch each frame, so no path or velocity is carried from one
 * Update to the next. Update finds the target by ID, lets Facing decide the side the goal lies on,
 * and asks Step how far to go along the straight line to it. Step gives the law of speed alone;
 * the cap that stops the follower at its resting distance sits in Update, so the two must be
 * changed together.
 */
#include "engine/components/Follow.h"

#include <algorithm>
#include <cmath>

#include "engine/components/Model.h"
#include "engine/components/Sprite.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "engine/math/Interpolation.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
namespace
{
// Begin and end distances closer than this count as equal.
constexpr float SameDistance = 0.00001f;
}

Follow::Follow(Entity& owner, bool active, float followBeginDistance, float followEndDistance, EntityID followEntityID,
               const Vector& offset, float speed)
    : Component(owner, ComponentTypes::Transform), Active(active), FollowBeginDistance(followBeginDistance),
      FollowEndDistance(followEndDistance), FollowEntityID(followEntityID), Offset(offset), Speed(speed),
      WorkingOffset(offset)
{
}

void Follow::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("Follow");
    fields.WriteBool("Active", Active);
    fields.WriteFloat("FollowBeginDistance", FollowBeginDistance);
    fields.WriteFloat("FollowEndDistance", FollowEndDistance);
    fields.WriteUint("FollowEntityID", FollowEntityID);
    fields.WriteVec("Offset", Offset);
    fields.WriteFloat("Speed", Speed);
    serializer.Append(fields, "Follow");
}

void Follow::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("Follow");
    fields.ReadBool("Active", Active);
    fields.ReadFloat("FollowBeginDistance", FollowBeginDistance);
    fields.ReadUint("FollowEntityID", FollowEntityID);
    fields.ReadFloat("FollowEndDistance", FollowEndDistance);
    fields.ReadFloat("Speed", Speed);
    // Speed scales the whole step below, so a 0 would hold the follower still whenever the begin
    // and end distances differ.
    if (Speed == 0.0f)
        Speed = 1.0f;
    fields.ReadVec("Offset", Offset);
    WorkingOffset = Offset;
}

ComponentType Follow::GetType() const
{
    return ComponentTypes::Follow;
}

void Follow::Update()
{
    if (!Active)
        return;
    // Looked up afresh each frame and not kept, so a target that leaves the State leaves no stale
    // pointer behind.
    State* state = GlobalEngine->GetGameStateManager().GetCurrentState();
    Entity* target = state ? state->GetEntityByID(FollowEntityID, false) : nullptr;
    const Transform* goalTransform = target ? target->GetComponent<Transform>() : nullptr;
    Transform* own = Parent->GetComponent<Transform>();
    if (!goalTransform || !own)
        return;

    // With an Offset of (-2, 1) the goal lies 2 to the left of a target facing right, and 2 to the
    // right of one facing left.
    WorkingOffset = Vector(Offset.x * Facing(*target), Offset.y);
    Vector toGoal = (goalTransform->Position - own->Position) + WorkingOffset;
    const float distance = toGoal.Magnitude();
    // Resting also covers a follower sitting on its goal, which has no
    // direction to normalise (a negative begin distance would let it through).
    if (!(distance > FollowBeginDistance) || distance == 0.0f)
        return;
    // A goal out of all measure gives no direction either.
    if (std::isinf(distance))
        return;
    toGoal.Normalize();
    // A step never carries the follower past where it rests (nor past the
    // goal itself), so a long frame cannot make it swing ever wider.
    const float distanceLeft = distance - std::max(FollowBeginDistance, 0.0f);
    // With begin 2, end 6 and Speed 8, a follower 10 away has 8 left to go and moves at 16 units
    // per second; a frame of 0.6 seconds would give 9.6, so it moves 8.
    own->Position += toGoal * std::min(distanceLeft, Step(distance));
}

float Follow::Step(float distance) const
{
    // Equal distances would divide by zero below, hence the jump.
    const float span = FollowEndDistance - FollowBeginDistance;
    if (std::fabs(span) < SameDistance)
        return distance - FollowEndDistance;
    const float speed = Interpolation::Linear(0.0f, Speed, (distance - FollowBeginDistance) / span);
    return speed * static_cast<float>(GlobalEngine->GetFrameRateController().GetMotionDt());
}

float Follow::Facing(const Entity& target)
{
    bool facesLeft = false;
    if (const Sprite* sprite = target.GetComponent<Sprite>())
        facesLeft = sprite->FlipY;
    // Checked after the sprite so that a model overrules it, even one facing right; a target with
    // neither counts as facing right.
    if (const Model* model = target.GetComponent<Model>())
        facesLeft = model->FlipY;
    return facesLeft ? -1.0f : 1.0f;
}
}
