/*
 * Checks what a Sprite does without an engine: it is built with an empty texture name, then saved
 * to and read from JSON. The tests look at the JSON tree directly, so they pin the key names and
 * nesting as well as the values.
 */
#include "engine/components/Sprite.h"

#include <gtest/gtest.h>

#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/JsonText.h"

using VantorEngine::Color;
using VantorEngine::Entity;
using VantorEngine::Serializer;
using VantorEngine::Components::Sprite;

namespace
{
// No engine runs here: sprites without a texture name never ask for one.
class SpriteTest : public testing::Test
{
protected:
    Sprite MakeSprite(float frameRate, float animationSpeed)
    {
        return Sprite(Owner, "", true, Color(), 1, false, false, false, frameRate, animationSpeed, 0);
    }

    Entity Owner{"Picture", true};
};
}

TEST_F(SpriteTest, AnEmptyTextureNameLoadsAndPrintsNothing)
{
    // The capture has to exist before the sprite, or output from the constructor would be missed.
    Testing::CapturedOutput output;
    Sprite sprite = MakeSprite(24.0f, 1.0f);
    sprite.SetSpriteSource("");
    EXPECT_TRUE(sprite.GetTextureRegion().GetTextureName().empty());
    EXPECT_TRUE(output.Lines().empty());
}

TEST_F(SpriteTest, SavesWhatItWasMadeWithAndAlwaysOneFrame)
{
    Sprite made = MakeSprite(12.0f, 0.5f);
    Serializer saved;
    made.Serialize(saved);
    // The type is written twice, beside the Sprite block and inside it.
    EXPECT_EQ(saved.Root["Type"].asUInt64(), 32u);
    EXPECT_EQ(saved.Root["Sprite"]["Type"].asUInt64(), 32u);
    EXPECT_FLOAT_EQ(saved.Root["Sprite"]["FrameRate"].asFloat(), 12.0f);
    EXPECT_FLOAT_EQ(saved.Root["Sprite"]["AnimationSpeed"].asFloat(), 0.5f);

    Serializer file = Testing::ParseJson(R"({"Sprite": {"Visible": true, "BlendingMode": 3, "NumFrames": 7,
        "Color": {"R": 0.5, "G": 1, "B": 0, "A": 1}, "FlipY": true, "StartFrame": 2,
        "TextureRegion": {"TextureRegion": {"Source": "moor_sky.png", "Width": 4, "Height": 2}}}})");
    // The frame rate of 24 is there to be overwritten: the JSON has no FrameRate, and reading it
    // must leave 0, not 24.
    Sprite read = MakeSprite(24.0f, 1.0f);
    read.Deserialize(file);
    EXPECT_EQ(read.GetTextureRegion().GetTextureName(), "moor_sky.png");
    EXPECT_EQ(read.BlendingMode, 3);
    EXPECT_TRUE(read.FlipY);
    EXPECT_FLOAT_EQ(read.Color.GetR(), 0.5f);
    EXPECT_FLOAT_EQ(read.FrameRate, 0.0f) << "a missing key reads 0";

    Serializer again;
    read.Serialize(again);
    // The 7 frames in the JSON do not survive a save, while the start frame of 2 does.
    EXPECT_EQ(again.Root["Sprite"]["NumFrames"].asInt(), 1);
    EXPECT_EQ(again.Root["Sprite"]["StartFrame"].asInt(), 2);
    EXPECT_EQ(again.Root["Sprite"]["TextureRegion"]["TextureRegion"]["Source"].asString(), "moor_sky.png");
}
