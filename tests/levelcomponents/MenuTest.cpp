/*
 * Covers the level component that turns the Escape key into a request to pause. Key events go in
 * through the engine's event dispatcher, and the outcome is read back as the action held by the
 * game state manager, so an action left by one row would show in the next unless it is reset. The
 * other tests cover the serialized form, building the component from a level file, and the lines
 * printed on update.
 */
#include "engine/levelcomponents/Menu.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "engine/core/KeyboardEvent.h"
#include "engine/core/Level.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "tests/support/EngineFixture.h"

namespace
{
using namespace VantorEngine;

class EmptyState : public State
{
public:
    EmptyState() : State("Empty") {}
    void Load() override {}
    void Initialize() override {}
    void Update() override {}
    void Deinitialize() override {}
    void Unload() override {}
};

using MenuTest = Testing::EngineFixture;

TEST_F(MenuTest, EscapeAloneAsksForThePauseScreen)
{
    EmptyState owner;
    struct Case
    {
        int Key;
        Modules::StateAction Expected;
    };
    const Case cases[] = {{27, Modules::Pause}, {'p', Modules::Continue}, {13, Modules::Continue}};
    for (const Case& c : cases)
    {
        LevelComponents::Menu menu(owner, 0.2);
        // Puts Continue back, since the Pause set by the Escape row would otherwise still stand
        // when 'p' is dispatched.
        Engine->GetGameStateManager().SetAction(Modules::Continue);
        const KeyboardEvent key("KeyDown", c.Key, 1);
        Engine->GetEventDispatcher().Dispatch(&key, nullptr);
        EXPECT_EQ(Engine->GetGameStateManager().GetAction(), c.Expected) << c.Key;
    }
}

TEST_F(MenuTest, GoneMenuNoLongerListens)
{
    EmptyState owner;
    {
        // The block ends the menu's life before the key is sent, so a Continue afterwards shows
        // that its destruction ended the listening. No action is set here: the test relies on the
        // fixture starting at Continue.
        LevelComponents::Menu menu(owner, 0.2);
    }
    const KeyboardEvent escape("KeyDown", 27, 1);
    Engine->GetEventDispatcher().Dispatch(&escape, nullptr);
    EXPECT_EQ(Engine->GetGameStateManager().GetAction(), Modules::Continue);
}

TEST_F(MenuTest, WritesItsTypeTwice)
{
    EmptyState owner;
    LevelComponents::Menu menu(owner, 0.2);
    Serializer element;
    menu.Serialize(element);
    // Both start at 0, so a value missing from the element or from its "Menu" child can't pass for
    // 16384.
    std::uint64_t outer = 0;
    std::uint64_t inner = 0;
    element.ReadULongLong("Type", outer);
    element.GetChild("Menu").ReadULongLong("Type", inner);
    EXPECT_EQ(outer, 16384u);
    EXPECT_EQ(inner, 16384u);
    EXPECT_EQ(menu.GetType(), 16384u);
}

TEST_F(MenuTest, OnlyALevelThatListsTheTriggerPausesOnEscape)
{
    struct Case
    {
        const char* LevelComponents;
        Modules::StateAction Expected;
        std::size_t Count;
    };
    // Two entries of type 16384 leave a count of 1, so a repeated type adds no second component.
    // The nested "Menu" object may be absent. Type 4 counts as a component but leaves Escape
    // without effect.
    const Case cases[] = {
        {R"([{"Type": 16384, "Menu": {"Type": 16384}}])", Modules::Pause, 1},
        {R"([{"Type": 16384}, {"Type": 16384}])", Modules::Pause, 1},
        {R"([{"Type": 4, "Physics": {}}])", Modules::Continue, 1},
        {"[]", Modules::Continue, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.LevelComponents);
        Folder.WriteFile("Moor.json", std::string(R"({"State": {"Name": "Moor", "LevelComponents": )") +
                                          c.LevelComponents + "}}");
        Level level("Moor.json");
        level.Initialize();
        EXPECT_EQ(level.GetLevelComponents().size(), c.Count);
        Engine->GetGameStateManager().SetAction(Modules::Continue);
        const KeyboardEvent escape("KeyDown", 27, 1);
        Engine->GetEventDispatcher().Dispatch(&escape, nullptr);
        EXPECT_EQ(Engine->GetGameStateManager().GetAction(), c.Expected);
        level.Deinitialize();
    }
}

TEST_F(MenuTest, SaysSoEveryLevelFrame)
{
    Folder.WriteFile("Moor.json", R"({"State": {"Name": "Moor", "LevelComponents": [{"Type": 16384}]}})");
    Level level("Moor.json");
    level.Initialize();
    // Drops what loading and initializing printed, so the six lines compared come from the two
    // updates.
    Output.Clear();
    level.Update();
    level.Update();
    EXPECT_EQ(Output.Lines(), (std::vector<std::string>{"Level Update", "Updating level component", "Menu Update",
                                                        "Level Update", "Updating level component", "Menu Update"}));
    level.Deinitialize();
}
}
