#pragma once

#include "game/states/Screen.h"

// The controls page; any key returns to the main menu.
class HowToPlay : public Screen
{
public:
    HowToPlay();

    void Initialize() override;
};
