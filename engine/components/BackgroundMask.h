#pragma once

#include "engine/core/Component.h"

namespace VantorEngine::Components
{
// Turns the owner's model into a grey mask that multiplies what lies behind
// it. Made in code only; no level file can name it.
class BackgroundMask : public Component
{
public:
    // Recolours the owner's first model, when it has one.
    BackgroundMask(Entity& owner, bool flag);

    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    void Update() override;

    // Stored only.
    bool Flag;
};
}
