#pragma once

#include "game/states/Screen.h"

namespace VantorEngine
{
class Entity;
}

class ScreenScenery;

// The playable instructions: in front of the how-to-play picture the fox
// runs and jumps on an invisible floor between two invisible walls, picks up
// the balloon or the fire jar, shows it on its follower and throws it again
// with E, while the wind blows and the wisp hovers over one item back to the
// title screen. Gravity, the collision pass and the useful objects work here
// as in a level.
class HowToPlay : public Screen
{
public:
    HowToPlay();

    void Initialize() override;
    // The screen frame, then the picked-up items are deleted.
    void Update() override;

private:
    void AddGameplay();
    void AddFoxAndFollower();
    void AddItems();
    void AddBounds();
    // An invisible solid box at position, 2 by 2 before scaling.
    VantorEngine::Entity& AddWall(const std::string& name, const VantorEngine::Point& position, float scaleX,
                                  float scaleY, int zOrder);
};
