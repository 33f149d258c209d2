#pragma once

#include "engine/core/LevelComponent.h"
#include "engine/math/Color.h"

namespace VantorEngine::LevelComponents
{
// A State's lighting: the ambient colour the whole screen shows where no
// light reaches. The renderer fills its lighting buffer with it every frame;
// the logo screen fades the picture by changing its alpha.
class Light : public LevelComponent
{
public:
    Light(State& owner, const Color& ambientLight);

    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    void Update(std::vector<Entity*>& entities) override;
    // Update's light polygons, without its line: what a renderer preparing
    // the level's first frame draws into the lighting layer.
    void Prepare(std::vector<Entity*>& entities);

    // Every entity counts as lit. Virtual, so that a lighting which tells the
    // dark from the lit can stand in for this one.
    virtual bool IsLit(const Entity* entity) const;

    Color AmbientLight;
};
}
