#pragma once

#include <vector>

#include "engine/components/Particle.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace VantorEngine::Components
{
// Recolours every live particle of its entity's ParticleSystem along a list
// of colours as the particle ages: the first at birth, the last at death.
class ParticleColorAnimator : public Component
{
public:
    ParticleColorAnimator(Entity& owner, bool active);

    void Serialize(Serializer& serializer) override;
    // Replaces the colour list and reports how many colours it read.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    void Update() override;

    bool Active;
    std::vector<Color> Colors;

private:
    void Recolor(Particle& particle) const;
};
}
