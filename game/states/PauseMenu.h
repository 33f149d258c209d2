#pragma once

#include "game/states/Screen.h"

namespace VantorEngine
{
class Event;
}

class ScreenScenery;

// The pause screen the game-state manager runs in place of a level: the
// menu scenery with the cursor shown, a menu of seven entries (resume,
// restart, how to play, options, credits, main menu, quit) and its six
// sub-menus. Escape resumes the level from any of them.
class PauseMenu : public Screen
{
public:
    PauseMenu();

    // Shows the cursor, builds the scene and listens to Escape. Leaves the
    // time scale alone: the paused level's own slow motion goes on after it.
    void Initialize() override;
    // Drops the scene and hides the cursor again for the level.
    void Deinitialize() override;

    // Escape resumes. The paused level keeps its pause trigger subscribed
    // before this listener, so the trigger's Pause is overridden here.
    void OnKeyDown(const VantorEngine::Event* event);

private:
    void AddMenus(ScreenScenery& scenery);
};
