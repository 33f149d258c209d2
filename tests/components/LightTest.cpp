/*
 * Checks a light component on its own, without an engine or a window. One test sends rays from
 * inside and outside a fixed rectangle and compares the point where each leaves it with a value
 * worked out by hand. The other saves a light, compares the document as text, and reads it back
 * into a light filled with other values. Both start from the same helper light, whose owner entity
 * is declared first and so outlives it.
 */
#include "engine/components/Light.h"

#include <gtest/gtest.h>

#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "engine/math/Ray.h"
#include "tests/support/JsonText.h"

using VantorEngine::Color;
using VantorEngine::Entity;
using VantorEngine::Point;
using VantorEngine::Ray;
using VantorEngine::Serializer;
using VantorEngine::Vector;
using VantorEngine::Components::Light;

namespace
{
// Each number here has an exact binary form, so the saved text and the equality checks after
// reading need no tolerance.
Light MakeLight(Entity& owner)
{
    return Light(owner, true, false, true, Vector(1.5f, -2.0f), Vector(0.0f, 2.0f), 0.5f,
                 Color(1.0f, 0.5f, 0.25f, 0.75f), 2, 40.0f, "glow.png", true);
}
}

TEST(LightComponentTest, ARayEndsWhereItLeavesTheView)
{
    // A view 20 units wide and 10 high around the origin.
    const Point topLeft(-10, 5), topRight(10, 5), bottomRight(10, -5), bottomLeft(-10, -5);
    struct Case
    {
        const char* Name;
        Point Start;
        Vector Direction;
        Point Exit;
    };
    // The far crossing counts, not the first. From (-20, -12) along (2, 1) the ray enters at (-6,
    // -5) after 7 steps and leaves at (10, 3) after 15. A ray that misses ends at its full length
    // of 9999 along the normalised direction, hence the division by the root of 2 for (1, 1).
    const Case cases[] = {
        {"inside, right", Point(0, 0), Vector(1, 0), Point(10, 0)},
        {"inside, up", Point(2, 1), Vector(0, 1), Point(2, 5)},
        {"inside, left", Point(0, 0), Vector(-1, 0), Point(-10, 0)},
        {"inside, down", Point(-3, 0), Vector(0, -1), Point(-3, -5)},
        {"inside, through the top edge off centre", Point(0, 0), Vector(1, 1), Point(5, 5)},
        {"inside, through a corner", Point(0, 0), Vector(2, 1), Point(10, 5)},
        {"beside the view, across it", Point(-20, 0), Vector(1, 0), Point(10, 0)},
        {"beside the view, out through the top", Point(-20, 0), Vector(5, 1), Point(5, 5)},
        {"above the view, down through it", Point(4, 20), Vector(0, -1), Point(4, -5)},
        {"below and left, in through the bottom, out through the right", Point(-20, -12), Vector(2, 1), Point(10, 3)},
        {"beside the view, turned away", Point(-20, 0), Vector(-1, 0), Point(-20 - 9999, 0)},
        {"beside the view, passing over it", Point(-20, 0), Vector(1, 1),
         Point(-20 + 9999 / 1.41421356f, 9999 / 1.41421356f)},
    };
    Entity owner("lamp", true);
    const Light light = MakeLight(owner);
    for (const Case& c : cases)
    {
        Ray ray(c.Start, c.Direction, 9999.0f, 0xFFFFFFFFu);
        // The starting length of 3 is shorter than the way to each expected exit, so a search
        // limited to it would fail every case.
        ray.Scale = 3.0f;
        const Point exit = light.FindExitPoint(ray, topLeft, topRight, bottomRight, bottomLeft);
        EXPECT_NEAR(exit.x, c.Exit.x, 0.01f) << c.Name;
        EXPECT_NEAR(exit.y, c.Exit.y, 0.01f) << c.Name;
        EXPECT_FLOAT_EQ(ray.Scale, 9999.0f) << c.Name << ": the ray is back at its full length";
    }
}

TEST(LightComponentTest, SavesEveryFieldUnderItsKeyAndReadsThemBack)
{
    Entity owner("lamp", true);
    Light original = MakeLight(owner);
    Serializer saved;
    original.Serialize(saved);
    // Comparing whole documents also catches a key too many, which checks of single fields would
    // miss.
    EXPECT_EQ(Testing::JsonText(saved), Testing::JsonText(Testing::ParseJson(R"({"Type": 512, "Light": {
        "Type": 512, "Active": true, "Visible": false, "DrawOutline": true,
        "Offset": {"X": 1.5, "Y": -2.0}, "Direction": {"X": 0.0, "Y": 2.0}, "Angle": 0.5,
        "LightColor": {"Color": {"R": 1.0, "G": 0.5, "B": 0.25, "A": 0.75}}, "LightMode": 2, "Radius": 40.0,
        "LightTexture": "glow.png", "PointLight": true}})")));

    struct Case
    {
        const char* Name;
        Serializer Document;
        const Light* Expected;
    };
    Entity blank("blank", true);
    // An empty "Light" object must give this light, with zeros, false and an empty texture name,
    // not leave the old values standing.
    const Light zero(blank, false, false, false, Vector(), Vector(), 0.0f, Color(0.0f, 0.0f, 0.0f, 0.0f), 0, 0.0f, "",
                     false);
    const Case cases[] = {
        {"saved", saved, &original},
        {"missing keys read as zero", Testing::ParseJson(R"({"Light": {}})"), &zero},
    };
    for (const Case& c : cases)
    {
        // The numbers differ from both expected lights, and each flag differs from at least one,
        // so a field that Deserialize skips shows up.
        Light read(blank, false, true, false, Vector(9, 9), Vector(9, 9), 9.0f, Color(), 9, 9.0f, "other.png", false);
        // The case is const, so Deserialize gets a copy of its own.
        Serializer document = c.Document;
        read.Deserialize(document);
        const Light& e = *c.Expected;
        EXPECT_EQ(read.Active, e.Active) << c.Name;
        EXPECT_EQ(read.Visible, e.Visible) << c.Name;
        EXPECT_EQ(read.DrawOutline, e.DrawOutline) << c.Name;
        EXPECT_EQ(read.Offset.x, e.Offset.x) << c.Name;
        EXPECT_EQ(read.Offset.y, e.Offset.y) << c.Name;
        EXPECT_EQ(read.Direction.x, e.Direction.x) << c.Name;
        EXPECT_EQ(read.Direction.y, e.Direction.y) << c.Name;
        EXPECT_EQ(read.Angle, e.Angle) << c.Name;
        EXPECT_EQ(read.LightColor.GetR(), e.LightColor.GetR()) << c.Name;
        EXPECT_EQ(read.LightColor.GetG(), e.LightColor.GetG()) << c.Name;
        EXPECT_EQ(read.LightColor.GetB(), e.LightColor.GetB()) << c.Name;
        EXPECT_EQ(read.LightColor.GetA(), e.LightColor.GetA()) << c.Name;
        EXPECT_EQ(read.LightMode, e.LightMode) << c.Name;
        EXPECT_EQ(read.Radius, e.Radius) << c.Name;
        EXPECT_EQ(read.LightTexture, e.LightTexture) << c.Name;
        EXPECT_EQ(read.PointLight, e.PointLight) << c.Name;
    }
}
