#include "engine/components/Menu.h"
#include "engine/modules/EntryPoint.h"
#include "game/menus/ItemFactory.h"
#include "game/states/QuietmoorScreens.h"

int main(int argc, char** argv)
{
    VantorEngine::Components::Menu::RegisterItemFactory(&VantorEngine::MenuItems::CreateEmptyItem);
    return VantorEngine::RunGame(argc, argv, QuietmoorScreens());
}
