#include "engine/levelcomponents/SpriteAreas.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/rendering/CellGridTesting.h"

using Testing::Cell;
using VantorEngine::CellGrid;
using VantorEngine::Matrix;
using VantorEngine::Point;
using VantorEngine::LevelComponents::SpriteAreas;

namespace
{
// A window of 4 by 2 blocks, each large enough to be worth a scissored draw.
constexpr int Block = 4 * Cell;
constexpr int Width = 4 * Block;
constexpr int Height = 2 * Block;

// How often each pixel of the test window is drawn, blended and not.
struct Coverage
{
    std::vector<int> Blended = std::vector<int>(Width * Height);
    std::vector<int> Unblended = std::vector<int>(Width * Height);
};

// The corners, in device coordinates, of a quad over pixels of a window
// width by height pixels.
std::array<Point, 4> CornersOf(const CellGrid::Run& pixels, int width, int height)
{
    const auto x = [&](int pixel) { return 2.0f * static_cast<float>(pixel) / static_cast<float>(width) - 1.0f; };
    const auto y = [&](int pixel) { return 2.0f * static_cast<float>(pixel) / static_cast<float>(height) - 1.0f; };
    return {Point(x(pixels.Right), y(pixels.Top)), Point(x(pixels.Left), y(pixels.Top)),
            Point(x(pixels.Left), y(pixels.Bottom)), Point(x(pixels.Right), y(pixels.Bottom))};
}

Coverage CoverageOf(const std::vector<SpriteAreas::Area>& areas)
{
    Coverage coverage;
    for (const SpriteAreas::Area& area : areas)
        for (int y = area.Scissor.Bottom; y < area.Scissor.Top; ++y)
            for (int x = area.Scissor.Left; x < area.Scissor.Right; ++x)
                ++(area.Blended ? coverage.Blended : coverage.Unblended)[y * Width + x];
    return coverage;
}

// A sprite over the whole test window, kept in the blocks marked "#" (row by
// row from the bottom-left) and opaque within opaque.
TEST(SpriteAreasTest, BlendedPartsStayApartAndReachNoFurtherIntoTheOpaquePixelsThanTheyMust)
{
    const struct Case
    {
        const char* Name;
        const char* Kept;
        CellGrid::Run Opaque;
        // Pixels drawn blended, at most.
        int MostBlended;
    } cases[] = {
        // A band of opaque pixels too thin for a scissored draw of its own
        // used to blend the whole run it crosses.
        {"a thin opaque band across a run", "....##..", {0, 0, Width, Block + Block / 4}, 2 * Block * (3 * Block / 4)},
        // The blended edges of a staircase meet, so they are drawn as one
        // box over the opaque pixels between them.
        {"blended edges around a staircase", "#.#.####", {Block / 2, 0, Width, Block + Block / 2}, Width * Height},
        {"no opaque pixels", "#..#....", {0, 0, 0, 0}, 2 * Block * Block},
    };
    const Point corners[4] = {Point(1, 1), Point(-1, 1), Point(-1, -1), Point(1, -1)};
    for (const Case& c : cases)
    {
        CellGrid kept;
        kept.Reset(Width, Height);
        kept.MarkAll();
        for (int block = 0; block < 8; ++block)
            if (c.Kept[block] == '.')
                kept.UnmarkWithin(
                    {block % 4 * Block, block / 4 * Block, (block % 4 + 1) * Block, (block / 4 + 1) * Block});
        SpriteAreas areas;
        ASSERT_TRUE(areas.Find({nullptr, Matrix(), false, &kept, c.Opaque}, corners, Width, Height)) << c.Name;
        const std::vector<SpriteAreas::Area>& found = areas.Get();
        for (std::size_t i = 0; i < found.size(); ++i)
        {
            // Unblended parts may meet anything, but only on opaque pixels.
            if (!found[i].Blended)
            {
                EXPECT_EQ(found[i].Scissor, found[i].Scissor.Within(c.Opaque)) << c.Name;
            }
            for (std::size_t j = i + 1; j < found.size(); ++j)
                EXPECT_FALSE(found[i].Blended && found[j].Blended && found[i].Scissor.Meets(found[j].Scissor))
                    << c.Name << ": blended parts " << i << " and " << j << " meet";
        }
        const Coverage coverage = CoverageOf(found);
        int blended = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
            {
                const int pixel = y * Width + x;
                blended += coverage.Blended[pixel] > 0;
                // Blended twice, a kept pixel would show it; unblended parts
                // lie on opaque pixels, which blending leaves alike.
                if (c.Kept[y / Block * 4 + x / Block] == '#')
                {
                    ASSERT_TRUE(coverage.Blended[pixel] == 1 || (coverage.Blended[pixel] == 0 && coverage.Unblended[pixel] > 0))
                        << c.Name << ": kept pixel " << x << ", " << y << " drawn " << coverage.Blended[pixel]
                        << " times blended and " << coverage.Unblended[pixel] << " not";
                }
            }
        EXPECT_LE(blended, c.MostBlended) << c.Name;
    }
}

// A scissored draw costs a draw of its own: a sprite is split only where
// that spares a square of 64 pixels a side or more.
TEST(SpriteAreasTest, OnlyASpriteWithEnoughToSpareIsSplit)
{
    const struct Case
    {
        const char* Name;
        // The sprite's pixels, and the kept block at the window's top-right.
        CellGrid::Run Sprite;
        CellGrid::Run Kept;
        bool Split;
    } cases[] = {
        {"a small sprite half left out", {0, 0, 60, 60}, {30, 0, Width, Height}, false},
        {"a large sprite half left out", {0, 0, Width, Height}, {Width / 2, 0, Width, Height}, true},
        {"a large sprite less a sliver left out", {0, 0, Width, Height}, {Cell, 0, Width, Height}, false},
    };
    for (const Case& c : cases)
    {
        CellGrid kept;
        kept.Reset(Width, Height);
        kept.MarkAll();
        kept.UnmarkWithin({0, 0, c.Kept.Left, Height});
        const std::array<Point, 4> corners = CornersOf(c.Sprite, Width, Height);
        SpriteAreas areas;
        EXPECT_EQ(c.Split, areas.Find({nullptr, Matrix(), false, &kept, {0, 0, 0, 0}}, corners.data(), Width, Height))
            << c.Name;
    }
}

// Planning a sprite costs what its own cells cost: the same sprite in a
// window of nine times the pixels looks at as many cells.
TEST(SpriteAreasTest, ASpriteLooksOnlyAtTheCellsUnderIt)
{
    const struct Case
    {
        int WindowWidth;
        int WindowHeight;
    } windows[] = {{1280, 720}, {3840, 2160}};
    // 200 by 120 pixels from (100, 100), a cell under it left uncovered.
    const CellGrid::Run sprite{100, 100, 300, 220};
    std::vector<int> visited;
    for (const Case& window : windows)
    {
        CellGrid kept;
        kept.Reset(window.WindowWidth, window.WindowHeight);
        kept.MarkAll();
        kept.UnmarkWithin({8 * Cell, 8 * Cell, 9 * Cell, 9 * Cell});
        const std::array<Point, 4> corners = CornersOf(sprite, window.WindowWidth, window.WindowHeight);
        SpriteAreas areas;
        areas.Find({nullptr, Matrix(), false, &kept, {0, 0, 0, 0}}, corners.data(), window.WindowWidth,
                   window.WindowHeight);
        visited.push_back(areas.GetCellsVisited());
    }
    // A pixel to spare each way may reach one cell further.
    const int under = (sprite.Right - sprite.Left + 2) / Cell + 2;
    const int over = (sprite.Top - sprite.Bottom + 2) / Cell + 2;
    EXPECT_GT(visited[0], 0);
    EXPECT_LE(visited[0], under * over);
    EXPECT_EQ(visited[0], visited[1]);
}
}
