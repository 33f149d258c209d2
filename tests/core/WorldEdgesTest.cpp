#include "engine/core/WorldEdges.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/components/Health.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "tests/support/LevelFixture.h"
#include "tests/support/NotFinite.h"

using VantorEngine::Point;
using Testing::SteppedLevel;

namespace
{
// A ground from x -5 to 5 and y -1.5 to -0.5 and no camera, so the world
// ends a default screen of 20 beyond it: x -25 and 25, y -21.5 and 19.5.
// The Player floats, and nothing moves it.
const char* const GroundLevel = R"({"State": {"Name": "Ground", "Entities": [
    {"Entity": {"ID": 1, "Name": "Ground", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": 0, "Y": -1}, "ScaleX": 1, "ScaleY": 1}},
        {"Type": 8, "Collision": {"Width": 10, "Height": 1, "ResolveCollisions": true}}]}},
    {"Entity": {"ID": 2, "Name": "Player", "Components": [
        {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}},
        {"Type": 4, "Physics": {"Mass": 1, "UnaffectedByGravity": true}},
        {"Type": 8, "Collision": {"Width": 1, "Height": 1, "ResolveCollisions": true}},
        {"Type": 268435456, "Health": {"MaxHealth": 3, "CurrentHealth": 3, "DamageScale": 1}}]}}],
    "LevelComponents": [{"Type": 8, "Collision": {"Type": 8}}]}})";

class WorldEdgesTest : public Testing::LevelFixture<>
{
};
}

// A Player put past any edge of the world, or where a coordinate is no
// finite number, dies in that frame; one just inside every edge lives.
TEST_F(WorldEdgesTest, APlayerBeyondAnyEdgeOrNowhereDies)
{
    using Testing::Infinity;
    using Testing::NaN;
    struct Case
    {
        const char* Name;
        Point Place;
        bool Dies;
    };
    const Case cases[] = {
        {"on the ground", Point(0.0f, 0.0f), false},     {"inside the left edge", Point(-24.9f, 0.0f), false},
        {"inside the right edge", Point(24.9f, 0.0f), false}, {"inside the floor", Point(0.0f, -21.4f), false},
        {"inside the top", Point(0.0f, 19.4f), false},     {"beyond the left edge", Point(-25.1f, 0.0f), true},
        {"beyond the right edge", Point(25.1f, 0.0f), true}, {"below the floor", Point(0.0f, -21.6f), true},
        {"above the top", Point(0.0f, 19.6f), true},       {"far above", Point(0.0f, 1e30f), true},
        {"x infinite", Point(Infinity, 0.0f), true},       {"x minus infinite", Point(-Infinity, 0.0f), true},
        {"y infinite", Point(0.0f, Infinity), true},       {"y minus infinite", Point(0.0f, -Infinity), true},
        {"x not a number", Point(NaN, 0.0f), true},        {"y not a number", Point(0.0f, NaN), true},
    };
    for (const Case& c : cases)
    {
        bool dying = false;
        Play(GroundLevel, SteppedLevel::Repeat(1, [&c](SteppedLevel&) {
                 ComponentOf<VantorEngine::Components::Transform>("Player").Position = c.Place;
             }),
             [&dying](SteppedLevel&) { dying = ComponentOf<VantorEngine::Components::Health>("Player").Dying; });
        EXPECT_EQ(dying, c.Dies) << c.Name;
    }
}
