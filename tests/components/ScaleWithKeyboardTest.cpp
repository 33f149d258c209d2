#include "engine/components/ScaleWithKeyboard.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Collision.h"
#include "engine/components/SoundEmitter.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/KeyboardEvent.h"
#include "engine/core/Serializer.h"
#include "tests/components/SoundComponentFixture.h"
#include "tests/support/EmptyState.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/JsonText.h"
#include "tests/support/LevelFixture.h"

using VantorEngine::Entity;
using VantorEngine::Components::Collision;
using VantorEngine::Components::ScaleWithKeyboard;
using VantorEngine::Components::Transform;

namespace
{
constexpr int KeyE = 'e';
constexpr int KeyQ = 'q';

void Send(const std::string& name, int key)
{
    const VantorEngine::KeyboardEvent event(name, key, name == "KeyDown" ? 1 : 0);
    VantorEngine::GlobalEngine->GetEventDispatcher().Dispatch(&event, &VantorEngine::GlobalEngine->GetInput());
}

// A 1 by 3 stone read from a level, its scaling as the file gives it, and
// frames of 0.125 seconds, which add up exactly.
class ScaleTest : public Testing::EngineFixture
{
protected:
    ScaleTest() { Engine->GetFrameRateController().UseFixedFrameTime(0.125); }

    void Load(const std::string& scaling)
    {
        VantorEngine::Serializer level = Testing::ParseJson(R"({"State": {"Name": "Stage", "Entities": [
            {"Entity": {"ID": 4, "Name": "Stone", "Components": [
                {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 3}},
                {"Type": 4096, "ScaleWithKeyboard": )" + scaling + "}]}}]}}");
        Stage.Deserialize(level);
    }

    // Frames in which the stone's components update.
    void RunFrames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
        {
            Engine->GetFrameRateController().StartFrame();
            Engine->GetFrameRateController().EndFrame();
            Stage.GetEntityByID(4, true)->Update();
        }
    }

    ScaleWithKeyboard& Scaling() { return *Stage.GetEntityByID(4, true)->GetComponent<ScaleWithKeyboard>(true); }
    Transform& Stone() { return *Stage.GetEntityByID(4, true)->GetComponent<Transform>(true); }

    Testing::EmptyState Stage;
};
}

TEST_F(ScaleTest, HoldingTheKeyForOneOverTheSpeedReachesFullSizeWhateverTheTimeScale)
{
    Engine->GetFrameRateController().SetTimeScale(0.1);
    Load(R"({"Active": true, "ScaleSpeed": 2, "ScaleUpKey": 101, "ScaleDownKey": 113, "MaxXScale": 2,
        "MaxYScale": 2})");
    Send("KeyDown", KeyE);
    RunFrames(3);
    EXPECT_EQ(Stone().ScaleX, 1.75f);
    RunFrames(1);
    EXPECT_EQ(Scaling().Scale, 1.0f);
    EXPECT_EQ(Stone().ScaleX, 2.0f);
    EXPECT_EQ(Stone().ScaleY, 6.0f);
    RunFrames(2);
    EXPECT_EQ(Scaling().Scale, 1.0f) << "stops at 1";

    Send("KeyUp", KeyE);
    Send("KeyDown", KeyQ);
    RunFrames(5);
    EXPECT_EQ(Scaling().Scale, 0.0f) << "stops at 0";
    EXPECT_EQ(Stone().ScaleX, 1.0f);
}

TEST_F(ScaleTest, MaximaScaleEachAxisOnItsOwn)
{
    struct Case
    {
        std::string Scaling;
        float ScaleX;
        float ScaleY;
    };
    const std::vector<Case> cases = {
        {R"({"Active": true, "MaxXScale": 2, "MaxYScale": 1, "Scale": 1})", 2.0f, 3.0f},
        {R"({"Active": true, "MaxXScale": 3, "MaxYScale": 2, "Scale": 0.5})", 2.0f, 4.5f},
        // A missing maximum is 0: growing shrinks that axis to nothing.
        {R"({"Active": true, "MaxYScale": 1, "Scale": 1})", 0.0f, 3.0f},
        // Inactive, the file's Scale waits.
        {R"({"MaxXScale": 2, "MaxYScale": 2, "Scale": 1})", 1.0f, 3.0f},
    };
    for (const Case& c : cases)
    {
        Load(c.Scaling);
        RunFrames(1);
        EXPECT_EQ(Stone().ScaleX, c.ScaleX) << c.Scaling;
        EXPECT_EQ(Stone().ScaleY, c.ScaleY) << c.Scaling;
    }
}

TEST_F(ScaleTest, KeysHeldWhileInactiveScaleOnceSwitchedOn)
{
    Load(R"({"ScaleSpeed": 1, "ScaleUpKey": 101, "ScaleDownKey": 113, "MaxXScale": 2, "MaxYScale": 2})");
    Send("KeyDown", KeyE);
    RunFrames(2);
    EXPECT_EQ(Scaling().Scale, 0.0f);
    Scaling().Active = true;
    RunFrames(2);
    EXPECT_EQ(Scaling().Scale, 0.25f);
    Send("KeyDown", KeyQ);
    RunFrames(2);
    EXPECT_EQ(Scaling().Scale, 0.25f) << "both keys cancel";
}

TEST_F(ScaleTest, ALevelSavedWhileScaledRestoresTheSizeItHad)
{
    Load(R"({"ScaleSpeed": 2, "ScaleUpKey": 101, "ScaleDownKey": 113, "MaxXScale": 2, "MaxYScale": 2})");
    // Picked: switched on, not yet grown; saved as a checkpoint does.
    Scaling().Active = true;
    RunFrames(1);
    VantorEngine::Serializer beforeGrowing;
    Stage.Serialize(beforeGrowing);
    Send("KeyDown", KeyE);
    RunFrames(2);
    Send("KeyUp", KeyE);
    EXPECT_EQ(Stone().ScaleX, 1.5f);
    VantorEngine::Serializer grown;
    Stage.Serialize(grown);

    Stage.Restore(beforeGrowing);
    RunFrames(1);
    EXPECT_EQ(Stone().ScaleX, 1.0f) << "the size before the pick";

    Stage.Restore(grown);
    RunFrames(1);
    EXPECT_EQ(Scaling().BaseScaleX, 1.0f);
    EXPECT_EQ(Stone().ScaleX, 1.5f) << "not grown again on top";
    EXPECT_EQ(Stone().ScaleY, 4.5f);
}

TEST_F(ScaleTest, FactoryValuesAndTheSavedForm)
{
    Entity owner("", true);
    owner.AddComponent(std::make_unique<Transform>(owner, 0.0f, 0.0f, 2.0f, 0.5f));
    auto made = ScaleWithKeyboard::Create(owner);
    auto& scaling = static_cast<ScaleWithKeyboard&>(*made);
    EXPECT_FALSE(scaling.Active);
    EXPECT_EQ(scaling.ScaleUpKey, KeyE);
    EXPECT_EQ(scaling.ScaleDownKey, KeyQ);
    EXPECT_EQ(scaling.MaxXScale, 2.0f);
    EXPECT_EQ(scaling.MaxYScale, 2.0f);
    EXPECT_EQ(scaling.BaseScaleX, 2.0f);
    EXPECT_EQ(scaling.BaseScaleY, 0.5f);

    VantorEngine::Serializer element = Testing::ParseJson(R"({"Type": 4096})");
    auto read = Entity::CreateComponent(element, owner);
    auto& fromFile = static_cast<ScaleWithKeyboard&>(*read);
    EXPECT_EQ(fromFile.ScaleUpKey, 0);
    EXPECT_EQ(fromFile.MaxXScale, 0.0f);
    EXPECT_EQ(fromFile.BaseScaleX, 2.0f) << "the Transform's scale";

    scaling.ScaleSound = "grow";
    VantorEngine::Serializer saved;
    scaling.Serialize(saved);
    EXPECT_EQ(Testing::JsonText(saved), Testing::JsonText(Testing::ParseJson(R"({"Type": 4096,
        "ScaleWithKeyboard": {"Active": false, "BaseScaleX": 2.0, "BaseScaleY": 0.5, "MaxXScale": 2.0,
            "MaxYScale": 2.0, "Scale": 0.0, "ScaleDownKey": 113, "ScaleSound": "grow", "ScaleSpeed": 0.0,
            "ScaleUpKey": 101, "Type": 4096}})")));
}

namespace
{
class ScaleSoundTest : public Testing::SoundComponentFixture
{
protected:
    ScaleSoundTest() : Stone("Stone", true)
    {
        Stone.AddComponent(std::make_unique<Transform>(Stone));
        Stone.AddComponent(std::make_unique<VantorEngine::Components::SoundEmitter>(Stone));
        auto scaling = std::make_unique<ScaleWithKeyboard>(Stone, true, 1.0f, KeyE, KeyQ, 2.0f, 2.0f, 0.0f,
                                                           "ambience_wind01");
        scaling->Initialize();
        Scaling = scaling.get();
        Stone.AddComponent(std::move(scaling));
    }

    Entity Stone;
    ScaleWithKeyboard* Scaling = nullptr;
};
}

TEST_F(ScaleSoundTest, TheSoundRunsFromTheFirstKeyDownToTheLastKeyUpWhileActive)
{
    Send("KeyDown", KeyE);
    Send("KeyDown", KeyQ);
    EXPECT_EQ(Playing("ambience_wind01"), 1) << "started once";
    Send("KeyUp", KeyE);
    EXPECT_EQ(Playing("ambience_wind01"), 1);
    Send("KeyUp", KeyQ);
    EXPECT_EQ(Playing("ambience_wind01"), 0);

    Scaling->Active = false;
    Send("KeyDown", KeyE);
    EXPECT_EQ(Playing("ambience_wind01"), 0) << "inactive";
    EXPECT_TRUE(Scaling->UpHeld);
}

namespace
{
// A 1 by 1 stone over ground whose top is at y 0 and which spans x -10 to
// 10, with gravity, growing (with r) to maxScale times its size in one
// second of frames of a sixtieth; others are more entities, IDs from 3.
class ScaleOnTheGroundTest : public Testing::LevelFixture<>
{
protected:
    ScaleOnTheGroundTest() { SetFrameTime(1.0 / 60); }

    static std::string Level(float stoneY, bool falls, const std::string& others = "", float maxScale = 2.0f)
    {
        return Scene(Stone(0.0f, stoneY, 1.0f, maxScale, falls), others);
    }

    // The stone, 1 by 1 at Transform scale size, centred on (x, y).
    static std::string Stone(float x, float y, float size, float maxScale, bool falls)
    {
        return Stone(R"("Position": {"X": )" + std::to_string(x) + R"(, "Y": )" + std::to_string(y) +
                         R"(}, "ScaleX": )" + std::to_string(size) + R"(, "ScaleY": )" + std::to_string(size),
                     R"("MaxXScale": )" + std::to_string(maxScale) + R"(, "MaxYScale": )" + std::to_string(maxScale),
                     falls);
    }

    // The stone, 1 by 1 times its Transform's scale, with the Transform's
    // fields place and, beside the keys r and f and the speed 1, the scaling
    // fields scaling.
    static std::string Stone(const std::string& place, const std::string& scaling, bool falls = true)
    {
        return R"(
            {"Entity": {"ID": 2, "Name": "Stone", "Components": [
                {"Type": 1, "Transform": {)" +
               place + R"(}},
                {"Type": 8, "Collision": {"Width": 1, "Height": 1, "ResolveCollisions": true}},
                {"Type": 4, "Physics": {"Mass": 1, "UnaffectedByGravity": )" +
               (falls ? "false" : "true") + R"(}},
                {"Type": 4096, "ScaleWithKeyboard": {"Active": true, "ScaleSpeed": 1, "ScaleUpKey": 114,
                    "ScaleDownKey": 102, )" +
               scaling + "}}]}}";
    }

    static std::string Scene(const std::string& stone, const std::string& others)
    {
        return R"({"State": {"Name": "Scree", "Entities": [
            {"Entity": {"ID": 1, "Name": "Ground", "Components": [
                {"Type": 1, "Transform": {"Position": {"X": 0, "Y": -1}, "ScaleX": 1, "ScaleY": 1}},
                {"Type": 8, "Collision": {"Width": 20, "Height": 2, "ResolveCollisions": true}}]}},)" +
               stone + others + R"(],
            "LevelComponents": [{"Type": 4, "Physics": {"Gravity": {"X": 0, "Y": -25}}},
                                {"Type": 8, "Collision": {}}]}})";
    }

    // What makes a box a falling body, and a fox.
    static constexpr const char* Falls = R"(, {"Type": 4, "Physics": {"Mass": 1}})";
    static constexpr const char* Fox = R"(, {"Type": 4, "Physics": {"Mass": 1}},
        {"Type": 2, "CharacterController": {"LeftKey": 97, "RightKey": 100, "JumpKey": 119}})";

    // A solid box of width by height centred on (x, y), fixed unless more
    // components make it move, as an entity element after another.
    static std::string Box(int id, const std::string& name, float x, float y, float width, float height,
                           const std::string& more = "")
    {
        return R"(,
            {"Entity": {"ID": )" +
               std::to_string(id) + R"(, "Name": ")" + name + R"(", "Components": [
                {"Type": 1, "Transform": {"Position": {"X": )" +
               std::to_string(x) + R"(, "Y": )" + std::to_string(y) + R"(}, "ScaleX": 1, "ScaleY": 1}},
                {"Type": 8, "Collision": {"Width": )" +
               std::to_string(width) + R"(, "Height": )" + std::to_string(height) + R"(, "ResolveCollisions": true}})" +
               more + "]}}";
    }

    static Collision::Box EdgesOf(const std::string& name)
    {
        const auto& box = ComponentOf<Collision>(name);
        return Collision::Box{box.GetBottomLeft().x, box.GetTopRight().x, box.GetBottomLeft().y, box.GetTopRight().y};
    }

    // The deepest that any two solid boxes of the level cut into each other,
    // on the axis they overlap less.
    static float DeepestCut()
    {
        std::vector<Collision::Box> boxes;
        for (VantorEngine::Entity* entity : Current().GetEntities())
            boxes.push_back(EdgesOf(entity->GetName()));
        float deepest = 0.0f;
        for (std::size_t a = 0; a < boxes.size(); ++a)
        {
            for (std::size_t b = a + 1; b < boxes.size(); ++b)
            {
                const float x = std::min(boxes[a].Right, boxes[b].Right) - std::max(boxes[a].Left, boxes[b].Left);
                const float y = std::min(boxes[a].Top, boxes[b].Top) - std::max(boxes[a].Bottom, boxes[b].Bottom);
                deepest = std::max(deepest, std::min(x, y));
            }
        }
        return deepest;
    }
};
}

// Growing about its centre, a stone on the ground would sink into it and,
// inside a solid box, fall through: it grows up from the ground instead,
// and only where it would reach into the ground.
TEST_F(ScaleOnTheGroundTest, AStoneGrowsUpFromTheGroundItLiesOn)
{
    struct Case
    {
        const char* Name;
        float StoneY;
        bool Falls;
        float GrownY;
    };
    const std::vector<Case> cases = {
        {"lying on the ground", 0.5f, true, 1.0f},
        {"hanging just above it", 0.75f, false, 1.0f},
        {"held high above it", 3.0f, false, 3.0f},
    };
    for (const Case& c : cases)
    {
        float lowest = 1.0e9f;
        float scaleX = 0.0f;
        float y = 0.0f;
        std::vector<Step> steps(90, nullptr);
        steps[10] = [](Testing::SteppedLevel&) { PressKey('r'); };
        Play(Level(c.StoneY, c.Falls), steps, [&](Testing::SteppedLevel&) {
            lowest = std::min(lowest, ComponentOf<VantorEngine::Components::Collision>("Stone").GetBottomLeft().y);
            scaleX = ComponentOf<Transform>("Stone").ScaleX;
            y = ComponentOf<Transform>("Stone").Position.y;
        });
        EXPECT_EQ(scaleX, 2.0f) << c.Name;
        EXPECT_NEAR(y, c.GrownY, 0.002f) << c.Name;
        EXPECT_GT(lowest, -0.001f) << c.Name;
    }
}

// A growing stone lying on the ground lifts what rests on it, grows away
// from what stands beside it, and stops where it, or what it lifts, would
// cut into a solid box, or where it is held on both sides: nothing is ever
// pushed into another.
TEST_F(ScaleOnTheGroundTest, AGrowingStoneLiftsWhatRestsOnItAndStopsAtWhatBlocksIt)
{
    struct Case
    {
        const char* Name;
        std::string Others;
        float MaxScale;
        // The stone's edges when grown as far as it can; the top of "Upper"
        // (resting on it) then, or 0 when there is none.
        float Right;
        float Top;
        float UpperTop;
    };
    const std::vector<Case> cases = {
        {"free", "", 2.0f, 1.0f, 2.0f, 0.0f},
        {"a fox resting on it", Box(3, "Upper", 0.3f, 1.8f, 0.7f, 1.6f, Fox), 2.0f, 1.0f, 2.0f, 3.6f},
        {"a stone stacked on it", Box(3, "Upper", -0.2f, 1.5f, 1.0f, 1.0f, Falls), 2.0f, 1.0f, 2.0f, 3.0f},
        {"a stacked stone under a ceiling",
         Box(3, "Upper", 0.0f, 1.5f, 1.0f, 1.0f, Falls) + Box(4, "Ceiling", 0.0f, 3.0f, 6.0f, 1.0f), 2.0f, 0.75f,
         1.5f, 2.5f},
        {"a wall beside it", Box(3, "Wall", 2.0f, 3.0f, 2.4f, 6.0f), 2.0f, 0.8f, 2.0f, 0.0f},
        {"flush against a wall", Box(3, "Wall", 1.7f, 3.0f, 2.4f, 6.0f), 2.0f, 0.5f, 2.0f, 0.0f},
        {"between two walls", Box(3, "Wall", 2.0f, 3.0f, 2.4f, 6.0f) + Box(4, "Cliff", -2.0f, 3.0f, 2.4f, 6.0f), 2.0f,
         0.8f, 1.6f, 0.0f},
        {"a slab spanning y 1.2 to 1.4 above it", Box(3, "Slab", 0.0f, 1.3f, 6.0f, 0.2f), 3.0f, 0.6f, 1.2f, 0.0f},
        {"another stone beside it", Box(3, "Other", 1.5f, 0.5f, 1.0f, 1.0f, Falls), 2.0f, 1.0f, 2.0f, 0.0f},
        {"another stone nearer", Box(3, "Other", 1.3f, 0.5f, 1.0f, 1.0f, Falls), 2.0f, 0.8f, 2.0f, 0.0f},
        // The fox standing against it steps aside as far as it can, then
        // the stone grows the other way.
        {"a fox beside it", Box(3, "Fox", 0.85f, 0.8f, 0.7f, 1.6f, Fox), 2.0f, 1.0f, 2.0f, 0.0f},
        {"a fox between it and a wall",
         Box(3, "Fox", 0.85f, 0.8f, 0.7f, 1.6f, Fox) + Box(4, "Wall", 1.9f, 3.0f, 0.6f, 6.0f), 2.0f, 0.899f, 2.0f,
         0.0f},
    };
    for (const Case& c : cases)
    {
        float deepest = 0.0f;
        Collision::Box stone{};
        float upperTop = 0.0f;
        std::vector<Step> steps(100, nullptr);
        steps[10] = [](Testing::SteppedLevel&) { PressKey('r'); };
        Play(Level(0.5f, true, c.Others, c.MaxScale), steps, [&](Testing::SteppedLevel& level) {
            deepest = std::max(deepest, DeepestCut());
            stone = EdgesOf("Stone");
            if (level.GetEntityByName("Upper", false))
                upperTop = EdgesOf("Upper").Top;
        });
        EXPECT_NEAR(stone.Right, c.Right, 0.002f) << c.Name;
        EXPECT_NEAR(stone.Top, c.Top, 0.003f) << c.Name;
        EXPECT_NEAR(stone.Bottom, 0.0f, 0.002f) << c.Name;
        EXPECT_NEAR(upperTop, c.UpperTop, 0.005f) << c.Name;
        EXPECT_LT(deepest, 0.0001f) << c.Name;
    }
}

// A long stone lifts two rows of narrow crates laid like bricks, each crate
// of the upper row on two of the lower, and a plank over them all: every
// one rises as far as the stone's top, in open sky and up to a ceiling, and
// none is left behind for what lies under it to cut into.
TEST_F(ScaleOnTheGroundTest, AGrowingStoneLiftsRowsOfCratesEveryOneAsFarAsItRises)
{
    const std::vector<float> widths = {0.12f, 0.18f, 0.15f, 0.2f, 0.1f};
    std::string rows;
    std::vector<std::string> names;
    for (int row = 0; row < 2; ++row)
    {
        // The upper row starts half a crate further in.
        float left = row == 0 ? -3.9f : -3.82f;
        for (std::size_t i = 0; left < 3.7f; ++i)
        {
            const float width = widths[(i + static_cast<std::size_t>(row)) % widths.size()];
            names.push_back("Crate" + std::to_string(names.size()));
            rows += Box(static_cast<int>(names.size()) + 2, names.back(), left + 0.5f * width,
                        1.5005f + 1.0005f * static_cast<float>(row), width, 1.0f, Falls);
            left += width + 0.03f;
        }
    }
    names.push_back("Plank");
    rows += Box(static_cast<int>(names.size()) + 2, "Plank", 0.0f, 3.1515f, 7.6f, 0.3f, Falls);
    struct Case
    {
        const char* Name;
        std::string Ceiling;
        float Rise;
    };
    const std::vector<Case> cases = {
        {"in open sky", "", 1.0f},
        {"up to a ceiling", Box(1000, "Ceiling", 0.0f, 4.3f, 10.0f, 1.0f), 0.5f},
    };
    for (const Case& c : cases)
    {
        // Bottoms, the stone's top last, before the growth and after.
        std::vector<float> before;
        std::vector<float> after;
        const auto measure = [&names](std::vector<float>& heights) {
            heights.clear();
            for (const std::string& name : names)
                heights.push_back(EdgesOf(name).Bottom);
            heights.push_back(EdgesOf("Stone").Top);
        };
        float deepest = 0.0f;
        std::vector<Step> steps(100, nullptr);
        steps[10] = [&](Testing::SteppedLevel&) {
            measure(before);
            PressKey('r');
        };
        Play(Scene(Stone(R"("Position": {"X": 0, "Y": 0.5}, "ScaleX": 8, "ScaleY": 1)",
                         R"("MaxXScale": 1, "MaxYScale": 2)"),
                   rows + c.Ceiling),
             steps, [&](Testing::SteppedLevel&) {
                 deepest = std::max(deepest, DeepestCut());
                 measure(after);
             });
        const float rise = after.back() - before.back();
        EXPECT_NEAR(rise, c.Rise, 0.01f) << c.Name;
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_NEAR(after[i] - before[i], rise, 0.002f) << c.Name << ": " << names[i];
        EXPECT_LT(deepest, 0.0001f) << c.Name;
    }
}

// A growing stone on a ledge shoves the fox on the ground beside it only as
// far as the fox fits, against a step or another character, and then grows
// the other way: the fox never ends up inside either.
TEST_F(ScaleOnTheGroundTest, AShovedFoxGoesNoFurtherThanItFits)
{
    struct Case
    {
        const char* Name;
        std::string Beyond;
        float Stop;
    };
    const std::vector<Case> cases = {
        {"a step", Box(5, "Beyond", 7.2f, 0.475f, 5.6f, 0.95f), 4.4f},
        {"another character", Box(5, "Beyond", 4.9f, 0.8f, 0.7f, 1.6f, Fox), 4.55f},
    };
    for (const Case& c : cases)
    {
        float deepest = 0.0f;
        float foxRight = 0.0f;
        float scale = 0.0f;
        std::vector<Step> steps(250, nullptr);
        steps[10] = [](Testing::SteppedLevel&) { PressKey('r'); };
        Play(Scene(Stone(2.4f, 1.3f, 0.6f, 5.0f, true),
                   Box(3, "Ledge", 1.5f, 0.5f, 3.0f, 1.0f) + Box(4, "Fox", 3.66f, 0.8f, 0.7f, 1.6f, Fox) + c.Beyond),
             steps, [&](Testing::SteppedLevel&) {
                 deepest = std::max(deepest, DeepestCut());
                 foxRight = EdgesOf("Fox").Right;
                 scale = ComponentOf<ScaleWithKeyboard>("Stone").Scale;
             });
        EXPECT_LT(deepest, 0.0001f) << c.Name;
        EXPECT_LE(foxRight, c.Stop) << c.Name;
        EXPECT_EQ(scale, 1.0f) << c.Name << ": grown the other way";
    }
}

// A fox falling onto a stone that grows under it, in the slow mode, lands
// on it and rides up: the growth never throws it sideways.
TEST_F(ScaleOnTheGroundTest, AFoxLandingOnAGrowingStoneRidesUp)
{
    float farthest = 0.0f;
    float deepest = 0.0f;
    Collision::Box fox{};
    Collision::Box stone{};
    std::vector<Step> steps(150, nullptr);
    steps[0] = [](Testing::SteppedLevel&) {
        VantorEngine::GlobalEngine->GetFrameRateController().SetTimeScale(0.25);
        PressKey('r');
    };
    Play(Level(0.5f, true, Box(3, "Fox", 0.7f, 3.8f, 0.7f, 1.6f, Fox), 4.0f), steps, [&](Testing::SteppedLevel&) {
        farthest = std::max(farthest, std::fabs(ComponentOf<Transform>("Fox").Position.x - 0.7f));
        deepest = std::max(deepest, DeepestCut());
        fox = EdgesOf("Fox");
        stone = EdgesOf("Stone");
    });
    EXPECT_LT(farthest, 0.0001f);
    EXPECT_LT(deepest, 0.0001f);
    EXPECT_NEAR(fox.Bottom, stone.Top, 0.01f) << "riding on the grown stone";
    EXPECT_NEAR(stone.Top, 4.0f, 0.002f);
}

// However long the frames, the growth of one is at most a quarter of a
// second's, and neither the stone nor what it lifts passes through a thin
// ceiling between one size and the next.
TEST_F(ScaleOnTheGroundTest, LongFramesGrowAQuarterSecondAtMostAndNeverThroughABox)
{
    struct Case
    {
        double FrameTime;
        const char* Rider;
        std::string Others;
    };
    const std::string ceiling = Box(4, "Ceiling", 0.0f, 5.05f, 6.0f, 0.1f);
    std::vector<Case> cases;
    for (const double frameTime : {1.0 / 60, 0.25, 1.0, 5.0})
    {
        cases.push_back({frameTime, "a fox", Box(3, "Rider", 0.0f, 1.8f, 0.7f, 1.6f, Fox) + ceiling});
        cases.push_back({frameTime, "a crate", Box(3, "Rider", 0.0f, 1.5f, 1.0f, 1.0f, Falls) + ceiling});
    }
    for (const Case& c : cases)
    {
        SetFrameTime(c.FrameTime);
        const int frames = 20 + static_cast<int>(2.0 / std::min(c.FrameTime, 0.25));
        float firstGrowth = -1.0f;
        float highest = 0.0f;
        float deepest = 0.0f;
        std::vector<Step> steps(frames, nullptr);
        steps[2] = [](Testing::SteppedLevel&) { PressKey('r'); };
        int frame = 0;
        Play(Level(0.5f, true, c.Others, 10.0f), steps, [&](Testing::SteppedLevel&) {
            if (++frame == 3)
                firstGrowth = ComponentOf<ScaleWithKeyboard>("Stone").Scale;
            highest = std::max(highest, EdgesOf("Rider").Top);
            deepest = std::max(deepest, DeepestCut());
        });
        const std::string name = std::string(c.Rider) + " at frames of " + std::to_string(c.FrameTime) + " s";
        EXPECT_FLOAT_EQ(firstGrowth, static_cast<float>(std::min(c.FrameTime, 0.25))) << name;
        EXPECT_LE(highest, 5.0f) << name;
        EXPECT_NEAR(highest, 5.0f, 0.01f) << name << ": lifted up to the ceiling";
        EXPECT_LT(deepest, 0.0001f) << name;
    }
}

// Whatever makes the stone larger, f with maxima below 1 or a size the file
// holds that its Transform has not taken yet, it grows as r grows it: it
// lifts the crate on it, stops where the crate meets the ceiling, and takes
// the rest of its size once the ceiling is gone.
TEST_F(ScaleOnTheGroundTest, EveryLargerSizeIsTakenAsGrowthIs)
{
    struct Case
    {
        const char* Name;
        // Beside the stone's maxima, and on a stone of Transform scale 0.5.
        std::string Scaling;
        // The key held from the sixth frame, or 0 for none.
        int Key;
        // The stone's size once it has all of it.
        float Width;
        float Height;
    };
    const std::vector<Case> cases = {
        {"f with maxima below 1", R"("MaxXScale": 0.5, "MaxYScale": 0.5, "Scale": 1, "BaseScaleX": 1,
            "BaseScaleY": 1)", 'f', 1.0f, 1.0f},
        {"f heightening a stone that it narrows", R"("MaxXScale": 2, "MaxYScale": 0.5, "Scale": 1,
            "BaseScaleX": 0.25, "BaseScaleY": 1)", 'f', 0.25f, 1.0f},
        {"a Scale in the file", R"("MaxXScale": 4, "MaxYScale": 4, "Scale": 1)", 0, 2.0f, 2.0f},
        {"a base in the file", R"("MaxXScale": 2, "MaxYScale": 2, "BaseScaleX": 2, "BaseScaleY": 2)", 0, 2.0f,
         2.0f},
    };
    for (const Case& c : cases)
    {
        float deepest = 0.0f;
        float underTheCeiling = 0.0f;
        Collision::Box stone{};
        std::vector<Step> steps(240, nullptr);
        if (c.Key != 0)
            steps[5] = [&](Testing::SteppedLevel&) { PressKey(c.Key); };
        steps[120] = [&](Testing::SteppedLevel& level) {
            underTheCeiling = EdgesOf("Stone").Top;
            level.DeleteEntity("Ceiling");
        };
        Play(Scene(Stone(R"("Position": {"X": 0, "Y": 0.25}, "ScaleX": 0.5, "ScaleY": 0.5)", c.Scaling),
                   Box(3, "Upper", 0.0f, 1.0005f, 1.0f, 1.0f, Falls) + Box(4, "Ceiling", 0.0f, 2.25f, 6.0f, 1.0f)),
             steps, [&](Testing::SteppedLevel&) {
                 deepest = std::max(deepest, DeepestCut());
                 stone = EdgesOf("Stone");
             });
        EXPECT_LT(deepest, 0.0001f) << c.Name;
        EXPECT_NEAR(underTheCeiling, 0.75f, 0.005f) << c.Name << ": stopped by the crate under the ceiling";
        EXPECT_NEAR(stone.Top - stone.Bottom, c.Height, 0.002f) << c.Name;
        EXPECT_NEAR(stone.Right - stone.Left, c.Width, 0.002f) << c.Name;
        EXPECT_NEAR(stone.Bottom, 0.0f, 0.002f) << c.Name;
    }
}

// Numbers out of all measure in the file (1e39 reads as infinity, and
// infinity times 0 is no number) leave the stone's place and box finite,
// with r held, with f held and with no key.
TEST_F(ScaleOnTheGroundTest, NumbersOutOfMeasureLeaveTheStoneFinite)
{
    struct Case
    {
        std::string Place;
        std::string Scaling;
    };
    const std::string place = R"("Position": {"X": 0, "Y": 0.5}, "ScaleX": 1, "ScaleY": 1)";
    const std::string maxima = R"("MaxXScale": 2, "MaxYScale": 2, )";
    const std::vector<Case> cases = {
        {place, R"("MaxXScale": 1e39, "MaxYScale": 2)"},
        {place, R"("MaxXScale": 2, "MaxYScale": -1e39)"},
        {place, maxima + R"("ScaleSpeed": 1e39)"},
        {place, maxima + R"("ScaleSpeed": -1e39)"},
        {place, maxima + R"("Scale": 1e39)"},
        {place, maxima + R"("Scale": -1e39)"},
        {place, maxima + R"("BaseScaleX": 1e39, "BaseScaleY": -1e39)"},
        {R"("Position": {"X": 0, "Y": 0.5}, "ScaleX": 1e39, "ScaleY": -1e39)", maxima},
        {R"("Position": {"X": 0, "Y": 0.5}, "ScaleX": 0, "ScaleY": 1)", R"("MaxXScale": 1e39, "MaxYScale": -1e39)"},
        {R"("Position": {"X": 0, "Y": 0.5}, "ScaleX": -1e39, "ScaleY": 1e39)",
         R"("MaxXScale": -1e39, "MaxYScale": 1e39, "ScaleSpeed": 1e39, "Scale": 1e39)"},
    };
    const auto finite = [](float a, float b, float c, float d) {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
    };
    for (const Case& c : cases)
    {
        int firstNotFinite = -1;
        int frame = 0;
        std::vector<Step> steps(90, nullptr);
        steps[30] = [](Testing::SteppedLevel&) { PressKey('r'); };
        steps[60] = [](Testing::SteppedLevel&) {
            ReleaseKey('r');
            PressKey('f');
        };
        Play(Scene(Stone(c.Place, c.Scaling), ""), steps, [&](Testing::SteppedLevel&) {
            const auto& stone = ComponentOf<Transform>("Stone");
            const Collision::Box box = EdgesOf("Stone");
            const bool placed = finite(stone.Position.x, stone.Position.y, stone.ScaleX, stone.ScaleY);
            if (firstNotFinite < 0 && !(placed && finite(box.Left, box.Right, box.Bottom, box.Top)))
                firstNotFinite = frame;
            ++frame;
        });
        EXPECT_EQ(firstNotFinite, -1) << c.Place << " " << c.Scaling;
    }
}
