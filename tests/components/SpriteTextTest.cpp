/*
 * Saves a SpriteText, compares the whole JSON text with the expected form, and reads it back into
 * a second, empty one.
 */
#include "engine/components/SpriteText.h"

#include <gtest/gtest.h>

#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "tests/support/JsonText.h"

using VantorEngine::Color;
using VantorEngine::Serializer;
using VantorEngine::Components::SpriteText;

TEST(SpriteTextTest, SavesFontTextAndColourInTheirExactFormAndReadsThemBack)
{
    VantorEngine::Entity owner("Title", true);
    // The colour parts are exact binary fractions, so turning them into text gives no rounding
    // differences.
    SpriteText made(owner, "moor.fnt", "Quiet\nmoor", Color(1.0f, 0.5f, 0.25f, 1.0f));
    Serializer saved;
    made.Serialize(saved);
    // Inside the raw string, \n is the JSON escape for the line break in Text.
    EXPECT_EQ(Testing::JsonText(saved), Testing::JsonText(Testing::ParseJson(R"({"Type": 128, "SpriteText": {
        "Font": "moor.fnt", "Text": "Quiet\nmoor", "Color": {"R": 1.0, "G": 0.5, "B": 0.25, "A": 1.0},
        "Type": 128}})")));

    SpriteText read(owner, "");
    read.Deserialize(saved);
    EXPECT_EQ(read.Font, "moor.fnt");
    EXPECT_EQ(read.Text, "Quiet\nmoor");
    EXPECT_FLOAT_EQ(read.Color.GetB(), 0.25f);
}
