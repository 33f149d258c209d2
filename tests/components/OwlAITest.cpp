/*
 * Drives an owl through its cycle of watching and blinking and checks what it does to the
 * VisionCone and Model on the same entity. Tests build a one-entity level as JSON, play it and
 * step it by frames of a quarter second, so times turn into exact frame counts: 12 frames of
 * watching, then 4 of blinking. Events pause that clock in one test, and the last test covers
 * storage without a level.
 */
#include "engine/components/OwlAI.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Model.h"
#include "engine/components/VisionCone.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/Serializer.h"
#include "tests/support/LevelFixture.h"

using VantorEngine::Entity;
using VantorEngine::Vector;
using VantorEngine::Components::Model;
using VantorEngine::Components::OwlAI;
using VantorEngine::Components::VisionCone;

namespace
{
const char* const TransformElement = R"({"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}})";
const char* const ModelElement = R"({"Type": 64, "Model": {"Mesh": "owl.json"}})";
const char* const ConeElement = R"({"Type": 32768, "VisionCone": {"Active": true, "Visible": true, "Radius": 4,
    "Offset": {"X": 0.5, "Y": 0.25}, "Direction": {"X": 0, "Y": 1}, "Angle": 1.5707964}})";

// Three seconds of watching and one of blinking, between two directions.
std::string OwlElement(const Vector& first, const Vector& second)
{
    // std::to_string writes six decimals, so 1 becomes 1.000000, which JSON reads as the same
    // number.
    auto vec = [](const Vector& v) {
        return R"({"X": )" + std::to_string(v.x) + R"(, "Y": )" + std::to_string(v.y) + "}";
    };
    return R"({"Type": 1073741824, "OwlAI": {"Animation": "blink", "BlinkTime": 1, "LookTime": 3,
        "Direction1": )" + vec(first) + R"(, "Direction2": )" + vec(second) + "}}";
}

// Keeps the components in the order given, which matters because the owl is accepted only after
// its cone.
std::string Moor(const std::vector<std::string>& components)
{
    std::string list;
    for (const std::string& component : components)
        list += (list.empty() ? "" : ",\n") + component;
    return R"({"State": {"Name": "Moor", "Entities": [{"Entity": {"ID": 1, "Name": "Owl", "Components": [)" + list +
           "]}}]}}";
}

class OwlAITest : public Testing::LevelFixture<>
{
protected:
    // A quarter second has an exact binary form, so 12 steps add up to exactly 3 seconds with no
    // rounding to blur the frame of a change.
    OwlAITest() { SetFrameTime(0.25); }

    VisionCone& Cone() { return ComponentOf<VisionCone>("Owl"); }
    Model& Look() { return ComponentOf<Model>("Owl"); }
};
}

TEST_F(OwlAITest, WatchesBlinksAndLooksTheOtherWayMirrored)
{
    struct Case
    {
        Vector First;
        Vector Second;
    };
    // The x signs are opposite in both rows, so the owl mirrors whichever side it starts on.
    for (const Case& c : {Case{{1, 0}, {-1, 0}}, Case{{-1, 0}, {1, 0}}})
    {
        SCOPED_TRACE(std::to_string(c.First.x) + " " + std::to_string(c.Second.x));
        Play(Moor({TransformElement, ModelElement, ConeElement, OwlElement(c.First, c.Second)}), [this, &c] {
            // The cone's own JSON points it along y, so a y of 0 shows that the owl has already
            // put its first direction in place.
            EXPECT_EQ(Cone().Direction.x, c.First.x);
            EXPECT_EQ(Cone().Direction.y, 0.0f);
            EXPECT_TRUE(Look().AnimationActive);

            // 11 frames make 2.75 seconds, just short of the LookTime of 3, and the next frame
            // reaches it.
            Frames(11);
            EXPECT_TRUE(Cone().Active);
            Frame();
            EXPECT_FALSE(Cone().Active);
            EXPECT_FALSE(Cone().Visible);
            // The direction changes as the blink starts, while the cone is off, but the offset
            // below waits until the blink ends.
            EXPECT_EQ(Cone().Direction.x, c.Second.x);
            EXPECT_EQ(Look().GetAnimation(), "blink");
            EXPECT_EQ(Cone().Offset.x, 0.5f);

            // 4 frames make the BlinkTime of 1 second. The cone comes back with its x offset
            // negated and y unchanged, and the model is flipped to match.
            Frames(4);
            EXPECT_TRUE(Cone().Active);
            EXPECT_TRUE(Cone().Visible);
            EXPECT_EQ(Cone().Offset.x, -0.5f);
            EXPECT_EQ(Cone().Offset.y, 0.25f);
            EXPECT_TRUE(Look().FlipY);
            EXPECT_EQ(Look().GetAnimation(), "");

            // Another full cycle of 12 and 4 frames brings the first direction back and undoes the
            // mirroring.
            Frames(16);
            EXPECT_EQ(Cone().Direction.x, c.First.x);
            EXPECT_EQ(Cone().Offset.x, 0.5f);
            EXPECT_FALSE(Look().FlipY);
        });
    }
}

TEST_F(OwlAITest, DirectionsOnOneSideNeverMirror)
{
    struct Case
    {
        Vector First;
        Vector Second;
    };
    // Mirroring needs x values of opposite sign. A zero x counts as neither side, so turning from
    // straight up to left or right doesn't mirror.
    for (const Case& c :
         {Case{{1, 0}, {1, 1}}, Case{{-1, 0}, {-1, -1}}, Case{{0, 1}, {-1, 0}}, Case{{0, 1}, {1, 0}}})
    {
        SCOPED_TRACE(std::to_string(c.First.x) + " " + std::to_string(c.Second.x));
        Play(Moor({TransformElement, ModelElement, ConeElement, OwlElement(c.First, c.Second)}), [&] {
            EXPECT_FALSE(ComponentOf<OwlAI>("Owl").FlipOnBlink);
            // Stops at the end of the first blink, the moment at which a mirrored pair would have
            // flipped.
            Frames(16);
            EXPECT_EQ(Cone().Direction.x, c.Second.x);
            EXPECT_EQ(Cone().Direction.y, c.Second.y);
            EXPECT_EQ(Cone().Offset.x, 0.5f);
            EXPECT_FALSE(Look().FlipY);
        });
    }
}

// There is no Model in this level, so the cycle is also shown to run without one.
TEST_F(OwlAITest, WhileItSeesSomethingItsClockStandsStill)
{
    Play(Moor({TransformElement, ConeElement, OwlElement({1, 0}, {-1, 0})}), [this] {
        // 2.5 seconds of watching pass before the sighting, and the 5 seconds that follow it must
        // not count.
        Frames(10);
        Deliver(VantorEngine::Event("ObjectSeen"), "Owl");
        Frames(20);
        EXPECT_TRUE(Cone().Active);
        Deliver(VantorEngine::Event("ObjectNotSeen"), "Owl");
        // The clock goes on from 2.5 rather than from zero: this frame makes 2.75, and the next
        // reaches 3 and starts the blink.
        Frame();
        EXPECT_TRUE(Cone().Active);
        Frame();
        EXPECT_FALSE(Cone().Active);
    });
}

TEST_F(OwlAITest, ListedBeforeItsConeItIsRefused)
{
    Play(Moor({TransformElement, OwlElement({1, 0}, {-1, 0}), ConeElement}), [this] {
        EXPECT_EQ(Named("Owl").GetComponent<OwlAI>(), nullptr);
        Frames(20);
        EXPECT_TRUE(Cone().Active);
        // The cone keeps the direction from its own JSON, since no owl is there to turn it.
        EXPECT_EQ(Cone().Direction.y, 1.0f);
    });
}

TEST(OwlAIStorage, StoresItsTimesAndDirectionsOnly)
{
    Testing::CapturedOutput output;
    Entity owner("", true);
    OwlAI owl(owner, 1, 3, Vector(1, 0), Vector(-1, 0));
    // Set away from Watching so that a stored phase would show up, both in the key list and in the
    // owl read back.
    owl.Phase = OwlAI::Blinking;
    VantorEngine::Serializer element;
    owl.Serialize(element);
    const std::vector<std::string> keys = {"Animation", "BlinkTime", "Direction1", "Direction2", "LookTime", "Type"};
    EXPECT_EQ(element.GetChild("OwlAI").GetMemberNames(), keys);

    OwlAI read(owner, 0, 0, Vector(), Vector());
    EXPECT_FALSE(read.FlipOnBlink);
    read.Deserialize(element);
    // The flag isn't among the saved keys, so Deserialize has to work it out from the directions,
    // here x of 1 and -1.
    EXPECT_TRUE(read.FlipOnBlink);
    EXPECT_EQ(read.LookTime, 3.0f);
    EXPECT_EQ(read.Direction2.x, -1.0f);
    EXPECT_EQ(read.Phase, OwlAI::Watching);
}
