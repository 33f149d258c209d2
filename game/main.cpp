#include <memory>
#include <string>

#include "engine/components/Menu.h"
#include "engine/modules/EntryPoint.h"
#include "game/menus/ItemFactory.h"
#include "game/states/HowToPlay.h"
#include "game/states/Loading.h"
#include "game/states/MainMenu.h"
#include "game/states/OrlmarkLogo.h"
#include "game/states/PauseMenu.h"

int main(int argc, char** argv)
{
    VantorEngine::Components::Menu::RegisterItemFactory(&VantorEngine::MenuItems::CreateEmptyItem);
    VantorEngine::GameScreens screens;
    screens.OrlmarkLogo = [] { return std::make_unique<OrlmarkLogo>(); };
    screens.Loading = [](const std::string& gameFile) { return std::make_unique<Loading>(gameFile); };
    screens.MainMenu = [] { return std::make_unique<MainMenu>(); };
    screens.HowToPlay = [] { return std::make_unique<HowToPlay>(); };
    screens.PauseMenu = [] { return std::make_unique<PauseMenu>(); };
    return VantorEngine::RunGame(argc, argv, screens);
}
