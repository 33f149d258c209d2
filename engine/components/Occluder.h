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

    // Stored and written only: a vision cone sees, and draws what it sees,
    // up to every box in its sector.
    bool BlocksVision;
    bool BlocksLight;
};
}
