#pragma once

#include <vector>

#include "engine/core/LevelComponent.h"
#include "engine/math/Point.h"

namespace VantorEngine::LevelComponents
{
// The collision pass of its State and the query for the entity whose box
// holds a world point.
class Collision : public LevelComponent
{
public:
    Collision(State& owner, float step);

    // Stores {"Type": 8, "Collision": {"Type": 8}}; reads nothing back.
    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    void Update(std::vector<Entity*>& entities) override;

    // The first entity whose box, centred on its Transform position without
    // the offsets, holds p strictly inside; null when none does.
    static Entity* GetEntityAtPoint(const std::vector<Entity*>& entities, const Point& p);

private:
    // Spacing of the sample points of the ray resolver.
    float Step;
};
}
