/*
 * Plays small JSON levels frame by frame and checks how a carrier picks up one object by touch,
 * takes on the mass, jump speed and follower look of its category, and throws it again from a
 * blueprint. Moor and Item build the level text; InventoryTest moves items onto the carrier, steps
 * frames and filters the captured output. Order matters: a pick-up happens in the collision pass,
 * after the inventory's update, so its effects show one frame later. The throw key acts at once,
 * but the carrier's mass and jump speed again wait for the next frame. The final test needs no
 * level and covers loading and storing.
 */
#include "engine/components/UsefulObjectInventory.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/CharacterController.h"
#include "engine/components/Light.h"
#include "engine/components/Model.h"
#include "engine/components/ParticleEmitter.h"
#include "engine/components/Physics.h"
#include "engine/components/Transform.h"
#include "engine/core/Serializer.h"
#include "tests/support/LevelFixture.h"
#include "tests/support/JsonText.h"

using VantorEngine::Entity;
using VantorEngine::Components::CharacterController;
using VantorEngine::Components::Light;
using VantorEngine::Components::Model;
using VantorEngine::Components::ParticleEmitter;
using VantorEngine::Components::Physics;
using VantorEngine::Components::Transform;
using VantorEngine::Components::UsefulObjectInventory;

namespace
{
// 'f' is 102, the number Moor writes as the inventory's "ThrowKey"; the two must change together.
constexpr int ThrowKey = 'f';

// An item lying at x: a 1 by 1 trigger with a useful object of that category.
std::string Item(int id, const std::string& name, float x, int category)
{
    // The collision box leaves out "ResolveCollisions", so the carrier can overlap the item
    // instead of being stopped by it.
    return R"({"Entity": {"ID": )" + std::to_string(id) + R"(, "Name": ")" + name + R"(", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": )" + std::to_string(x) + R"(, "Y": 0}, "ScaleX": 1, "ScaleY": 1}},
        {"Type": 4, "Physics": {"Mass": 1}},
        {"Type": 8, "Collision": {"Width": 1, "Height": 1}},
        {"Type": 4294967296, "UsefulObject": {"Category": )" + std::to_string(category) + R"(}}]}})";
}

// The fox: a 1 by 2 box at the origin, facing as told, carrying nothing; its
// follower the wisp, with a particle emitter and a light; a wall to its
// right; a balloon, a fire jar, an item of no known kind and one of category
// 0 lying beyond the wall. No gravity. The fox's controller jumps with the
// given key; more components may follow its inventory.
std::string Moor(bool facingLeft, int jumpKey = 32, const std::string& more = "")
{
    // The starting mass 3 and jump speed 4 match neither the normal nor the balloon values, so a
    // test that reads 1 and 6 knows the inventory wrote them. The follower starts with emitter and
    // light on, which makes switching them off visible. The wall covers x 3 to 4, and the items
    // behind it stand 2 apart with boxes 1 wide, so none is touched until a test moves it. Facing
    // left is expressed through the model's "FlipY".
    return R"({"State": {"Name": "Moor", "Entities": [
    {"Entity": {"ID": 1, "Name": "Player", "Components": [
        {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}},
        {"Type": 4, "Physics": {"Mass": 3}},
        {"Type": 8, "Collision": {"Width": 1, "Height": 2, "ResolveCollisions": true}},
        {"Type": 2, "CharacterController": {"JumpSpeed": 4, "JumpKey": )" + std::to_string(jumpKey) + R"(}},
        {"Type": 64, "Model": {"Mesh": "fox.json", "FlipY": )" + std::string(facingLeft ? "true" : "false") + R"(}},
        {"Type": 8589934592, "UsefulObjectInventory": {"FollowName": "Wisp", "ThrowKey": 102,
            "ThrowVector": {"X": 20, "Y": 5}, "BalloonMass": 0.5, "NormalMass": 1,
            "BalloonJumpSpeed": 9, "NormalJumpSpeed": 6}})" + more + R"(]}},
    {"Entity": {"ID": 2, "Name": "Wisp", "Components": [
        {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}},
        {"Type": 64, "Model": {"Mesh": "wisp.json"}},
        {"Type": 2097152, "ParticleSystem": {}},
        {"Type": 4194304, "ParticleEmitter": {"Active": true}},
        {"Type": 512, "Light": {"Active": true, "Radius": 3}}]}},
    {"Entity": {"ID": 3, "Name": "Wall", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": 3.5, "Y": 0}, "ScaleX": 1, "ScaleY": 1}},
        {"Type": 8, "Collision": {"Width": 1, "Height": 10, "ResolveCollisions": true}}]}},
    )" + Item(4, "Balloon", 5, 1) + ",\n" + Item(5, "Jar", 7, 2) + ",\n" + Item(6, "Pebble", 9, 7) + ",\n" +
           Item(7, "Nothing", 11, 0) + R"(],
    "LevelComponents": [{"Type": 8, "Collision": {}},
        {"Type": 4294967296, "UsefulObject": {"BalloonArchetypeName": "balloon.json",
        "DistractionArchetypeName": "jar.json", "BalloonMesh": "balloon_mesh.json",
        "DistractionMesh": "jar_mesh.json"}}]}})";
}

// A thrown balloon: a trigger 0.5 wide scaled by 2 and 1 high.
const char* const BalloonBlueprint = R"({"Entity": {"Name": "balloon", "Components": [
    {"Type": 1, "Transform": {"ScaleX": 2, "ScaleY": 1}},
    {"Type": 4, "Physics": {"Mass": 0.2}},
    {"Type": 8, "Collision": {"Width": 0.5, "Height": 1}},
    {"Type": 4294967296, "UsefulObject": {"Category": 1}}]}})";

// Each test passes its body to Play as a lambda, and the helpers look up components by entity name
// in the level being played. ThrowTest builds on the same fixture.
class InventoryTest : public Testing::LevelFixture<>
{
protected:
    // The jar's blueprint is deliberately not written here: the first case of the broken blueprint
    // test depends on "jar.json" being absent.
    InventoryTest() { Folder.WriteFile("blueprints/balloon.json", BalloonBlueprint); }

    UsefulObjectInventory& Inventory() { return ComponentOf<UsefulObjectInventory>("Player"); }

    // Brings the item to the carrier and runs the frame in whose collision
    // pass the carrier touches it.
    void Touch(const std::string& item)
    {
        // The item goes to wherever the carrier is now, so this also works after the carrier has
        // moved. Clearing comes before the frame, so that the output afterwards belongs to this
        // touch alone.
        ComponentOf<Transform>(item).Position = ComponentOf<Transform>("Player").Position;
        Output.Clear();
        Frame();
    }

    // The lines printed since the last clear that tell of pick-ups and of
    // sounds started.
    std::vector<std::string> Told() const
    {
        std::vector<std::string> told;
        for (const std::string& line : Output.Lines())
        {
            // rfind with position 0 is a prefix test. A pick-up prints "Picked up " without ending
            // the line and the sound's name completes it, so the pair counts as one entry, "Picked
            // up event:/...", and not as two.
            if (line.rfind("Picked up ", 0) == 0 || line.rfind("event:/", 0) == 0)
                told.push_back(line);
        }
        return told;
    }

    // How often "Picked up " was printed since the last clear.
    int PickUps() const
    {
        // Counts in the raw text rather than by line, because silent pick-ups do not end their
        // line: "Picked up Picked up " is one line but two pick-ups.
        const std::string text = Output.Text();
        int count = 0;
        for (std::size_t at = text.find("Picked up "); at != std::string::npos; at = text.find("Picked up ", at + 1))
            ++count;
        return count;
    }

    std::size_t EntityCount() { return Current().GetEntities().size(); }
};
}

TEST_F(InventoryTest, TouchingABalloonPicksItUpAndMakesTheCarrierLighter)
{
    Play(Moor(false), [this] {
        Frame();
        Touch("Balloon");
        EXPECT_EQ(Told(), std::vector<std::string>{"Picked up event:/item_balloon_pickup01"});
        EXPECT_EQ(Inventory().Category, 1);
        EXPECT_EQ(Current().GetEntityByName("Balloon", false), nullptr);
        // The inventory's own update came before the pass in that frame.
        EXPECT_EQ(ComponentOf<Physics>("Player").Mass, 1.0f);
        EXPECT_EQ(ComponentOf<CharacterController>("Player").JumpSpeed, 6.0f);

        // This frame's inventory update is the first to see category 1, so the balloon's values
        // and the follower's new look arrive now.
        Frame();
        EXPECT_EQ(ComponentOf<Physics>("Player").Mass, 0.5f);
        EXPECT_EQ(ComponentOf<CharacterController>("Player").JumpSpeed, 9.0f);
        EXPECT_EQ(ComponentOf<Model>("Wisp").Mesh, "balloon_mesh.json");
        EXPECT_FALSE(ComponentOf<ParticleEmitter>("Wisp").Active);
        EXPECT_FALSE(ComponentOf<Light>("Wisp").Active);
    });
}

TEST_F(InventoryTest, FireJarLightsTheFollower)
{
    Play(Moor(false), [this] {
        Frame();
        // Both are switched off first, since the level starts with them on and the checks below
        // would otherwise pass without the jar doing anything.
        ComponentOf<ParticleEmitter>("Wisp").Active = false;
        ComponentOf<Light>("Wisp").Active = false;
        Touch("Jar");
        EXPECT_EQ(Told(), std::vector<std::string>{"Picked up event:/item_jar_pickup01"});

        Frame();
        EXPECT_EQ(ComponentOf<Physics>("Player").Mass, 1.0f);
        EXPECT_EQ(ComponentOf<CharacterController>("Player").JumpSpeed, 6.0f);
        EXPECT_EQ(ComponentOf<Model>("Wisp").Mesh, "jar_mesh.json");
        EXPECT_TRUE(ComponentOf<ParticleEmitter>("Wisp").Active);
        EXPECT_TRUE(ComponentOf<Light>("Wisp").Active);
    });
}

TEST_F(InventoryTest, ASecondItemStaysWhereItIs)
{
    Play(Moor(false), [this] {
        Touch("Jar");
        Touch("Balloon");
        // One more frame gives a late deletion of the balloon the chance to show before the
        // checks.
        Frame();
        EXPECT_EQ(Inventory().Category, 2);
        EXPECT_NE(Current().GetEntityByName("Balloon", false), nullptr);
        EXPECT_EQ(Current().GetEntityByName("Jar", false), nullptr);
    });
}

TEST_F(InventoryTest, AnItemOfNoKnownKindIsCarriedSilentlyAndCannotBeThrown)
{
    Play(Moor(false), [this] {
        Touch("Pebble");
        // No sound completes the line: the next one printed does.
        EXPECT_EQ(PickUps(), 1);
        EXPECT_EQ(Told().size(), 1u);
        Frame();
        EXPECT_EQ(Inventory().Category, 7);
        EXPECT_EQ(ComponentOf<Physics>("Player").Mass, 1.0f);
        // An unknown category empties the follower's mesh rather than leaving "wisp.json" in
        // place.
        EXPECT_EQ(ComponentOf<Model>("Wisp").Mesh, "");

        // The count alone would not be enough: a throw followed by picking up the balloon adds one
        // entity and removes one. The category staying 7 excludes that.
        const std::size_t entities = EntityCount();
        PressKey(ThrowKey);
        Touch("Balloon");
        EXPECT_EQ(Inventory().Category, 7);
        EXPECT_EQ(EntityCount(), entities);
    });
}

TEST_F(InventoryTest, TheThrowKeyWithNothingCarriedIsSilent)
{
    Play(Moor(false), [this] {
        const std::size_t entities = EntityCount();
        Output.Clear();
        PressKey(ThrowKey);
        EXPECT_EQ(Output.Text(), "");
        EXPECT_EQ(EntityCount(), entities);
    });
}

// One facing direction with the position and velocity expected of the thrown object right after
// the key press.
struct ThrowCase
{
    bool FacingLeft;
    VantorEngine::Point Position;
    VantorEngine::Vector Velocity;
};

class ThrowTest : public InventoryTest, public ::testing::WithParamInterface<ThrowCase>
{
};

TEST_P(ThrowTest, ThrownObjectStartsClearOfTheCarrierOnTheSideItFaces)
{
    const ThrowCase& c = GetParam();
    Play(Moor(c.FacingLeft), [&] {
        Touch("Balloon");
        // Lets the balloon's mass and jump speed reach the carrier, so that the checks after the
        // throw can tell old values from restored ones.
        Frame();
        Output.Clear();

        PressKey(ThrowKey);

        // A newly thrown entity is appended to the level's list, so it is the last one. Its name
        // ends in its own ID, which keeps names of repeated throws apart.
        Entity* thrown = Current().GetEntities().back();
        EXPECT_EQ(thrown->GetName(), "Balloon" + std::to_string(thrown->GetID()));
        const Transform& transform = *thrown->GetComponent<Transform>();
        // Facing right, the centre at x 1.5 puts the balloon's near edge at 1.0, half a unit clear
        // of the carrier's edge at 0.5. Its bottom at 1.5 is likewise half a unit above the
        // carrier's top at 1. Without that gap the carrier could touch it and pick it up again at
        // once.
        EXPECT_FLOAT_EQ(transform.Position.x, c.Position.x);
        EXPECT_FLOAT_EQ(transform.Position.y, c.Position.y);
        const Physics& physics = *thrown->GetComponent<Physics>();
        // Facing left mirrors the x part of the throw vector, 20 to -20, while the y part stays 5.
        EXPECT_EQ(physics.Velocity.x, c.Velocity.x);
        EXPECT_EQ(physics.Velocity.y, c.Velocity.y);
        EXPECT_EQ(Told(), std::vector<std::string>{"event:/character_fox_throw_item01"});
        // The category is cleared within the key press, whereas mass and jump speed below keep the
        // balloon's values until the next update.
        EXPECT_EQ(Inventory().Category, 0);

        EXPECT_EQ(ComponentOf<Physics>("Player").Mass, 0.5f);
        EXPECT_EQ(ComponentOf<CharacterController>("Player").JumpSpeed, 9.0f);
        Frame();
        EXPECT_EQ(ComponentOf<Physics>("Player").Mass, 1.0f);
        EXPECT_EQ(ComponentOf<CharacterController>("Player").JumpSpeed, 6.0f);
    });
}

// The carrier's box reaches from -0.5 to 0.5 and up to 1; the balloon's box
// is 1 by 1.
INSTANTIATE_TEST_SUITE_P(BothSides, ThrowTest,
                         ::testing::Values(ThrowCase{false, {1.5f, 2.0f}, {20.0f, 5.0f}},
                                           ThrowCase{true, {-1.5f, 2.0f}, {-20.0f, 5.0f}}));

TEST_F(InventoryTest, AThrownObjectStopsSlidingAtTheWallAndIsPickedUpAgain)
{
    Play(Moor(false), [this] {
        Touch("Balloon");
        PressKey(ThrowKey);
        // The name is kept instead of the pointer because the entity is deleted when it is picked
        // up again below.
        const std::string thrown = Current().GetEntities().back()->GetName();
        // Thrown at 20 per second from x 1.5, its box meets the wall at x 3.
        Frames(6);
        const Physics& body = ComponentOf<Physics>(thrown);
        // The wall takes away the velocity into it and leaves the part along it; with no gravity,
        // y stays exactly 5.
        EXPECT_EQ(body.Velocity.x, 0.0f);
        EXPECT_EQ(body.Velocity.y, 5.0f);
        // Half the balloon's width is 0.5, so a centre below 2.5 means its edge stopped short of
        // the wall's face at 3.
        EXPECT_LT(ComponentOf<Transform>(thrown).Position.x, 2.5f);

        Touch(thrown);
        EXPECT_EQ(Inventory().Category, 1);
        EXPECT_EQ(Current().GetEntityByName(thrown, false), nullptr);
    });
}

TEST_F(InventoryTest, TwoThrowsGiveTwoNames)
{
    Play(Moor(false), [this] {
        Touch("Balloon");
        PressKey(ThrowKey);
        const std::string first = Current().GetEntities().back()->GetName();
        // The first balloon has to be picked up again before a second throw is possible. It is
        // gone by then, so differing names also show that its ID was not reused.
        Touch(first);
        PressKey(ThrowKey);
        const std::string second = Current().GetEntities().back()->GetName();
        EXPECT_NE(first, second);
        EXPECT_EQ(second.rfind("Balloon", 0), 0u);
    });
}

// A null Blueprint means that no file is written for the case; Name labels the case in failure
// messages.
struct BrokenBlueprintCase
{
    const char* Blueprint;
    const char* Name;
    // Why the file is refused, when it is.
    const char* Reason;
};

TEST_F(InventoryTest, ABlueprintThatCannotMakeAFlyingObjectKeepsTheObjectCarried)
{
    // The order counts, because a file written for one case stays in the folder for the next, so
    // the missing one must come first. The truncated text is 27 characters long and ends at the
    // open bracket, hence the error at column 28. The last blueprint parses well but has no
    // collision box.
    const BrokenBlueprintCase cases[] = {
        {nullptr, "missing", nullptr},
        {R"({"Entity": {"Components": [)", "truncated",
         "blueprints/jar.json: Line 1, Column 28: Syntax error: value, object or array expected."},
        {R"({"Entity": {"Components": [{"Type": 1, "Transform": {"ScaleX": 1}}]}})", "without a box", nullptr},
    };
    for (const BrokenBlueprintCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        if (c.Blueprint)
            Folder.WriteFile("blueprints/jar.json", c.Blueprint);
        std::vector<std::string> lines;
        if (c.Reason)
            lines.push_back(c.Reason);
        // This line is expected in every case, after the parser's reason where there is one.
        lines.push_back("Nothing to throw from blueprint blueprints/jar.json");
        Play(Moor(false), [this, &lines] {
            Touch("Jar");
            const std::size_t entities = EntityCount();
            Output.Clear();
            PressKey(ThrowKey);
            EXPECT_EQ(Output.Lines(), lines);
            // An unchanged count shows that no half-made entity is left in the level, even for the
            // blueprint that could be read.
            EXPECT_EQ(EntityCount(), entities);
            EXPECT_EQ(Inventory().Category, 2);
        });
    }
}

TEST_F(InventoryTest, WithoutTheLevelComponentNothingIsThrownNorShown)
{
    std::string level = Moor(false);
    // Searching as far as "Balloon" skips the items' own "UsefulObject" elements and finds the
    // level component. The cut leaves a comma before the added bracket, so the level has to be
    // read by a parser that accepts a trailing comma.
    level = level.substr(0, level.find(R"({"Type": 4294967296, "UsefulObject": {"Balloon)")) + "]}}";
    Play(level, [this] {
        Touch("Jar");
        Frame();
        // With no level component to name a mesh, the follower keeps its own, unlike with an
        // unknown category, where it is emptied.
        EXPECT_EQ(ComponentOf<Model>("Wisp").Mesh, "wisp.json");
        Output.Clear();
        PressKey(ThrowKey);
        EXPECT_EQ(Output.Text(), "");
        EXPECT_EQ(Inventory().Category, 2);
    });
}

// The fox stands on a floor and walks into a trigger of category 0, which
// leaves the inventory empty: the floor hit and the rest of the move each
// overlap the trigger, so the fox picks it up, and marks it, twice in one
// frame.
TEST_F(InventoryTest, AnItemTouchedInSeveralIterationsOfOneFrameIsDeletedOnce)
{
    // The fox's feet are at 0.0005 - 1 = -0.9995 and the floor's top is at -1, so falling at 1 per
    // second it lands after 0.0005 seconds and spends the rest of the frame moving right. The item
    // covers x 0 to 1 and overlaps the fox's box, -0.5 to 0.5, from the start.
    const std::string level = R"({"State": {"Name": "Moor", "Entities": [
    {"Entity": {"ID": 1, "Name": "Player", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": 0, "Y": 0.0005}, "ScaleX": 1, "ScaleY": 1}},
        {"Type": 4, "Physics": {"Mass": 1, "Velocity": {"X": 2, "Y": -1}}},
        {"Type": 8, "Collision": {"Width": 1, "Height": 2, "ResolveCollisions": true}},
        {"Type": 64, "Model": {}},
        {"Type": 8589934592, "UsefulObjectInventory": {}}]}},
    {"Entity": {"ID": 2, "Name": "Floor", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": 0, "Y": -2}, "ScaleX": 1, "ScaleY": 1}},
        {"Type": 8, "Collision": {"Width": 20, "Height": 2, "ResolveCollisions": true}}]}},
    )" + Item(3, "Nothing", 0.5f, 0) + R"(],
    "LevelComponents": [{"Type": 8, "Collision": {}}]}})";
    Play(level, [this] {
        Output.Clear();
        Frame();
        EXPECT_EQ(PickUps(), 2) << Output.Text();
        EXPECT_EQ(Inventory().Category, 0);
        EXPECT_EQ(Current().GetEntityByName("Nothing", false), nullptr);
        // Fox and floor remain: marking the item twice removed one entity.
        EXPECT_EQ(EntityCount(), 2u);
    });
}

// Automatic play taps the controller's jump key inside the entity pass; that
// key is also the throw key, so the balloon is thrown from within the pass.
TEST_F(InventoryTest, AutomaticPlayPressingTheThrowKeyThrowsFromInsideTheEntityPass)
{
    // The toggle times of 100 keep the walking direction from changing during the test, while the
    // short jump time makes a tap fall due in the frame under test.
    const std::string autoplay = R"(, {"Type": 274877906944, "Autoplay": {"Active": true,
        "LeftToggleTime": 100, "RightToggleTime": 100, "JumpTime": 0.01}})";
    const std::string level = Moor(false, ThrowKey, autoplay);
    Play(level, [this] {
        Touch("Balloon");
        const std::size_t entities = EntityCount();
        Output.Clear();
        Frame();
        EXPECT_EQ(Told().front(), "event:/character_fox_throw_item01");
        EXPECT_EQ(Inventory().Category, 0);
        // The thrown balloon joins the entity list while the level is still going through it, and
        // must be added exactly once.
        EXPECT_EQ(EntityCount(), entities + 1);
        // Further taps find nothing carried, so the count must not grow again.
        Frame();
        EXPECT_EQ(EntityCount(), entities + 1);
    });
}

TEST(InventoryStorage, JumpSpeedsOfZeroBecomeFiftyAndEveryFieldIsStored)
{
    Testing::CapturedOutput output;
    Entity owner("", true);
    UsefulObjectInventory inventory(owner);
    VantorEngine::Serializer element = Testing::ParseJson(R"({"UsefulObjectInventory": {
        "Category": 258, "FollowName": "Wisp", "ThrowKey": 44, "ThrowVector": {"X": 3, "Y": 4},
        "NormalMass": 2, "NormalJumpSpeed": 0}})");

    inventory.Deserialize(element);

    // 258 does not fit the stored category and keeps its low eight bits: 258 - 256 = 2.
    EXPECT_EQ(inventory.Category, 2);
    // A missing mass stays 0, but a jump speed that is missing, like the balloon's, or given as 0,
    // like the normal one, becomes 50.
    EXPECT_EQ(inventory.BalloonMass, 0.0f);
    EXPECT_EQ(inventory.BalloonJumpSpeed, 50.0f);
    EXPECT_EQ(inventory.NormalJumpSpeed, 50.0f);
    VantorEngine::Serializer stored;
    inventory.Serialize(stored);
    // The comparison is on the exact text, so a new field or a changed number format breaks it.
    // The replaced speeds are written out as 50, not as the 0 that was read, and the type stands
    // both beside and inside the element.
    EXPECT_EQ(Testing::JsonText(stored), R"({
	"Type" : 8589934592,
	"UsefulObjectInventory" : 
	{
		"BalloonJumpSpeed" : 50.0,
		"BalloonMass" : 0.0,
		"Category" : 2,
		"FollowName" : "Wisp",
		"NormalJumpSpeed" : 50.0,
		"NormalMass" : 2.0,
		"ThrowKey" : 44,
		"ThrowVector" : 
		{
			"X" : 3.0,
			"Y" : 4.0
		},
		"Type" : 8589934592
	}
})");
}
