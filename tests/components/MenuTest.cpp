/*
 * Drives menus through a real event dispatcher and judges them by printed lines, item entities,
 * text colours and the entity the wisp follows. The fixture reads a small screen with a camera and
 * the wisp, then the tests add menus, activate them and send pointer events at world positions.
 * Items that print when selected put selections and sounds into one ordered log, which tests clear
 * just before the step they examine. The last part plays a whole level and checks the failure that
 * comes out of it.
 */
#include "engine/components/Menu.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Follow.h"
#include "engine/components/SpriteText.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/EntityNotFoundException.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/MouseButtonEvent.h"
#include "engine/core/MouseMotionEvent.h"
#include "engine/core/Serializer.h"
#include "engine/modules/SoundManager.h"
#include "game/menus/ActivateAndDeactivate.h"
#include "game/menus/ItemFactory.h"
#include "tests/support/JsonText.h"
#include "tests/support/LevelFixture.h"
#include "tests/support/Stage.h"
#include "tests/support/WindowFixture.h"

using VantorEngine::Color;
using VantorEngine::Entity;
using VantorEngine::MenuItem;
using VantorEngine::Point;
using VantorEngine::Serializer;
using VantorEngine::Vector;
using VantorEngine::Components::Menu;
using VantorEngine::Components::SpriteText;

namespace
{
// AddMenu hands these to the menu in this order: White for an item without focus, Gold for the
// focused one, Grey for an Accept entry while no option is pending.
const Color White(1.0f, 1.0f, 1.0f, 1.0f);
const Color Gold(1.0f, 0.8f, 0.0f, 1.0f);
const Color Grey(0.5f, 0.5f, 0.5f, 1.0f);

// An item that says when it is selected.
class Recorder : public MenuItem
{
public:
    explicit Recorder(const std::string& text, int type = 2, bool isOption = false) : MenuItem(type, text, isOption)
    {
    }

    void Select() override
    {
        // SelectionsAndSounds picks out these lines by the prefix "Selected ", so the two must
        // change together.
        VantorEngine::Log::Line("Selected " + Text);
    }
};

// Camera 1 at the origin shows 72 units high in the 1280x720 window: world
// point (x, y) is pixel (640 + 10x, 360 + 10y). "MenuFollow" is the wisp.
const char* const Screen = R"({"State": {"Name": "Title", "Entities": [
    {"Entity": {"ID": 1, "Name": "Camera", "Components": [
        {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}},
        {"Type": 16, "Camera": {"Size": 72}}]}},
    {"Entity": {"ID": 2, "Name": "MenuFollow", "Components": [
        {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}},
        {"Type": 262144, "Follow": {"Active": false}}]}}],
    "LevelComponents": [{"Type": 256, "Renderer": {"CurrentCamera": 1}}]}})";

// Owns the scene, the sound layer and a pretend pointer. The helpers take world units and turn
// them into window pixels, so tests can name a menu row by its height, such as 10 for the first
// and 6.1 for the second.
class MenuTest : public Testing::WindowFixture
{
protected:
    MenuTest()
    {
        // The factory is registered on the Menu class, not on one menu, so it outlasts a test
        // unless the destructor clears it. It has to be in place before a screen with menu items
        // is read.
        Menu::RegisterItemFactory(&VantorEngine::MenuItems::CreateEmptyItem);
        MakeEngine({&Scene});
        Engine->SoundManager = &Sound;
        ReadScreen(Screen);
        // One frame makes the screen the current State for what follows.
        Scene.Run(1);
        // Drops what the setup printed, since some tests compare the complete output.
        Output.Clear();
    }

    ~MenuTest() override
    {
        Menu::RegisterItemFactory(nullptr);
        // Sound is a member of this class and is destroyed before the base class, so the engine
        // must let go of its address here.
        Engine->SoundManager = nullptr;
    }

    void ReadScreen(const std::string& text)
    {
        Serializer document = Testing::ParseJson(text);
        Scene.Deserialize(document);
    }

    // A menu on a new entity at (0, y), its items stacked 3.9 units apart.
    Menu& AddMenu(const std::string& name, float y, bool active = false)
    {
        // The entity owns the components, so the returned reference holds only as long as the
        // entity keeps its menu.
        Entity* entity = Scene.AddEntity(name);
        entity->AddComponent(std::make_unique<VantorEngine::Components::Transform>(*entity, 0.0f, y));
        // The spacing of -3 times the focused scale of 1.3 gives the step of -3.9 from one row to
        // the next.
        entity->AddComponent(std::make_unique<Menu>(*entity, Vector(0.0f, -3.0f), active, 1.0f, 1.3f,
                                                    "Liberation_Serif.fnt", "MenuFollow", White, Gold, Grey));
        return *entity->GetComponent<Menu>();
    }

    // "Main" at (0, 10) showing a recorder for each text.
    Menu& ShowMain(const std::vector<std::string>& texts)
    {
        Menu& menu = AddMenu("Main", 10.0f);
        for (const std::string& text : texts)
            menu.AddItem(std::make_unique<Recorder>(text));
        // Comes after the items are added, because activation is what makes their entities.
        menu.Activate();
        return menu;
    }

    // "OptionsMenu" at (0, 10) showing an option, not pending yet, above its
    // Accept entry.
    Menu& ShowOptions()
    {
        Menu& menu = AddMenu("OptionsMenu", 10.0f);
        // Changed is still false on this item, which is why Accept starts out grey. A test makes
        // an option pending by setting that flag. Volume sits at y 10, Accept at 6.1.
        menu.AddItem(std::make_unique<Recorder>("Volume: 100", 10, true));
        menu.AddItem(std::make_unique<Recorder>("Accept", MenuItem::AcceptCode, true));
        menu.Activate();
        return menu;
    }

    // Puts the pointer at the world point without a motion, as where it
    // rested while the screen loaded.
    void RestAt(float x, float y)
    {
        // Ten pixels make one unit: the first row, (0, 10), becomes pixel (640, 460). No event is
        // sent, so a menu learns nothing of the new place yet.
        Pointer = Point(640.0f + 10.0f * x, 360.0f + 10.0f * y);
    }

    // Moves the pointer and tells the listeners at once. The event carries whole pixels, while
    // Pointer keeps the fraction for a later Click.
    void MoveTo(float x, float y)
    {
        RestAt(x, y);
        const VantorEngine::MouseMotionEvent motion("MouseMotion", static_cast<int>(Pointer.x),
                                                    static_cast<int>(Pointer.y));
        Engine->GetEventDispatcher().Dispatch(&motion, &Engine->GetInput());
    }

    // Where the pointer is.
    void Click(int button = 1)
    {
        // The press carries the stored pointer position, so a click lands where the last RestAt or
        // MoveTo left it. An exception from a listener passes through Dispatch to the test.
        const VantorEngine::MouseButtonEvent press("MouseButtonDown", button, 1, 1, Pointer);
        Engine->GetEventDispatcher().Dispatch(&press, &Engine->GetInput());
    }

    // The printed lines of the recorders and the sounds, without the sound
    // layer's own.
    std::vector<std::string> SelectionsAndSounds() const
    {
        std::vector<std::string> lines = Output.Lines();
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const std::string& line) {
                                       // rfind with position 0 can match only at the start of the
                                       // line, so this asks whether the line begins with the
                                       // prefix. The order of the kept lines stays as printed.
                                       return line.rfind("Selected ", 0) != 0 && line.rfind("event:/", 0) != 0;
                                   }),
                    lines.end());
        return lines;
    }

    // Counts whole lines that are equal, not lines that merely contain the text.
    int Count(const std::string& line) const
    {
        const std::vector<std::string> lines = Output.Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }

    // Finds an item by the text it had when its entity was made; a later change of the text does
    // not rename the entity. Gives nullptr when there is none, which tests use to show that a menu
    // is not on screen.
    Entity* Item(const std::string& menu, const std::string& text)
    {
        return Scene.GetEntityByName("Menu " + menu + " item " + text, false);
    }

    int ItemEntityCount(const std::string& menu)
    {
        // The words after the menu's name keep a menu such as "Main" from counting the items of
        // one called "Main2".
        const std::string prefix = "Menu " + menu + " item ";
        const std::vector<Entity*>& entities = Scene.GetEntities();
        return static_cast<int>(std::count_if(entities.begin(), entities.end(), [&prefix](const Entity* entity) {
            return entity->GetName().compare(0, prefix.size(), prefix) == 0;
        }));
    }

    VantorEngine::EntityID FollowerTarget()
    {
        return Scene.GetEntityByName("MenuFollow", true)
            ->GetComponent<VantorEngine::Components::Follow>()
            ->FollowEntityID;
    }

    // The item must exist and carry a SpriteText, as neither pointer is checked.
    static Color TextColor(const Entity* item)
    {
        return item->GetComponent<SpriteText>()->Color;
    }

    VantorEngine::Modules::SoundManager Sound;
    Testing::Stage Scene;
    // In window pixels; below the menus' rows at first.
    Point Pointer{640.0f, 60.0f};
};

// Compares red, green and blue only; alpha plays no part in these checks.
void ExpectColor(const Color& actual, const Color& expected)
{
    EXPECT_EQ(actual.GetR(), expected.GetR());
    EXPECT_EQ(actual.GetG(), expected.GetG());
    EXPECT_EQ(actual.GetB(), expected.GetB());
}

TEST_F(MenuTest, ActivationMakesOneTextEntityPerItemDownwardsAndPointsTheWispAtTheFirst)
{
    Menu& menu = AddMenu("Main", 10.0f, true);
    menu.AddItem(std::make_unique<Recorder>("Play"));
    menu.AddItem(std::make_unique<Recorder>("Quit"));
    menu.Activate();

    // The full list fixes the order too: each item is reported as it is added, then the entities
    // come up from the top row down, and the menu reports itself last.
    const std::vector<std::string> expected = {"Main added an item: Play", "Main added an item: Quit",
                                               "Activate: Menu Main item Play", "Activate: Menu Main item Quit",
                                               "Main activated."};
    EXPECT_EQ(Output.Lines(), expected);
    Entity* play = Item("Main", "Play");
    Entity* quit = Item("Main", "Quit");
    ASSERT_NE(play, nullptr);
    ASSERT_NE(quit, nullptr);
    EXPECT_FLOAT_EQ(play->GetComponent<VantorEngine::Components::Transform>()->Position.y, 10.0f);
    // One step below the first row: 10 - 3 * 1.3 = 6.1.
    EXPECT_FLOAT_EQ(quit->GetComponent<VantorEngine::Components::Transform>()->Position.y, 6.1f);
    EXPECT_EQ(quit->GetComponent<VantorEngine::Components::Transform>()->ZOrder, 500);
    EXPECT_EQ(quit->GetComponent<SpriteText>()->Text, "Quit");
    EXPECT_FALSE(play->ShouldSerialize);
    EXPECT_EQ(FollowerTarget(), play->GetID());
    EXPECT_TRUE(menu.IsActive());

    Output.Clear();
    // A menu without items still becomes active but has nothing to point at, so the wisp must stay
    // with Play.
    Menu& empty = AddMenu("Empty", -10.0f);
    empty.Activate();
    EXPECT_EQ(Output.Lines(), std::vector<std::string>{"Empty activated."});
    EXPECT_EQ(FollowerTarget(), play->GetID());
}

TEST_F(MenuTest, AMenuWhoseEntityHasNoPlaceStaysInactive)
{
    // This entity gets no Transform, so there is no position from which to lay out rows.
    Entity* nowhere = Scene.AddEntity("Nowhere");
    // Passed as active, yet it must report inactive after Activate. It lives on the stack and is
    // never handed to the entity.
    Menu menu(*nowhere, Vector(0.0f, -3.0f), true, 1.0f, 1.3f, "", "", White, Gold, Grey);
    menu.AddItem(std::make_unique<Recorder>("Play"));
    // Adding an item prints a line, so the log is cleared before the call that should print
    // nothing.
    Output.Clear();
    menu.Activate();
    EXPECT_FALSE(menu.IsActive());
    EXPECT_TRUE(Output.Lines().empty());
    EXPECT_EQ(ItemEntityCount("Nowhere"), 0);
}

TEST_F(MenuTest, EnteringAnItemPlaysTheMoveSoundOnceAndSteersTheWisp)
{
    ShowMain({"Play", "Quit"});
    Output.Clear();

    // MoveSounds is the running total since the menu opened, not the number for this step. A null
    // Focused means that the pointer is off the rows.
    struct Step
    {
        float Y;
        int MoveSounds;
        const char* Focused;
    };
    // Heights 10.5 and 9.2 are still inside Play's row and add no sound. Going out to 30 is silent
    // but ends the focus, so coming back to 10 makes the second sound. Quit at 6.1 makes the
    // third, and 6.9 is still Quit.
    const Step steps[] = {
        {10.0f, 1, "Play"}, {10.5f, 1, "Play"}, {9.2f, 1, "Play"}, {30.0f, 1, nullptr},
        {10.0f, 2, "Play"}, {6.1f, 3, "Quit"},  {6.9f, 3, "Quit"},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.Y);
        MoveTo(0.0f, step.Y);
        EXPECT_EQ(Count("event:/menu_move01"), step.MoveSounds);
        if (!step.Focused)
            continue;
        EXPECT_EQ(FollowerTarget(), Item("Main", step.Focused)->GetID());
        ExpectColor(TextColor(Item("Main", step.Focused)), Gold);
    }
    // The last steps gave the focus to Quit, so Play must be back in its plain colour.
    ExpectColor(TextColor(Item("Main", "Play")), White);
}

TEST_F(MenuTest, AClickSelectsTheFocusedItemThenPlaysTheSelectSound)
{
    ShowMain({"Play", "Quit"});

    // The pointer starts at pixel (640, 60), which is world (0, -30), far below both rows.
    Click();
    MoveTo(0.0f, 30.0f);
    Click();
    MoveTo(0.0f, 6.1f);
    // Clears away the move sound of entering Quit, leaving only what the click itself causes.
    Output.Clear();
    // Button 3 selects just as the default button 1 does.
    Click(3);

    EXPECT_EQ(SelectionsAndSounds(), (std::vector<std::string>{"Selected Quit", "event:/menu_select01"}));
}

TEST_F(MenuTest, AClickOverAnItemSelectsItThoughThePointerHasNotMovedSinceTheMenuOpened)
{
    // Placed before the menu opens and without a motion event, so the menu has no focused item
    // when the click arrives. The press itself must find the item, which is why the move sound
    // comes ahead of the selection.
    RestAt(0.0f, 10.0f);
    ShowMain({"Play", "Quit"});
    Output.Clear();

    Click();

    EXPECT_EQ(SelectionsAndSounds(),
              (std::vector<std::string>{"event:/menu_move01", "Selected Play", "event:/menu_select01"}));
    EXPECT_EQ(FollowerTarget(), Item("Main", "Play")->GetID());
}

TEST_F(MenuTest, AnItemThatSwitchesMenusDoesNotFireTheItemThatTakesItsPlace)
{
    Menu& main = AddMenu("Main", 10.0f);
    main.AddItem(std::make_unique<VantorEngine::MenuItems::ActivateAndDeactivate>("Options", "OptionsMenu", "Main"));
    main.Activate();
    // Uses the same position as Main, so Back will appear exactly under the pointer once the menus
    // switch. It is left inactive for the item in Main to activate.
    Menu& options = AddMenu("OptionsMenu", 10.0f);
    options.AddItem(std::make_unique<Recorder>("Back"));

    MoveTo(0.0f, 10.0f);
    Output.Clear();
    // During this one press Main goes away and OptionsMenu starts to listen. If the same press
    // also reached the new menu, Back would be selected at once and a second select sound would
    // follow.
    Click();

    EXPECT_FALSE(main.IsActive());
    EXPECT_TRUE(options.IsActive());
    EXPECT_EQ(ItemEntityCount("Main"), 0);
    EXPECT_EQ(Count("Selected Back"), 0);
    EXPECT_EQ(Count("event:/menu_select01"), 1);
    Click();
    EXPECT_EQ(Count("Selected Back"), 1) << "the next click, on the item now under the pointer";
}

TEST_F(MenuTest, AMisspeltMenuNameLeavesTheClickWithItsFailureAndNoSound)
{
    Menu& main = AddMenu("Main", 10.0f);
    // "OptionMenu" lacks the s of the real name, and no entity is called that.
    main.AddItem(std::make_unique<VantorEngine::MenuItems::ActivateAndDeactivate>("Options", "OptionMenu", "Main"));
    main.Activate();
    MoveTo(0.0f, 10.0f);
    Output.Clear();

    EXPECT_THROW(Click(), VantorEngine::EntityNotFoundException);
    // The sound follows a selection that returns, so a throwing one leaves it out. Main stays
    // active because the lookup fails before it is deactivated.
    EXPECT_EQ(Count("event:/menu_select01"), 0);
    EXPECT_TRUE(main.IsActive());
}

TEST_F(MenuTest, ActivatingTwiceLeavesOneSetOfItemsAndOnePairOfListeners)
{
    Menu& menu = ShowMain({"Play"});
    // A second call on an active menu must not add to the first. Doubled listeners would show
    // below as two move sounds or two selections for one pointer action.
    menu.Activate();
    EXPECT_EQ(ItemEntityCount("Main"), 1);

    Output.Clear();
    MoveTo(0.0f, 10.0f);
    Click();
    EXPECT_EQ(Count("event:/menu_move01"), 1);
    EXPECT_EQ(Count("Selected Play"), 1);

    menu.Deactivate();
    EXPECT_EQ(ItemEntityCount("Main"), 0);
    Output.Clear();
    // Same motion and click as before: with the listeners gone, neither may leave a trace.
    MoveTo(0.0f, 10.0f);
    Click();
    EXPECT_TRUE(SelectionsAndSounds().empty());
}

TEST_F(MenuTest, AGreyAcceptKeepsTheFocusWhereItWasUntilAnOptionIsPending)
{
    Menu& menu = ShowOptions();

    MoveTo(0.0f, 10.0f);
    // The pointer is now on Accept, but a grey Accept takes no focus. Volume keeps it, so the
    // click below selects Volume although the pointer is a row lower.
    MoveTo(0.0f, 6.1f);
    ExpectColor(TextColor(Item("OptionsMenu", "Accept")), Grey);
    Click();
    EXPECT_EQ(Count("Selected Volume: 100"), 1);
    EXPECT_EQ(Count("Selected Accept"), 0);

    menu.GetItems().front()->Changed = true;
    // The pointer has not changed place, but a new motion is needed for the menu to look again and
    // give Accept the focus.
    MoveTo(0.0f, 6.1f);
    ExpectColor(TextColor(Item("OptionsMenu", "Accept")), Gold);
    Click();
    EXPECT_EQ(Count("Selected Accept"), 1);
}

TEST_F(MenuTest, EachFrameShowsTheItemsTextsWithTheFocusColourOverTheGrey)
{
    Menu& menu = ShowOptions();
    // Changes only the item. The entity on screen takes over the text when the next frame runs,
    // and is still found under its old name.
    menu.GetItems().front()->Text = "Volume: 10";
    Scene.Run(1);
    EXPECT_EQ(Item("OptionsMenu", "Volume: 100")->GetComponent<SpriteText>()->Text, "Volume: 10");
    ExpectColor(TextColor(Item("OptionsMenu", "Accept")), Grey);

    // Accept was clicked: nothing pends any more, yet it keeps the focus.
    menu.GetItems().front()->Changed = true;
    MoveTo(0.0f, 6.1f);
    // With nothing pending Accept would turn grey, but the focus colour has precedence while it
    // holds the focus.
    menu.GetItems().front()->Changed = false;
    Scene.Run(1);
    ExpectColor(TextColor(Item("OptionsMenu", "Accept")), Gold);
}

TEST_F(MenuTest, DeactivationDeletesItemsOfTheSameTextAlike)
{
    // Both entities are named "Menu Main item Same", so deleting by a lookup of the name could not
    // tell one from the other.
    Menu& menu = ShowMain({"Same", "Same"});
    EXPECT_EQ(ItemEntityCount("Main"), 2);
    menu.Deactivate();
    EXPECT_EQ(ItemEntityCount("Main"), 0);
    EXPECT_FALSE(menu.IsActive());
}

TEST_F(MenuTest, RowsSpanTheScreenAndTheirScaleUpAndDown)
{
    Menu& menu = ShowMain({"Play"});
    Entity* play = Item("Main", "Play");

    // The row reaches at least 0.9 but less than 1 unit above and below y 10. Sideways 999 is
    // still a hit and 1000 is not, far beyond the visible screen.
    EXPECT_EQ(menu.GetItemAtPoint(Point(999.0f, 10.9f), false), play);
    EXPECT_EQ(menu.GetItemAtPoint(Point(-999.0f, 9.1f), false), play);
    EXPECT_EQ(menu.GetItemAtPoint(Point(0.0f, 11.0f), false), nullptr);
    EXPECT_EQ(menu.GetItemAtPoint(Point(1000.0f, 10.0f), false), nullptr);
    try
    {
        // With true as the second argument a miss throws instead of giving nullptr.
        menu.GetItemAtPoint(Point(0.0f, 30.0f), true);
        ADD_FAILURE() << "no item is there";
    }
    catch (const VantorEngine::EntityNotFoundException& failure)
    {
        EXPECT_EQ(failure.GetInfo(), "No entity found at point (0,30).");
    }
}

TEST_F(MenuTest, AMenuReadActiveFromALevelShowsItsItemsAtOnce)
{
    // "Main" has Active set and must show its items without a call to Activate. "Options" leaves
    // the key out, so it stays hidden.
    ReadScreen(R"({"State": {"Name": "Title", "Entities": [
        {"Entity": {"ID": 5, "Name": "Main", "Components": [
            {"Type": 1, "Transform": {"Position": {"X": 0, "Y": 10}, "ScaleX": 1, "ScaleY": 1}},
            {"Type": 16384, "Menu": {"Active": true, "Spacing": {"X": 0, "Y": -2}, "UnfocusedScale": 1,
                "FocusedScale": 1, "Font": "Liberation_Serif.fnt", "Items": [
                {"Type": 1, "Image": "play.png", "LoadLevel": {"Text": "Play", "StateName": "Moor"}},
                {"Type": 15},
                {"Type": 3, "Quit": {"Text": "Quit"}}]}}]}},
        {"Entity": {"ID": 6, "Name": "Options", "Components": [
            {"Type": 1, "Transform": {}},
            {"Type": 16384, "Menu": {"Items": [{"Type": 3, "Quit": {"Text": "Leave"}}]}}]}}]}})");

    ASSERT_NE(Item("Main", "Quit"), nullptr);
    // One step of -2 below the start at 10. The entry of type 15 takes up no row, or Quit would be
    // at 6.
    EXPECT_FLOAT_EQ(Item("Main", "Quit")->GetComponent<VantorEngine::Components::Transform>()->Position.y, 8.0f);
    EXPECT_TRUE(Scene.GetEntityByName("Main", true)->GetComponent<Menu>()->IsActive());
    EXPECT_EQ(Item("Options", "Leave"), nullptr);
    // An inactive menu still holds the items it read; only their entities are missing.
    EXPECT_EQ(Scene.GetEntityByName("Options", true)->GetComponent<Menu>()->GetItems().size(), 1u);
}

// A glade level with the camera of the menu screens and the menu "Main" at
// (0, 10), read active with one item.
class MenuInALevel : public Testing::LevelFixture<Testing::WindowFixture>
{
protected:
    // Registered before a test calls Play, so that the menu in the level can build its items while
    // it is read.
    MenuInALevel() { Menu::RegisterItemFactory(&VantorEngine::MenuItems::CreateEmptyItem); }
    ~MenuInALevel() override { Menu::RegisterItemFactory(nullptr); }

    static std::string Glade(const std::string& item)
    {
        // The item's JSON is pasted in unquoted as the only element of "Items", so it must be one
        // complete object.
        return R"({"State": {"Name": "Glade", "Entities": [
            {"Entity": {"ID": 1, "Name": "Camera", "Components": [
                {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}},
                {"Type": 16, "Camera": {"Size": 72}}]}},
            {"Entity": {"ID": 2, "Name": "Main", "Components": [
                {"Type": 1, "Transform": {"Position": {"X": 0, "Y": 10}, "ScaleX": 1, "ScaleY": 1}},
                {"Type": 16384, "Menu": {"Active": true, "UnfocusedScale": 1, "FocusedScale": 1,
                    "Font": "Liberation_Serif.fnt", "Items": [)" +
               item + R"(]}}]}}],
            "LevelComponents": [{"Type": 256, "Renderer": {"CurrentCamera": 1}}]}})";
    }
};

TEST_F(MenuInALevel, AnItemNamingWhatTheLevelLacksEndsTheGameNamingTheFileAndTheMenu)
{
    struct Case
    {
        const char* Item;
        // A std::string rather than a char pointer, because it is appended to a string literal
        // below.
        std::string Failure;
    };
    // The first and third name entities that do not exist. In the second, Camera does exist but
    // has no Menu component, so the search fails one stage later and with another message.
    const Case cases[] = {
        {R"({"Type": 4, "ActivateOther": {"Text": "Go", "OtherMenu": "NoSuchMenu"}})", "Entity NoSuchMenu not found."},
        {R"({"Type": 4, "ActivateOther": {"Text": "Go", "OtherMenu": "Camera"}})", "Error finding component."},
        {R"({"Type": 7, "ActivateAndDeactivateAndMakeVisible": {"Text": "Go", "ToActivate": "Main",
            "ToDeactivate": "Main", "ToMakeVisible": "NoSuchPicture"}})",
         "Entity NoSuchPicture not found."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Failure);
        try
        {
            // The item's row, (0, 10), is pixel (640, 460).
            Play(Glade(c.Item), {nullptr, [](Testing::SteppedLevel&) {
                                     Move(640, 460);
                                     Press(LeftButton, Point(640.0f, 460.0f));
                                 }});
            ADD_FAILURE() << "the game went on";
        }
        catch (const VantorEngine::Exception& failure)
        {
            // The original message is kept at the end, with the level file and the menu put in
            // front of it.
            EXPECT_EQ(failure.GetInfo(), "Level.json: menu Main: " + c.Failure);
        }
    }
}
}
