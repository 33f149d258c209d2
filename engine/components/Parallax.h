#pragma once

#include "engine/core/Component.h"

namespace VantorEngine::Components
{
// Makes the renderer move the entity's sprites with a share of the camera's
// movement that depends on how far the entity lies from the camera's depth:
// layered backgrounds.
class Parallax : public Component
{
public:
    Parallax(Entity& owner, bool active, bool repeating);

    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    void Update() override;

    // The share of the camera's movement the sprites follow: 1 - 1 / |depth
    // difference| while Active, else 1.
    float GetFactor(int zOrder, int cameraDepth) const;

    bool Active;
    // Saved only.
    bool Repeating;
};
}
