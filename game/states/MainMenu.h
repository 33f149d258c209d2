#pragma once

#include "game/states/Screen.h"

// The title menu: Return starts the game, Escape quits.
class MainMenu : public Screen
{
public:
    MainMenu();

    void Initialize() override;
};
