#pragma once

#include <string>

#include "game/states/Screen.h"

// A stand-alone credits screen: the credits picture over the menu scenery
// with the seated fox, the wisp and one item back to the title screen. No
// screen sequence of the game holds it; it runs like any screen when put
// into one. It plays no music and leaves the sound system alone.
class Credits : public Screen
{
public:
    Credits();

    void Initialize() override;
    // The screen frame without the sound update.
    void Update() override;

    // The music this screen would play; kept for the day it plays any.
    std::string MusicName = "Menu2";
};
