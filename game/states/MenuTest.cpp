/*
 * Sets up a scene for trying out menus and their option items, with one menu open and the others
 * closed. The items move between the menus by entity name, closing the one they leave. Update runs
 * the usual frame steps through the base class helpers.
 */
#include "game/states/MenuTest.h"

#include <memory>

#include "game/menus/ActivateAndDeactivate.h"
#include "game/menus/FinalAccept.h"
#include "game/menus/Fullscreen.h"
#include "game/menus/LoadLevel.h"
#include "game/menus/Quit.h"
#include "game/menus/Resolution.h"
#include "game/menus/Volume.h"
#include "game/states/ScreenScenery.h"

using namespace VantorEngine;

namespace
{
// The menus share this place, so an item that opens one must also close its own, or their texts
// would overlap.
const Point MenuPlace(-25.0f, 0.0f);
}

MenuTest::MenuTest()
    : Screen("MenuTest")
{
}

void MenuTest::Initialize()
{
    Screen::Initialize();
    ScreenScenery scenery(*this);
    scenery.NightBackdrop();
    scenery.RunningFox(Point(15.0f, -15.0f), 15.0f, true);
    scenery.AddPicture("Logo", Point(0.0f, 15.0f), 30.0f, "Title.png");
    // Passing true keeps the wisp's blueprint speed instead of the menus' 4.
    scenery.Wisp(MenuPlace, true);
    AddMenus(scenery);
}

void MenuTest::AddMenus(ScreenScenery& scenery)
{
    using namespace MenuItems;
    using namespace OptionMenuItems;
    using Start = ScreenScenery::MenuStart;
    // FinalAccept gets "Menu", the name of the menu it stands in, just as OptionsMenu passes its
    // own name.
    scenery.Menu("Menu", MenuPlace, Start::Open, std::make_unique<Resolution>("Resolution: "),
                 std::make_unique<Fullscreen>("Fullscreen: "), std::make_unique<Volume>("Volume: ", 10u, 100u),
                 std::make_unique<FinalAccept>("Menu", "Accept"),
                 std::make_unique<ActivateAndDeactivate>("Quit", "QuitConfirm", "Menu"));
    scenery.Menu("QuitConfirm", MenuPlace, Start::Closed, std::make_unique<Quit>("Quit"),
                 std::make_unique<ActivateAndDeactivate>("Cancel", "Menu", "QuitConfirm"));
    // Nothing opens this one; its texts are the names of button pictures.
    scenery.Menu("MainMenuConfirm", MenuPlace, Start::Closed,
                 std::make_unique<LoadLevel>("ButtonMainMenu.png", "MainMenu"),
                 std::make_unique<ActivateAndDeactivate>("ButtonCancel.png", "Menu", "MainMenuConfirm"));
}

void MenuTest::Update()
{
    PollInput();
    UpdateAll();
    Present();
}
