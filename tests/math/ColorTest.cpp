/*
 * Feeds colours through constructors, operators, setters and JSON and checks where channels are
 * held to the range 0 to 1. Values that arrive by these routes come out clamped, while Set with an
 * array takes its numbers as they are. The JSON tests write into a Serializer's Root and read back
 * from it, and a key that is absent counts as zero.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include "engine/core/Serializer.h"

using VantorEngine::Color;

namespace
{
constexpr float Tolerance = 0.001f;

void ExpectColor(const Color& actual, float r, float g, float b, float a)
{
    EXPECT_NEAR(actual.GetR(), r, Tolerance);
    EXPECT_NEAR(actual.GetG(), g, Tolerance);
    EXPECT_NEAR(actual.GetB(), b, Tolerance);
    EXPECT_NEAR(actual.GetA(), a, Tolerance);
}

Color Setting(void (Color::*setter)(float), float value)
{
    // Half in all four channels, so a setter that changed a neighbouring channel would show up in
    // the comparison.
    Color color(0.5f, 0.5f, 0.5f, 0.5f);
    (color.*setter)(value);
    return color;
}
}

TEST(Color, EveryWayInClamps)
{
    struct Case
    {
        Color Actual;
        float R, G, B, A;
    };
    // The sum 0.8 + 0.5 = 1.3 stops at 1 and the difference 0.2 - 0.5 = -0.3 stops at 0. Alpha
    // takes part in the arithmetic too: 1 - 0.5 = 0.5.
    const Case cases[] = {
        {Color(), 1, 1, 1, 1},
        {Color(2, -1, 0.5f), 1, 0, 0.5f, 1},
        {Color(-3, 0.25f, 7, 1.5f), 0, 0.25f, 1, 1},
        {Color(0.2f, 0.4f, 0.6f, 0.8f) * Color(0.5f, 0.5f, 0.5f, 0.5f), 0.1f, 0.2f, 0.3f, 0.4f},
        {Color(0.8f, 0.8f, 0.8f, 1) + Color(0.5f, 0.5f, 0.5f, 0.5f), 1, 1, 1, 1},
        {Color(0.2f, 0.8f, 0.5f, 1) - Color(0.5f, 0.5f, 0.5f, 0.5f), 0, 0.3f, 0, 0.5f},
        {Setting(&Color::SetR, 2), 1, 0.5f, 0.5f, 0.5f},
        {Setting(&Color::SetG, -2), 0.5f, 0, 0.5f, 0.5f},
        {Setting(&Color::SetB, 0.25f), 0.5f, 0.5f, 0.25f, 0.5f},
        {Setting(&Color::SetA, 9), 0.5f, 0.5f, 0.5f, 1},
    };
    for (const Case& c : cases)
        ExpectColor(c.Actual, c.R, c.G, c.B, c.A);

    Color all;
    all.SetAll(-1, 2, 0.5f, 0.75f);
    ExpectColor(all, 0, 1, 0.5f, 0.75f);
}

TEST(Color, RawSetSkipsClampingAndDataIsRGBA)
{
    const float raw[4] = {2, -1, 0.5f, 3};
    Color color;
    color.Set(raw);
    const float* data = color.Data();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(data[i], raw[i]);
}

TEST(Color, RoundTripsThroughJson)
{
    VantorEngine::Serializer document;
    Color original(0.1f, 0.2f, 0.3f, 0.4f);
    original.Serialize(document);
    EXPECT_TRUE(document.Root["Color"].isMember("A"));

    Color copy;
    copy.Deserialize(document);
    // A float widens to a JSON double and narrows back without loss, so the comparison can be
    // exact.
    EXPECT_EQ(copy.GetR(), 0.1f);
    EXPECT_EQ(copy.GetG(), 0.2f);
    EXPECT_EQ(copy.GetB(), 0.3f);
    EXPECT_EQ(copy.GetA(), 0.4f);
}

TEST(Color, MissingKeysReadAsZeroAndValuesClamp)
{
    VantorEngine::Serializer document;
    document.Root["Color"]["R"] = 2.0;
    document.Root["Color"]["G"] = 0.5;
    // Starts as opaque white, so the zeros expected below must have been written by Deserialize.
    Color color;
    color.Deserialize(document);
    ExpectColor(color, 1, 0.5f, 0, 0);

    VantorEngine::Serializer empty;
    Color missing;
    missing.Deserialize(empty);
    ExpectColor(missing, 0, 0, 0, 0);
}
