#include "engine/components/BoxColumns.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "tests/support/NotFinite.h"

using Box = VantorEngine::Components::BoxColumns::Box;

namespace
{
// What the columns must answer, from a walk through every box.
std::vector<std::size_t> Walked(const std::vector<Box>& boxes, float left, float right, float lowest, float highest,
                                std::size_t first)
{
    std::vector<std::size_t> found;
    for (std::size_t i = first; i < boxes.size(); ++i)
    {
        const Box& box = boxes[i];
        if (!(box.Bottom < lowest) && box.Bottom < highest && !(box.Right <= left || right <= box.Left))
            found.push_back(i);
    }
    return found;
}

// Boxes about the origin, now and then a long one or one with an edge at
// infinity, and as many with bottoms equal to another's, sorted by bottom;
// with farOut, now and then one far out; with atOneSpot, every box at x 1
// and of no width.
std::vector<Box> RandomBoxes(int count, bool farOut, bool atOneSpot)
{
    std::vector<Box> boxes;
    for (int i = 0; i < count; ++i)
    {
        const int kind = VantorEngine::RandomInt(0, 20);
        const float x = VantorEngine::RandomFloat(-30.0f, 30.0f);
        const float bottom =
            i > 0 && kind < 8 ? boxes[static_cast<std::size_t>(VantorEngine::RandomInt(0, i))].Bottom
                              : VantorEngine::RandomFloat(-5.0f, 5.0f);
        float width = VantorEngine::RandomFloat(0.0f, 2.0f);
        if (kind == 8)
            width = VantorEngine::RandomFloat(50.0f, 200.0f);
        Box box{x, x + width, bottom, bottom + 1.0f};
        if (atOneSpot)
            box.Left = box.Right = 1.0f;
        if (kind == 9 && farOut)
            box = Box{1.0e12f, 1.0e12f + 1.0f, bottom, bottom + 1.0f};
        if (kind == 10)
            box.Right = Testing::Infinity;
        boxes.push_back(box);
    }
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.Bottom < b.Bottom; });
    return boxes;
}
}

// Random boxes and bands, searched from random first indices: the columns
// find just what the walk finds, each box once.
TEST(BoxColumnsTest, FindsWhatAWalkThroughEveryBoxFinds)
{
    VantorEngine::ResetRandom();
    VantorEngine::Components::BoxColumns columns;
    std::vector<std::size_t> found;
    for (int scene = 0; scene < 40; ++scene)
    {
        const std::vector<Box> boxes = RandomBoxes(VantorEngine::RandomInt(0, 300), scene % 4 == 3, scene % 10 == 4);
        columns.Reset(boxes);
        for (int search = 0; search < 100; ++search)
        {
            float left = VantorEngine::RandomFloat(-35.0f, 35.0f);
            float right = left + VantorEngine::RandomFloat(0.0f, search % 10 == 0 ? 80.0f : 3.0f);
            if (search % 25 == 1)
                left = -Testing::Infinity;
            if (search % 25 == 2)
                right = 1.0e30f;
            float lowest = VantorEngine::RandomFloat(-6.0f, 6.0f);
            float highest = lowest + VantorEngine::RandomFloat(0.0f, search % 3 == 0 ? 4.0f : 0.1f);
            // Now and then the band starts or ends just at a box's bottom.
            if (!boxes.empty() && search % 4 < 2)
            {
                const float bottom = boxes[static_cast<std::size_t>(VantorEngine::RandomInt(0, static_cast<int>(boxes.size())))].Bottom;
                (search % 4 == 0 ? lowest : highest) = bottom;
            }
            const auto first = static_cast<std::size_t>(VantorEngine::RandomInt(0, static_cast<int>(boxes.size()) + 1));
            ASSERT_TRUE(columns.Find(left, right, lowest, highest, first, found));
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, Walked(boxes, left, right, lowest, highest, first))
                << "scene " << scene << ", search " << search;
        }
    }
}

// What is no stretch of x is left to the caller's walk.
TEST(BoxColumnsTest, NoStretchOfXFindsNothingAndSaysSo)
{
    VantorEngine::Components::BoxColumns columns;
    columns.Reset({Box{0.0f, 1.0f, 0.0f, 1.0f}});
    std::vector<std::size_t> found{7};
    struct Case
    {
        float Left;
        float Right;
    };
    const std::vector<Case> cases = {{Testing::NaN, 1.0f}, {0.0f, Testing::NaN}, {0.8f, 0.2f}};
    for (const Case& c : cases)
    {
        EXPECT_FALSE(columns.Find(c.Left, c.Right, -1.0f, 1.0f, 0, found)) << c.Left << " to " << c.Right;
        EXPECT_TRUE(found.empty());
    }
}
