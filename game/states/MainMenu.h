#pragma once

#include "game/states/Screen.h"

class ScreenScenery;

// The title screen: the night moor with the seated fox, the title picture
// under three warm lamps, the wisp and the main menu (Play, How to Play,
// Options, Credits, Quit) with its options, quit and credits menus, and the
// title music. The lamps shine while any menu but the credits is open.
class MainMenu : public Screen
{
public:
    MainMenu();

    void Initialize() override;
    // The screen frame, with the lamps switched on or off after the entities'
    // updates, so a click that opens or closes the credits shows in the same
    // frame.
    void Update() override;

private:
    void AddLamps();
    void AddMenus(ScreenScenery& scenery);
    // Whether "Menu", "OptionsMenu" or "QuitConfirm" is open.
    bool LampsWanted();
    void SwitchLamps(bool on);
};
