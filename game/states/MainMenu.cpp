/*
 * Builds the title scene once in Initialize and then, frame by frame, matches the lamps to the
 * menu that is open. Menus, pictures and lamps are tied together by entity names alone: menu items
 * name the menus they open and close, and the lamp code looks its entities up by name. A renamed
 * entity must therefore be renamed in each of those places. Update spells out the screen frame
 * itself because the lamp step has to fall between the entities and the level components.
 */
#include "game/states/MainMenu.h"

#include <memory>

#include "engine/components/Light.h"
#include "engine/components/Menu.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "game/menus/ActivateAndDeactivate.h"
#include "game/menus/ActivateAndDeactivateAndMakeVisibleAndMakeInvisible.h"
#include "game/menus/LoadLevel.h"
#include "game/menus/NextLevel.h"
#include "game/menus/Quit.h"
#include "game/states/ScreenScenery.h"

using namespace VantorEngine;

namespace
{
struct Lamp
{
    const char* Name;
    Point Position;
    Color LightColor;
    float Radius;
};

// AddLamps creates one entity per row and SwitchLamps finds it again by the row's name, so a new
// lamp needs only a new row with a name of its own.
const Lamp Lamps[] = {
    {"Light1", Point(-15.0f, 10.0f), Color(0.5f, 0.3f, 0.0f, 1.0f), 15.0f},
    {"Light2", Point(0.0f, 9.0f), Color(0.5f, 0.5f, 0.0f, 1.0f), 13.0f},
    {"Light3", Point(15.0f, 10.0f), Color(0.5f, 0.5f, 0.3f, 1.0f), 13.0f},
};

// The menus under which the lamps shine; the credits menu is not one.
const char* const LitMenus[] = {"Menu", "OptionsMenu", "QuitConfirm"};

// A full turn as a single-precision number.
constexpr float FullTurn = 6.2831855f;
}

MainMenu::MainMenu()
    : Screen("MainMenu")
{
}

void MainMenu::Initialize()
{
    Screen::Initialize();
    ScreenScenery scenery(*this);
    scenery.NightBackdrop();
    scenery.SeatedFox();
    scenery.AddPicture("Logo", Point(0.0f, 10.0f), 26.0f, "title1b.png");
    // Starts hidden; the Credits item shows it and hides the logo, and Back in the credits menu
    // swaps them again.
    scenery.AddPicture("CreditsPic", Point(0.0f, 0.0f), 30.0f, "Credits.png", false);
    scenery.Wisp(ScreenScenery::MenuPosition);
    AddLamps();
    AddMenus(scenery);
    scenery.Music("mossy title 7.5");
}

void MainMenu::AddLamps()
{
    for (const Lamp& lamp : Lamps)
    {
        Entity* entity = AddEntity(lamp.Name);
        entity->AddComponent(std::make_unique<Components::Transform>(*entity, lamp.Position, 1.0f, 1.0f, 0.0f, 0, false));
        entity->AddComponent(std::make_unique<Components::Light>(*entity, true, true, false, Vector(0.0f, 0.0f),
                                                                 Vector(-1.0f, 0.0f), FullTurn, lamp.LightColor, 2,
                                                                 lamp.Radius, "LinearFalloff.png", true));
    }
}

void MainMenu::AddMenus(ScreenScenery& scenery)
{
    using Start = ScreenScenery::MenuStart;
    // The item arguments after the label are the menu to open and then the menu to close, so
    // "Options" opens OptionsMenu and closes Menu. The credits item adds the picture to show and
    // the one to hide.
    scenery.Menu("Menu", ScreenScenery::MenuPosition, Start::Open, std::make_unique<MenuItems::NextLevel>("Play"),
                 std::make_unique<MenuItems::LoadLevel>("How to Play", "HowToPlay"),
                 std::make_unique<MenuItems::ActivateAndDeactivate>("Options", "OptionsMenu", "Menu"),
                 std::make_unique<MenuItems::ActivateAndDeactivateAndMakeVisibleAndMakeInvisible>(
                     "Credits", "CreditsMenu", "Menu", "CreditsPic", "Logo"),
                 std::make_unique<MenuItems::ActivateAndDeactivate>("Quit", "QuitConfirm", "Menu"));
    scenery.OptionsMenu();
    scenery.Menu("QuitConfirm", ScreenScenery::SubMenuPosition, Start::Closed,
                 std::make_unique<MenuItems::Quit>("Quit"),
                 std::make_unique<MenuItems::ActivateAndDeactivate>("Cancel", "Menu", "QuitConfirm"));
    scenery.Menu("CreditsMenu", ScreenScenery::SubMenuPosition, Start::Closed,
                 std::make_unique<MenuItems::ActivateAndDeactivateAndMakeVisibleAndMakeInvisible>(
                     "Back", "Menu", "CreditsMenu", "Logo", "CreditsPic"));
}

void MainMenu::Update()
{
    UpdateSound();
    PollInput();
    UpdateEntities();
    // Runs after the entities, whose updates may have changed the open menu, and before the level
    // components, so both see the same frame's state.
    SwitchLamps(LampsWanted());
    UpdateLevelComponents();
    Present();
}

bool MainMenu::LampsWanted()
{
    for (const char* name : LitMenus)
    {
        Entity* entity = GetEntityByName(name, false);
        // A missing entity or one without a Menu counts as closed, and the search goes on with the
        // next name.
        auto* menu = entity ? entity->GetComponent<Components::Menu>() : nullptr;
        if (menu && menu->IsActive())
            return true;
    }
    return false;
}

void MainMenu::SwitchLamps(bool on)
{
    for (const Lamp& lamp : Lamps)
    {
        Entity* entity = GetEntityByName(lamp.Name, false);
        // A lamp that is gone from the scene is skipped, and the others are still switched.
        if (auto* light = entity ? entity->GetComponent<Components::Light>() : nullptr)
            light->Active = on;
    }
}
