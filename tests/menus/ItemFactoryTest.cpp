/*
 * Turns stored JSON elements into menu items and back, both singly and as part of a whole Menu. A
 * numeric "Type" selects the item class through the factory registered with Menu, and the item
 * then reads its text and names from an object keyed by its class name. Writing is not the exact
 * reverse: some items store nothing, and some codes exist that the factory does not create. The
 * tests also pin down argument order and which ways of adding an item print a line.
 */
#include "game/menus/ItemFactory.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/components/Menu.h"
#include "engine/core/ArraySerializer.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "game/menus/ActivateAndDeactivate.h"
#include "game/menus/ActivateAndDeactivateAndMakeVisibleAndMakeInvisible.h"
#include "game/menus/LoadLevel.h"
#include "game/menus/RestartLevel.h"
#include "game/menus/Volume.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/JsonText.h"

using VantorEngine::MenuItem;
using VantorEngine::Serializer;
using VantorEngine::Components::Menu;

namespace
{
class ItemFactoryTest : public ::testing::Test
{
protected:
    ItemFactoryTest()
    {
        // Menu::CreateMenuItem and Menu::Deserialize depend on this registration, so it is made
        // before each test and withdrawn afterwards.
        Menu::RegisterItemFactory(&VantorEngine::MenuItems::CreateEmptyItem);
    }

    ~ItemFactoryTest() override
    {
        Menu::RegisterItemFactory(nullptr);
    }

    // Parses the text and passes it through Menu rather than calling the factory directly, so that
    // creating the item and filling it are tested together. The result is null when no item is
    // made.
    static std::unique_ptr<MenuItem> Read(const std::string& element)
    {
        Serializer stored = Testing::ParseJson(element);
        return Menu::CreateMenuItem(stored);
    }

    // Returns the item's stored form as text, ready to be compared with another JsonText result.
    static std::string Written(MenuItem& item)
    {
        Serializer element;
        item.Serialize(element);
        return Testing::JsonText(element);
    }

    Testing::CapturedOutput Output;
};

TEST_F(ItemFactoryTest, CodesOneToEightReadTheirItemWhateverTheImage)
{
    struct Case
    {
        const char* Element;
        // What the item writes back, its "Type" inside included.
        const char* Written;
    };
    // Names missing from the input are written back as empty strings: code 2 without a body still
    // gives "Text": "", and code 8 gives empty ToActivate and ToDeactivate. "Image" is accepted on
    // input but not written back.
    const Case cases[] = {
        {R"({"Type": 1, "Image": "play.png", "LoadLevel": {"Text": "Main Menu", "StateName": "MainMenu"}})",
         R"({"Type": 1, "LoadLevel": {"Text": "Main Menu", "StateName": "MainMenu", "Type": 1}})"},
        {R"({"Type": 2})", R"({"Type": 2, "NextLevel": {"Text": "", "Type": 2}})"},
        {R"({"Type": 3, "Quit": {"Text": "Quit"}})", R"({"Type": 3, "Quit": {"Text": "Quit", "Type": 3}})"},
        {R"({"Type": 4, "ActivateOther": {"Text": "More", "OtherMenu": "MoreMenu"}})",
         R"({"Type": 4, "ActivateOther": {"Text": "More", "OtherMenu": "MoreMenu", "Type": 4}})"},
        {R"({"Type": 5, "ActivateAndDeactivate": {"Text": "Options", "ToActivate": "OptionsMenu", "ToDeactivate": "Menu"}})",
         R"({"Type": 5, "ActivateAndDeactivate": {"Text": "Options", "ToActivate": "OptionsMenu",
             "ToDeactivate": "Menu", "Type": 5}})"},
        {R"({"Type": 6, "Image": "", "ResumeGame": {"Text": "Resume"}})",
         R"({"Type": 6, "ResumeGame": {"Text": "Resume", "Type": 6}})"},
        {R"({"Type": 7, "ActivateAndDeactivateAndMakeVisible": {"Text": "Controls", "ToActivate": "Back",
             "ToDeactivate": "Menu", "ToMakeVisible": "ControlsPicture"}})",
         R"({"Type": 7, "ActivateAndDeactivateAndMakeVisible": {"Text": "Controls", "ToActivate": "Back",
             "ToDeactivate": "Menu", "ToMakeVisible": "ControlsPicture", "Type": 7}})"},
        {R"({"Type": 8, "ActivateAndDeactivateAndMakeInvisible": {"Text": "Back", "ToMakeInvisible": "ControlsPicture"}})",
         R"({"Type": 8, "ActivateAndDeactivateAndMakeInvisible": {"Text": "Back", "ToActivate": "",
             "ToDeactivate": "", "ToMakeInvisible": "ControlsPicture", "Type": 8}})"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Element);
        std::unique_ptr<MenuItem> item = Read(c.Element);
        ASSERT_NE(item, nullptr);
        // These items act at once when selected; option items such as Volume wait for an Accept.
        EXPECT_FALSE(item->IsOption);
        // The expected text is parsed and printed again, so its line breaks and spacing do not
        // affect the comparison.
        EXPECT_EQ(Written(*item), Testing::JsonText(Testing::ParseJson(c.Written)));
    }
}

TEST_F(ItemFactoryTest, OtherCodesMakeNoItem)
{
    // Besides codes outside the range, this covers an element without a "Type" and a null element.
    // Both must give no item instead of failing.
    const char* const elements[] = {R"({"Type": 0})",  R"({"Type": 9})",  R"({"Type": 13})", R"({"Type": 14})",
                                    R"({"Type": 15})", R"({"Type": 99})", R"({})",           "null"};
    for (const char* element : elements)
        EXPECT_EQ(Read(element), nullptr) << element;
    // Unknown codes are passed over without a message.
    EXPECT_TRUE(Output.Lines().empty());
}

TEST_F(ItemFactoryTest, ConstructorsTakeTheMenuToOpenFirst)
{
    // Both names are plain strings, so exchanging them would still compile and would open the
    // wrong menu.
    const VantorEngine::MenuItems::ActivateAndDeactivate options("Options", "OptionsMenu", "Menu");
    EXPECT_EQ(options.ToActivate, "OptionsMenu");
    EXPECT_EQ(options.ToDeactivate, "Menu");
    EXPECT_EQ(options.Type, 5);
    const VantorEngine::MenuItems::ActivateAndDeactivateAndMakeVisibleAndMakeInvisible swap("Swap", "A", "B", "C", "D");
    EXPECT_EQ(swap.ToActivate, "A");
    EXPECT_EQ(swap.ToDeactivate, "B");
    EXPECT_EQ(swap.ToMakeVisible, "C");
    EXPECT_EQ(swap.ToMakeInvisible, "D");
    // Code 14 is among the codes that make no item above: this class can be built in code but not
    // read from a stored menu.
    EXPECT_EQ(swap.Type, 14);
}

TEST_F(ItemFactoryTest, ASavedMenuHoldsEmptyElementsForItemsThatStoreNothing)
{
    VantorEngine::Entity owner("Menu", true);
    Menu menu(owner, VantorEngine::Vector(0.0f, -3.0f), false, 1.0f, 1.5f, "Liberation_Serif.fnt", "MenuFollow",
              VantorEngine::Color(), VantorEngine::Color(), VantorEngine::Color());
    // Three kinds are mixed on purpose: LoadLevel stores itself, while RestartLevel and the option
    // item Volume do not.
    menu.AddItem(std::make_unique<VantorEngine::MenuItems::LoadLevel>("Play", "Moor"));
    menu.AddItem(std::make_unique<VantorEngine::MenuItems::RestartLevel>("Restart"));
    menu.AddItem(std::make_unique<VantorEngine::OptionMenuItems::Volume>("Volume: ", 10, 100));
    // The message shows the item's full text, which for Volume is the prefix followed by its
    // starting value, 100.
    EXPECT_EQ(Output.Lines(), (std::vector<std::string>{"Menu added an item: Play", "Menu added an item: Restart",
                                                        "Menu added an item: Volume: 100"}));
    Serializer stored;
    menu.Serialize(stored);

    // Items that store nothing still take their place in the array as null, so the array has three
    // elements. The colours given to the constructor are not part of the stored form.
    EXPECT_EQ(Testing::JsonText(stored), Testing::JsonText(Testing::ParseJson(R"({"Type": 16384, "Menu": {
        "Active": false, "FocusedScale": 1.5, "FollowName": "MenuFollow", "Font": "Liberation_Serif.fnt",
        "Items": [{"Type": 1, "LoadLevel": {"StateName": "Moor", "Text": "Play", "Type": 1}}, null, null],
        "Spacing": {"X": 0.0, "Y": -3.0}, "Type": 16384, "UnfocusedScale": 1.0}})")));

    // Scales, font and spacing start at values unlike the stored ones, so the checks below can
    // pass only if Deserialize has set them.
    Menu copy(owner, VantorEngine::Vector(), false, 0.0f, 0.0f, "", "", VantorEngine::Color(), VantorEngine::Color(),
              VantorEngine::Color());
    copy.Deserialize(stored);
    // The two null elements make no item, so three saved items come back as one, with LoadLevel at
    // the front.
    ASSERT_EQ(copy.GetItems().size(), 1u);
    EXPECT_EQ(copy.GetItems().front()->Text, "Play");
    EXPECT_EQ(copy.Font, "Liberation_Serif.fnt");
    EXPECT_EQ(copy.FocusedScale, 1.5f);
    EXPECT_FALSE(copy.IsActive());
}

TEST_F(ItemFactoryTest, TheShortcutAddsASwitchToAStateSilently)
{
    VantorEngine::Entity owner("Menu", true);
    Menu menu(owner, VantorEngine::Vector(), false, 1.0f, 1.0f, "", "", VantorEngine::Color(), VantorEngine::Color(),
              VantorEngine::Color());
    menu.AddItem("Play", "Moor");
    ASSERT_EQ(menu.GetItems().size(), 1u);
    // The menu holds its items by their base type; the cast proves that the two-string form of
    // AddItem made a LoadLevel.
    auto* play = dynamic_cast<VantorEngine::MenuItems::LoadLevel*>(menu.GetItems().front().get());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->Text, "Play");
    EXPECT_EQ(play->StateName, "Moor");
    // Adding a finished item prints "Menu added an item", but this form does not.
    EXPECT_TRUE(Output.Lines().empty());
}
}
