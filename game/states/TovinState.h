#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Point.h"
#include "game/states/Screen.h"

namespace VantorEngine
{
class Entity;
}

// A developer screen for collisions and ray casts: the test level
// "Collision_Test" with a follower, a balloon-like trigger that it saves as
// the blueprint "balloon", a ceiling and two walls (the right one a
// trigger). Every frame it casts one ray and draws it with its hits over the
// picture. No screen sequence of the game holds it.
class TovinState : public Screen
{
public:
    TovinState();

    // Reads the test level and builds the rest of the scene around it; the
    // State's name becomes the level's.
    void Load() override;
    // Starts the forest ambience.
    void Initialize() override;
    // The screen frame with the ray and the collision boxes drawn over the
    // picture, then the picked-up items deleted.
    void Update() override;
    // Also stops the ambience, so entering again never adds a second one.
    void Deinitialize() override;

private:
    void AddFollower();
    void TuneInventory();
    void AddBalloonBlueprint();
    void AddBox(const std::string& name, const VantorEngine::Point& position, float scaleX, float scaleY, bool solid);
    // A Transform, then a Model of mesh in color, on a new entity.
    VantorEngine::Entity& AddShown(const std::string& name, const VantorEngine::Point& position, float scaleX,
                                   float scaleY, const std::string& mesh, const VantorEngine::Color& color);
    void DrawRay();
};
