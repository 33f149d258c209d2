/*
 * Turns the distance to another entity into an opacity once per frame. Update looks up both
 * positions and reduces their difference to one number according to the chosen axes; AlphaAt maps
 * that number to an alpha, which goes to whichever of Sprite and SpriteText the owner has. No
 * distance is carried from frame to frame, so a new alpha depends only on the current positions
 * and the settings.
 */
#include "engine/components/FadeWithDistance.h"

#include <cmath>

#include "engine/components/Sprite.h"
#include "engine/components/SpriteText.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
FadeWithDistance::FadeWithDistance(Entity& owner, bool active, bool xDirection, bool yDirection,
                                   float fadeBeginDistance, float fadeEndDistance, EntityID trackedEntityID)
    : Component(owner, ComponentTypes::Transform), Active(active), XDirection(xDirection), YDirection(yDirection),
      FadeBeginDistance(fadeBeginDistance), FadeEndDistance(fadeEndDistance), TrackedEntityID(trackedEntityID)
{
}

void FadeWithDistance::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("FadeWithDistance");
    fields.WriteBool("Active", Active);
    fields.WriteBool("XDirection", XDirection);
    fields.WriteBool("YDirection", YDirection);
    fields.WriteFloat("FadeBeginDistance", FadeBeginDistance);
    fields.WriteFloat("FadeEndDistance", FadeEndDistance);
    fields.WriteUint("TrackedEntityID", TrackedEntityID);
    fields.WriteULongLong("Type", GetType());
    serializer.Append(fields, "FadeWithDistance");
}

void FadeWithDistance::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("FadeWithDistance");
    fields.ReadBool("Active", Active);
    fields.ReadBool("XDirection", XDirection);
    fields.ReadBool("YDirection", YDirection);
    fields.ReadFloat("FadeBeginDistance", FadeBeginDistance);
    fields.ReadFloat("FadeEndDistance", FadeEndDistance);
    fields.ReadUint("TrackedEntityID", TrackedEntityID);
}

ComponentType FadeWithDistance::GetType() const
{
    return ComponentTypes::FadeWithDistance;
}

void FadeWithDistance::Update()
{
    if (!Active || !(XDirection || YDirection))
        return;
    State* state = GlobalEngine->GetGameStateManager().GetCurrentState();
    // Looked up again each frame, so no pointer is held to an entity that may be deleted in
    // between.
    Entity* tracked = state ? state->GetEntityByID(TrackedEntityID, false) : nullptr;
    const Transform* trackedTransform = tracked ? tracked->GetComponent<Transform>() : nullptr;
    const Transform* own = Parent->GetComponent<Transform>();
    if (!trackedTransform || !own)
        return;

    const Vector apart = trackedTransform->Position - own->Position;
    float distance = apart.Magnitude();
    // At least one axis is on here, so a missing y means x alone. The sign is dropped to fade
    // alike on both sides: an offset of (3, -4) measures 5 with both axes, 3 with x only and 4
    // with y only.
    if (!YDirection)
        distance = std::fabs(apart.x);
    else if (!XDirection)
        distance = std::fabs(apart.y);

    const float alpha = AlphaAt(distance);
    if (Sprite* sprite = Parent->GetComponent<Sprite>())
        sprite->Color.SetA(alpha);
    if (SpriteText* text = Parent->GetComponent<SpriteText>())
        text->Color.SetA(alpha);
}

float FadeWithDistance::AlphaAt(float distance) const
{
    if (FadeBeginDistance > distance)
        return 1.0f;
    if (distance > FadeEndDistance)
        return 0.0f;
    // Limits of 10 and 30 give a span of 20, so a distance of 15 yields 1 - 5 / 20 = 0.75. The
    // test on span keeps equal limits from dividing by zero.
    const float span = FadeEndDistance - FadeBeginDistance;
    return span > 0.0f ? 1.0f - (distance - FadeBeginDistance) / span : 0.0f;
}
}
