#pragma once

#include "engine/core/Component.h"

namespace VantorEngine::Components
{
// Marks an entity whose collision box casts shadows for the lights.
class Occluder : public Component
{
public:
    Occluder(Entity& owner, bool blocksVision, bool blocksLight);

    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    void Update() override;

    // Vision cones are drawn only up to this box (their sight stops at
    // every box anyway).
    bool BlocksVision;
    bool BlocksLight;
};
}
