/*
 * Checks how a grid laid over a window marks, clears, combines and reports its cells. A test sizes
 * a grid with Reset, marks a box or everything, applies the operation it is about and reads the
 * result back as runs, mostly through Testing::MarksOf. Its string has the bottom row as the first
 * four characters and the upper row as the last four. Runs are pixel rectangles given as left,
 * bottom, right and top, with right and top exclusive. The expected values share one rule: marking
 * rounds outwards to whole cells and clearing rounds inwards, so a cell in doubt keeps its mark.
 */
#include "engine/rendering/CellGrid.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/rendering/CellGridTesting.h"
#include "tests/support/NotFinite.h"

using VantorEngine::CellGrid;
using VantorEngine::Point;

namespace
{
using Testing::Cell;
using Testing::GridHeight;
using Testing::GridWidth;

// The device coordinate of a pixel edge of the test window.
float DeviceX(float pixel)
{
    // Pixel 0 gives -1, 2 * Cell gives 0 and GridWidth gives 1. The float factor comes first, so
    // the division is not an integer one.
    return 2.0f * pixel / GridWidth - 1.0f;
}

// A grid with the cells under the box of two corners in device coordinates
// marked, within area.
CellGrid MarkedBetween(Point from, Point to, const CellGrid::Run& area)
{
    CellGrid grid;
    grid.Reset(Testing::GridWidth, Testing::GridHeight);
    const Point corners[2] = {from, to};
    grid.Mark(corners, 2, area);
    return grid;
}

TEST(CellGridTest, MarksStayWithinTheirAreaAndCombineCellByCell)
{
    const CellGrid::Run window{0, 0, Testing::GridWidth, Testing::GridHeight};
    const struct Case
    {
        const char* Name;
        CellGrid Grid;
        const char* Marks;
    } cases[] = {
        {"the window within the middle of the bottom row",
         MarkedBetween(Point(-1, -1), Point(1, 1), {Cell, 0, 3 * Cell, Cell}), ".##....."},
        // Grown by a pixel, the box reaches into the next column.
        {"the left half within the window", MarkedBetween(Point(-1, -1), Point(0, 1), window), "###.###."},
        {"a box beside its area", MarkedBetween(Point(0.5f, -1), Point(1, 1), {0, 0, 2 * Cell, 2 * Cell}), "........"},
        {"a box past the window", MarkedBetween(Point(1.5f, -1), Point(2, 1), window), "........"},
    };
    // Taken by copy because MarksOf needs a grid it may change, while the table is const.
    for (Case c : cases)
        EXPECT_EQ(c.Marks, Testing::MarksOf(c.Grid)) << c.Name;

    // The left half, and the bottom row.
    CellGrid half = MarkedBetween(Point(-0.9f, -0.9f), Point(-0.1f, 0.9f), window);
    // The corners stop 0.1 short of the cell borders, so growing the box by a pixel does not pull
    // in another row or column.
    const CellGrid bottom = MarkedBetween(Point(-0.9f, -0.9f), Point(0.9f, -0.1f), window);
    // Works on a copy, as half is needed unchanged for Subtract. Half holds columns 0 and 1 of
    // both rows and bottom holds the whole bottom row: they share the two bottom-left cells, and
    // taking bottom away leaves the two above them.
    CellGrid common = half;
    common.Intersect(bottom);
    EXPECT_EQ("##......", Testing::MarksOf(common));
    half.Subtract(bottom);
    EXPECT_EQ("....##..", Testing::MarksOf(half));
}

TEST(CellGridTest, RunsOfTheSameColumnsInNeighbouringRowsMakeOneRectangle)
{
    const CellGrid::Run window{0, 0, Testing::GridWidth, Testing::GridHeight};
    CellGrid grid = MarkedBetween(Point(-1, -1), Point(0, 1), window);
    EXPECT_EQ(std::vector<CellGrid::Run>({{0, 0, 3 * Cell, 2 * Cell}}), grid.FindMarkedRuns());
    // The bottom row too: its run is wider than the one above it.
    const Point bottom[2] = {Point(-0.9f, -0.9f), Point(0.9f, -0.1f)};
    // Adds to the marks already there. The bottom row grows from three columns to four while the
    // upper one stays at three, so the single rectangle splits into two runs, lowest first.
    grid.Mark(bottom, 2);
    EXPECT_EQ(std::vector<CellGrid::Run>({{0, 0, 4 * Cell, Cell}, {0, Cell, 3 * Cell, 2 * Cell}}), grid.FindMarkedRuns());
}

TEST(CellGridTest, RunsWithinPixelsComeOnlyFromTheCellsThosePixelsMeet)
{
    const struct Case
    {
        const char* Name;
        CellGrid::Run Pixels;
        std::vector<CellGrid::Run> Runs;
        // The cells the search may look at, marked or not. Pixels from one and a half cells to one
        // pixel into the third column meet two columns in two rows, hence 4.
        int CellsVisited;
    } cases[] = {
        {"a pixel of one cell", {Cell + 3, Cell + 3, Cell + 4, Cell + 4}, {{Cell, Cell, 2 * Cell, 2 * Cell}}, 1},
        // Whole cells, though the pixels only graze the outer ones.
        {"across the middle columns", {Cell + Cell / 2, 0, 2 * Cell + 1, GridHeight},
         {{Cell, 0, 2 * Cell, Cell}, {Cell, Cell, 3 * Cell, 2 * Cell}}, 4},
        {"past the window", {-GridWidth, -GridHeight, 2 * GridWidth, 2 * GridHeight},
         {{0, 0, 2 * Cell, Cell}, {0, Cell, 4 * Cell, 2 * Cell}}, 8},
        {"beside the window", {GridWidth, 0, 2 * GridWidth, GridHeight}, {}, 0},
    };
    for (const Case& c : cases)
    {
        CellGrid grid;
        grid.Reset(Testing::GridWidth, Testing::GridHeight);
        grid.MarkAll();
        // Clears the right half of the bottom row, leaving "##..####", so that the rows give
        // different runs and a search also meets clear cells.
        grid.UnmarkWithin({2 * Cell, 0, GridWidth, Cell});
        EXPECT_EQ(c.Runs, grid.FindMarkedRuns(c.Pixels)) << c.Name;
        // Read after the search it counts. The expected 0 beside the window shows that marking and
        // clearing add nothing to it.
        EXPECT_EQ(c.CellsVisited, grid.GetCellsVisited()) << c.Name;
    }
}

TEST(CellGridTest, OnlyCellsWhollyWithinTheirPixelsLoseTheirMarks)
{
    const struct Case
    {
        const char* Name;
        CellGrid::Run Pixels;
        const char* Marks;
    } cases[] = {
        {"three whole columns", {Cell, 0, GridWidth, GridHeight}, "#...#..."},
        {"a pixel short of a column", {Cell + 1, 0, GridWidth, GridHeight}, "##..##.."},
        {"the bottom row, a pixel short of the top", {0, 0, GridWidth, GridHeight - 1}, "....####"},
        {"past the window", {-Cell, -Cell, 2 * GridWidth, 2 * GridWidth}, "........"},
        {"none", {0, 0, 0, 0}, "########"},
    };
    for (const Case& c : cases)
    {
        CellGrid grid;
        grid.Reset(Testing::GridWidth, Testing::GridHeight);
        grid.MarkAll();
        // A range starting at Cell + 1 misses the first pixel of the second column, so that column
        // stays marked and only the last two are cleared.
        grid.UnmarkWithin(c.Pixels);
        EXPECT_EQ(c.Marks, Testing::MarksOf(grid)) << c.Name;
    }
}

TEST(CellGridTest, ALargerCellIsMarkedFoundAndClearedWhole)
{
    constexpr int Large = 4 * Cell;
    CellGrid grid(Large);
    // Four by two of the large cells, the layout MarksOf needs for its eight characters.
    grid.Reset(4 * Large, 2 * Large);
    // A box of a few pixels well inside the second column of the bottom row.
    const auto device = [](int pixel, int size) { return 2.0f * static_cast<float>(pixel) / size - 1.0f; };
    const Point corners[2] = {Point(device(Large + 10, 4 * Large), device(10, 2 * Large)),
                              Point(device(Large + 20, 4 * Large), device(20, 2 * Large))};
    grid.Mark(corners, 2);
    EXPECT_EQ(".#......", Testing::MarksOf(grid));
    // The parentheses keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(std::vector<CellGrid::Run>{(CellGrid::Run{Large, 0, 2 * Large, Large})}, grid.FindMarkedRuns());

    // The right bound is exclusive, so this leaves out the cell's last pixel column.
    grid.UnmarkWithin({Large, 0, 2 * Large - 1, Large});
    EXPECT_EQ(".#......", Testing::MarksOf(grid)) << "a pixel short of the cell";
    grid.UnmarkWithin({Large, 0, 2 * Large, Large});
    EXPECT_EQ("........", Testing::MarksOf(grid));
}

TEST(CellGridTest, ClearLargerCellsClearTheSmallCellsTheyHold)
{
    const struct Case
    {
        const char* Name;
        int LargeCell;
        CellGrid::Run Cleared;
        const char* Marks;
    } cases[] = {
        {"the left of two", 2 * Cell, {0, 0, 2 * Cell, 2 * Cell}, "..##..##"},
        // Its cells reach past the window, which cuts the last one short.
        {"the last, cut short by the window", 3 * Cell, {3 * Cell, 0, GridWidth, GridHeight}, "###.###."},
        {"none", 2 * Cell, {0, 0, 0, 0}, "########"},
        // Cells of a cell and a half: the second small cell lies across the
        // first two in the row, the upper row across two rows.
        {"side by side, holding the cell across them", 3 * Cell / 2, {0, 0, 3 * Cell, GridHeight}, "...#####"},
    };
    for (const Case& c : cases)
    {
        CellGrid large(c.LargeCell);
        // Both grids span the same pixels, so their cells can be compared by position though their
        // sizes differ.
        large.Reset(GridWidth, GridHeight);
        large.MarkAll();
        large.UnmarkWithin(c.Cleared);
        CellGrid small;
        small.Reset(GridWidth, GridHeight);
        small.MarkAll();
        // Clear large cells join along a row but not from row to row. With cells of a cell and a
        // half, the second small cell spans two clear columns and is cleared, while the upper
        // small row crosses the border at 3 * Cell / 2 and keeps its marks, though the large cells
        // on both sides are clear.
        small.UnmarkWithinClear(large);
        EXPECT_EQ(c.Marks, Testing::MarksOf(small)) << c.Name;
    }
}

TEST(CellGridTest, TheInsideOfABoxIsItsWholePixelsLessOneEachWay)
{
    const struct Case
    {
        const char* Name;
        std::vector<Point> Corners;
        // The inset comes before the cut to the window: a box ending at the window's edges loses a
        // pixel on each side, while one reaching far past them gives the full window.
        CellGrid::Run Inside;
    } cases[] = {
        {"the window", {Point(-1, -1), Point(1, 1)}, {1, 1, GridWidth - 1, GridHeight - 1}},
        // Edges half a pixel past a half and one and a half cells leave the
        // whole pixels between.
        {"half pixels", {Point(DeviceX(Cell / 2 + 0.5f), -1), Point(DeviceX(3 * Cell / 2 + 0.5f), 1)},
         {Cell / 2 + 2, 1, 3 * Cell / 2 - 1, GridHeight - 1}},
        {"past the window", {Point(-3, -3), Point(3, 3)}, {0, 0, GridWidth, GridHeight}},
        {"not finite", {Point(-1, -1), Point(Testing::NaN, 1)}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        const CellGrid::Run inside =
            CellGrid::Run::Inside(c.Corners.data(), static_cast<int>(c.Corners.size()), Testing::GridWidth, Testing::GridHeight);
        // An empty result may have any bounds, so only its emptiness is compared.
        EXPECT_TRUE(c.Inside.IsEmpty() ? inside.IsEmpty() : c.Inside == inside) << c.Name << ": " << inside.Left << ", " << inside.Bottom << ", "
                                    << inside.Right << ", " << inside.Top;
    }
}

TEST(CellGridTest, ApartRunsNeverMeetNotEvenAtACorner)
{
    const CellGrid::Run window{0, 0, Testing::GridWidth, Testing::GridHeight};
    const struct Case
    {
        const char* Name;
        Point From;
        Point To;
        Point AlsoFrom;
        Point AlsoTo;
        std::vector<CellGrid::Run> Runs;
    } cases[] = {
        {"stacked runs of different widths", Point(-0.9f, -0.9f), Point(0.9f, -0.1f), Point(-0.9f, 0.1f),
         Point(-0.6f, 0.9f), {{0, 0, GridWidth, GridHeight}}},
        {"cells touching at a corner", Point(-0.9f, -0.9f), Point(-0.6f, -0.1f), Point(-0.4f, 0.1f),
         Point(-0.1f, 0.9f), {{0, 0, 2 * Cell, 2 * Cell}}},
        {"cells a column apart", Point(-0.9f, -0.9f), Point(-0.6f, -0.1f), Point(0.1f, 0.1f), Point(0.4f, 0.9f),
         {{0, 0, Cell, Cell}, {2 * Cell, Cell, 3 * Cell, 2 * Cell}}},
    };
    for (const Case& c : cases)
    {
        CellGrid grid = MarkedBetween(c.From, c.To, window);
        const Point also[2] = {c.AlsoFrom, c.AlsoTo};
        // The second box lies in the other row and covers different columns, so the search reports
        // two separate runs for SetApart to work on.
        grid.Mark(also, 2);
        std::vector<CellGrid::Run> runs = grid.FindMarkedRuns();
        // Replaces runs that touch with the box around them, which may take in unmarked cells: two
        // cells meeting at a corner become a block of four. An empty column between them keeps
        // them separate.
        CellGrid::SetApart(runs);
        EXPECT_EQ(c.Runs, runs) << c.Name;
    }
}
}
