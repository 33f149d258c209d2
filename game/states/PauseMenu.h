#pragma once

#include "game/states/Screen.h"

// The pause overlay run over a level; Escape goes back to the level. Shows
// the cursor while it runs.
class PauseMenu : public Screen
{
public:
    PauseMenu();

    void Initialize() override;
    void Deinitialize() override;
};
