#pragma once

#include "engine/core/Component.h"
#include "engine/core/EntityID.h"

namespace VantorEngine::Components
{
// Fades its entity's sprite and text out as another entity, the tracked one
// (the player, say), moves away, and back in as it returns. The distance is
// measured in the plane or along one axis only.
class FadeWithDistance : public Component
{
public:
    FadeWithDistance(Entity& owner, bool active = true, bool xDirection = true, bool yDirection = true,
                     float fadeBeginDistance = 0.0f, float fadeEndDistance = 0.0f, EntityID trackedEntityID = 0);

    void Serialize(Serializer& serializer) override;
    // Missing keys read as false and 0, so a file without the directions
    // makes a component that measures nothing.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // Sets the alpha of the sprite's and the text's colours from this frame's
    // distance; the last alpha stays while nothing is measured.
    void Update() override;

    bool Active;
    // Which axes count: both give the straight-line distance, neither stops
    // the fading.
    bool XDirection;
    bool YDirection;
    float FadeBeginDistance;
    float FadeEndDistance;
    EntityID TrackedEntityID;

private:
    // 1 closer than FadeBeginDistance, 0 beyond FadeEndDistance, linear
    // between; 0 where the two are equal and the distance meets them.
    float AlphaAt(float distance) const;
};
}
