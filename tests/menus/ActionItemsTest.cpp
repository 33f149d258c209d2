/*
 * Selects menu items directly and checks what they change in a running engine. Items that steer
 * the game leave an action in the game state manager, while items that switch menus look up
 * entities by name in the current State and activate or deactivate their Menu components. Some
 * also show or hide a Sprite after the switch. The fixture loads a small title screen before each
 * test, so the tests share its entity names but not their changes. The order of lookups and
 * changes matters, because a failed lookup decides which changes remain.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Menu.h"
#include "engine/components/Sprite.h"
#include "engine/core/Entity.h"
#include "engine/core/EntityException.h"
#include "engine/core/EntityNotFoundException.h"
#include "engine/core/Serializer.h"
#include "game/menus/ActivateAndDeactivate.h"
#include "game/menus/ActivateAndDeactivateAndMakeInvisible.h"
#include "game/menus/ActivateAndDeactivateAndMakeVisible.h"
#include "game/menus/ActivateAndDeactivateAndMakeVisibleAndMakeInvisible.h"
#include "game/menus/ActivateOther.h"
#include "game/menus/ItemFactory.h"
#include "game/menus/LoadLevel.h"
#include "game/menus/NextLevel.h"
#include "game/menus/Quit.h"
#include "game/menus/RestartLevel.h"
#include "game/menus/ResumeGame.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/JsonText.h"
#include "tests/support/Stage.h"

using VantorEngine::Entity;
using VantorEngine::MenuItem;
using VantorEngine::Components::Menu;
namespace Items = VantorEngine::MenuItems;
namespace Modules = VantorEngine::Modules;

namespace
{
// A title screen: the main menu showing, the options menu not, the controls
// picture hidden, the logo shown, and a plain entity with neither.
const char* const Title = R"({"State": {"Name": "Title", "Entities": [
    {"Entity": {"ID": 1, "Name": "Menu", "Components": [{"Type": 1, "Transform": {}},
        {"Type": 16384, "Menu": {"Active": true, "Items": [{"Type": 3, "Quit": {"Text": "Quit"}}]}}]}},
    {"Entity": {"ID": 2, "Name": "OptionsMenu", "Components": [{"Type": 1, "Transform": {}},
        {"Type": 16384, "Menu": {"Items": [{"Type": 2, "NextLevel": {"Text": "Back"}}]}}]}},
    {"Entity": {"ID": 3, "Name": "Controls", "Components": [{"Type": 1, "Transform": {}},
        {"Type": 32, "Sprite": {"Visible": false}}]}},
    {"Entity": {"ID": 4, "Name": "Logo", "Components": [{"Type": 1, "Transform": {}},
        {"Type": 32, "Sprite": {"Visible": true}}]}},
    {"Entity": {"ID": 5, "Name": "Plain", "Components": [{"Type": 1, "Transform": {}}]}}]}})";

// Provides two States, Title being the current one, and helpers to read menus and pictures by
// entity name. A fresh instance is made for each test, so switched menus and pictures do not carry
// over.
class ActionItemsTest : public Testing::EngineFixture
{
protected:
    ActionItemsTest()
    {
        // The factory must be registered before the title is read, since the Items arrays in its
        // menus are turned into items through it.
        Menu::RegisterItemFactory(&Items::CreateEmptyItem);
        MakeEngine({&Scene, &Moor});
        // The title is read as the current State, so its main menu shows.
        Scene.Run(1);
        VantorEngine::Serializer document = Testing::ParseJson(Title);
        Scene.Deserialize(document);
        // Drops the lines printed during setup, so that a test can compare the whole output of its
        // own Select.
        Output.Clear();
    }

    ~ActionItemsTest() override
    {
        // The registration belongs to the Menu class, not to an instance, and would otherwise
        // outlast the fixture.
        Menu::RegisterItemFactory(nullptr);
    }

    Menu& MenuOf(const std::string& name)
    {
        // The results are dereferenced without a null check, so the name must belong to an entity
        // that has a Menu.
        return *Scene.GetEntityByName(name, true)->GetComponent<Menu>(true);
    }

    bool Visible(const std::string& name)
    {
        return Scene.GetEntityByName(name, true)->GetComponent<VantorEngine::Components::Sprite>(true)->Visible;
    }

    Testing::Stage Scene{"Title"};
    Testing::Stage Moor{"Moor"};
};

TEST_F(ActionItemsTest, ActionsWaitForTheEndOfTheFrame)
{
    struct Case
    {
        std::unique_ptr<MenuItem> Item;
        Modules::StateAction Expected;
    };
    // The items are held by pointer to their base, so one loop can select four different types.
    Case cases[] = {
        {std::make_unique<Items::NextLevel>("Next"), Modules::NextState},
        {std::make_unique<Items::Quit>("Quit"), Modules::Quit},
        {std::make_unique<Items::ResumeGame>("Resume"), Modules::Continue},
        {std::make_unique<Items::RestartLevel>("Restart"), Modules::Restart},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.Item->Text);
        // Pause is none of the expected actions. Starting from it proves that even ResumeGame,
        // which expects Continue, has really set the action.
        Engine->GetGameStateManager().SetAction(Modules::Pause);
        c.Item->Select();
        EXPECT_EQ(Engine->GetGameStateManager().GetAction(), c.Expected);
    }
}

TEST_F(ActionItemsTest, LoadLevelPrintsTheNameAndChoosesTheStateOfThatName)
{
    Items::LoadLevel("Play", "Moor").Select();
    // The output is the wanted name, a separator, the names of both States in order, and then the
    // result of the search.
    EXPECT_EQ(Output.Lines(), (std::vector<std::string>{"Moor", "===", "Title", "Moor", "Found state Moor"}));
    EXPECT_EQ(Engine->GetGameStateManager().GetAction(), Modules::GoToState);

    // Clears the GoToState left by the first selection; otherwise the failed search below could
    // not be told from a successful one.
    Engine->GetGameStateManager().SetAction(Modules::Continue);
    Output.Clear();
    // State names are matched by exact case: "moor" does not find "Moor", and the action stays
    // Continue.
    Items::LoadLevel("Play", "moor").Select();
    EXPECT_EQ(Output.Lines(), (std::vector<std::string>{"moor", "===", "Title", "Moor",
                                                        "No state named moor; the game goes on where it is"}));
    EXPECT_EQ(Engine->GetGameStateManager().GetAction(), Modules::Continue);
}

TEST_F(ActionItemsTest, SwitchingMenusFindsBothFirst)
{
    // The message is checked as well as the type, which EXPECT_THROW alone cannot do.
    try
    {
        Items::ActivateAndDeactivate("Options", "OptionsMenu", "Nowhere").Select();
        ADD_FAILURE() << "Nowhere is no entity";
    }
    catch (const VantorEngine::EntityNotFoundException& failure)
    {
        EXPECT_EQ(failure.GetInfo(), "Entity Nowhere not found.");
    }
    // Plain exists but has no Menu, so this fails on the missing component rather than on the
    // missing entity.
    EXPECT_THROW(Items::ActivateAndDeactivate("Options", "Plain", "Menu").Select(), VantorEngine::EntityException);
    // In one failure the menu to open was valid, in the other the menu to close. Neither was
    // touched, so both must be found before the first change.
    EXPECT_TRUE(MenuOf("Menu").IsActive());
    EXPECT_FALSE(MenuOf("OptionsMenu").IsActive());

    Items::ActivateAndDeactivate("Options", "OptionsMenu", "Menu").Select();
    EXPECT_FALSE(MenuOf("Menu").IsActive());
    EXPECT_TRUE(MenuOf("OptionsMenu").IsActive());
    // An active menu has one entity per item, named after the menu's owner and the item text.
    // Closing the menu removes it and opening the other creates its own.
    EXPECT_EQ(Scene.GetEntityByName("Menu Menu item Quit", false), nullptr);
    EXPECT_NE(Scene.GetEntityByName("Menu OptionsMenu item Back", false), nullptr);
}

TEST_F(ActionItemsTest, SwitchingAMenuToItselfRebuildsItsItems)
{
    // The ID is kept because the rebuilt entity has the same name and could not be told apart by
    // name alone.
    const VantorEngine::EntityID before = Scene.GetEntityByName("Menu Menu item Quit", true)->GetID();
    Items::ActivateAndDeactivate("Again", "Menu", "Menu").Select();
    // Activating a menu that is already active must not add a second set of item entities beside
    // the first.
    Items::ActivateOther("Again", "Menu").Select();
    EXPECT_TRUE(MenuOf("Menu").IsActive());
    int items = 0;
    for (const Entity* entity : Scene.GetEntities())
        items += entity->GetName() == "Menu Menu item Quit" ? 1 : 0;
    // Exactly one entity of that name rules out leftovers as well as duplicates; the changed ID
    // below shows that it is a new one.
    EXPECT_EQ(items, 1);
    EXPECT_NE(Scene.GetEntityByName("Menu Menu item Quit", true)->GetID(), before);
}

TEST_F(ActionItemsTest, PicturesChangeAfterTheMenusSwitched)
{
    // The arguments after the text are the menu to open, the menu to close and the picture.
    Items::ActivateAndDeactivateAndMakeVisible("Controls", "OptionsMenu", "Menu", "Controls").Select();
    EXPECT_TRUE(Visible("Controls"));
    Items::ActivateAndDeactivateAndMakeInvisible("Back", "Menu", "OptionsMenu", "Controls").Select();
    EXPECT_FALSE(Visible("Controls"));
    EXPECT_TRUE(MenuOf("Menu").IsActive());

    // Plain has no Sprite, which is noticed only after the menus have switched. The exception does
    // not undo that switch.
    EXPECT_THROW(Items::ActivateAndDeactivateAndMakeVisible("Controls", "OptionsMenu", "Menu", "Plain").Select(),
                 VantorEngine::EntityException);
    EXPECT_TRUE(MenuOf("OptionsMenu").IsActive()) << "the switch stays done";
}

TEST_F(ActionItemsTest, SwappingPicturesNeedsBothOfThem)
{
    EXPECT_THROW(
        Items::ActivateAndDeactivateAndMakeVisibleAndMakeInvisible("Swap", "OptionsMenu", "Menu", "Controls", "Gone")
            .Select(),
        VantorEngine::EntityNotFoundException);
    // The menus have switched although "Gone" does not exist, but Controls is still hidden. Both
    // pictures are therefore looked up before either one changes.
    EXPECT_TRUE(MenuOf("OptionsMenu").IsActive());
    EXPECT_FALSE(Visible("Controls"));
    EXPECT_TRUE(Visible("Logo"));

    // The menus are named the other way round, because the failed attempt above left OptionsMenu
    // open.
    Items::ActivateAndDeactivateAndMakeVisibleAndMakeInvisible("Swap", "Menu", "OptionsMenu", "Controls", "Logo")
        .Select();
    EXPECT_TRUE(MenuOf("Menu").IsActive());
    EXPECT_TRUE(Visible("Controls"));
    EXPECT_FALSE(Visible("Logo"));
}
}
