#pragma once

#include "game/states/Screen.h"

class ScreenScenery;

// A developer screen for the menu system: the title picture, a running fox,
// the wisp and three menus in one place: the settings (resolution,
// fullscreen, volume) with Accept and Quit, a quit confirmation, and a main
// menu confirmation that nothing opens. No screen sequence of the game holds
// it.
class MenuTest : public Screen
{
public:
    MenuTest();

    void Initialize() override;
    // The screen frame without the sound update.
    void Update() override;

private:
    void AddMenus(ScreenScenery& scenery);
};
