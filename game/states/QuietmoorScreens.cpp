/*
 * Fills a table of functions that each create a new screen when called, so building the table
 * constructs no screen and the engine decides when one comes into being.
 */
#include "game/states/QuietmoorScreens.h"

#include <memory>
#include <string>

#include "game/states/HowToPlay.h"
#include "game/states/Loading.h"
#include "game/states/MainMenu.h"
#include "game/states/OrlmarkLogo.h"
#include "game/states/PauseMenu.h"

VantorEngine::GameScreens QuietmoorScreens()
{
    VantorEngine::GameScreens screens;
    screens.OrlmarkLogo = [] { return std::make_unique<OrlmarkLogo>(); };
    // The one creator with an argument; the caller's gameFile goes straight to the Loading
    // constructor.
    screens.Loading = [](const std::string& gameFile) { return std::make_unique<Loading>(gameFile); };
    screens.MainMenu = [] { return std::make_unique<MainMenu>(); };
    screens.HowToPlay = [] { return std::make_unique<HowToPlay>(); };
    screens.PauseMenu = [] { return std::make_unique<PauseMenu>(); };
    return screens;
}
