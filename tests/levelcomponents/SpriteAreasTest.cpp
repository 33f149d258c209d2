#include "engine/levelcomponents/SpriteAreas.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/rendering/CellGridTesting.h"

using Testing::Cell;
using Testing::GridHeight;
using Testing::GridWidth;
using VantorEngine::CellGrid;
using VantorEngine::Matrix;
using VantorEngine::Point;
using VantorEngine::LevelComponents::SpriteAreas;

namespace
{
// How often each pixel of the test window is drawn, blended and not.
struct Coverage
{
    std::vector<int> Blended = std::vector<int>(GridWidth * GridHeight);
    std::vector<int> Unblended = std::vector<int>(GridWidth * GridHeight);
};

Coverage CoverageOf(const std::vector<SpriteAreas::Area>& areas)
{
    Coverage coverage;
    for (const SpriteAreas::Area& area : areas)
        for (int y = area.Scissor.Bottom; y < area.Scissor.Top; ++y)
            for (int x = area.Scissor.Left; x < area.Scissor.Right; ++x)
                ++(area.Blended ? coverage.Blended : coverage.Unblended)[y * GridWidth + x];
    return coverage;
}

// A sprite over the whole test window, kept in the cells marked "#" (row by
// row from the bottom-left, as Testing::MarksOf writes them) and opaque
// within opaque.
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
        {"a thin opaque band across a run", "....##..", {0, 0, GridWidth, Cell + Cell / 4}, 2 * Cell * (3 * Cell / 4)},
        // The blended edges of a staircase meet, so they are drawn as one
        // box over the opaque pixels between them.
        {"blended edges around a staircase", "#.#.####", {Cell / 2, 0, GridWidth, Cell + Cell / 2}, GridWidth * GridHeight},
        {"no opaque pixels", "#..#....", {0, 0, 0, 0}, 2 * Cell * Cell},
    };
    const Point corners[4] = {Point(1, 1), Point(-1, 1), Point(-1, -1), Point(1, -1)};
    for (const Case& c : cases)
    {
        CellGrid kept;
        kept.Reset(GridWidth, GridHeight);
        kept.MarkAll();
        for (int cell = 0; cell < 8; ++cell)
            if (c.Kept[cell] == '.')
                kept.UnmarkWithin({cell % 4 * Cell, cell / 4 * Cell, (cell % 4 + 1) * Cell, (cell / 4 + 1) * Cell});
        ASSERT_EQ(c.Kept, Testing::MarksOf(kept)) << c.Name;

        SpriteAreas areas;
        ASSERT_TRUE(areas.Find({nullptr, Matrix(), false, &kept, c.Opaque}, corners, GridWidth, GridHeight)) << c.Name;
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
        for (int y = 0; y < GridHeight; ++y)
            for (int x = 0; x < GridWidth; ++x)
            {
                const int pixel = y * GridWidth + x;
                blended += coverage.Blended[pixel] > 0;
                // Blended twice, a kept pixel would show it; unblended parts
                // lie on opaque pixels, which blending leaves alike.
                if (c.Kept[y / Cell * 4 + x / Cell] == '#')
                {
                    ASSERT_TRUE(coverage.Blended[pixel] == 1 || (coverage.Blended[pixel] == 0 && coverage.Unblended[pixel] > 0))
                        << c.Name << ": kept pixel " << x << ", " << y << " drawn " << coverage.Blended[pixel]
                        << " times blended and " << coverage.Unblended[pixel] << " not";
                }
            }
        EXPECT_LE(blended, c.MostBlended) << c.Name;
    }
}
}
