#pragma once

#include <string>

#include "engine/core/LevelComponent.h"

namespace VantorEngine::LevelComponents
{
// What a State's useful objects look like once picked up and what a throw
// makes: the blueprints spawned for a thrown balloon or fire jar, and the
// meshes the carrier's follower shows while it carries one. Configuration
// only; its update does nothing.
class UsefulObject : public LevelComponent
{
public:
    UsefulObject(State& owner, const std::string& balloonArchetypeName, const std::string& distractionArchetypeName);

    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    void Update(std::vector<Entity*>& entities) override;

    // File names inside the blueprints folder.
    std::string BalloonArchetypeName;
    std::string DistractionArchetypeName;
    // Mesh names; empty until read or set.
    std::string BalloonMesh;
    std::string DistractionMesh;
};
}
