#pragma once

#include "engine/core/Component.h"
#include "engine/core/EntityID.h"
#include "engine/math/Vector.h"

namespace VantorEngine::Components
{
// Moves its entity towards a goal beside another entity, the target: the
// target's position plus Offset, with the offset's x mirrored while the target
// faces left, so a follower with a negative x trails behind whichever way the
// target runs. It rests within FollowBeginDistance of the goal and speeds up
// with the distance beyond it, yet never steps past the begin distance (nor
// the goal), whatever the frame time. Writes the Transform directly, not
// physics.
class Follow : public Component
{
public:
    Follow(Entity& owner, bool active = true, float followBeginDistance = 0.0f, float followEndDistance = 1.0f,
           EntityID followEntityID = 0, const Vector& offset = Vector(), float speed = 10.0f);

    // {"Active", "FollowBeginDistance", "FollowEndDistance", "FollowEntityID",
    // "Offset", "Speed"}, without a "Type" of its own.
    void Serialize(Serializer& serializer) override;
    // A Speed of 0, or none stored, reads as 1.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // Moves towards the goal by scaled time; nothing while inactive or while
    // the current State has no entity FollowEntityID.
    void Update() override;

    // Fields other code steers the follower by; a change acts at the next
    // Update.
    bool Active;
    float FollowBeginDistance;
    // The distance at which the follower moves at Speed. When it equals the
    // begin distance the follower jumps to it in one frame instead.
    float FollowEndDistance;
    EntityID FollowEntityID;
    // For a target facing right.
    Vector Offset;
    // World units per second at FollowEndDistance; grows linearly beyond it.
    float Speed;

private:
    // How far this frame's law moves a follower distance from the goal.
    float Step(float distance) const;
    // 1, or -1 while the target's model (else its sprite) faces left.
    static float Facing(const Entity& target);

    // Offset as it applies to this frame's target.
    Vector WorkingOffset;
};
}
