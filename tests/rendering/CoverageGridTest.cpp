#include "engine/rendering/CoverageGrid.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/rendering/Mesh.h"
#include "tests/support/NotFinite.h"

using VantorEngine::Color;
using VantorEngine::CoverageGrid;
using VantorEngine::IndexedFace;
using VantorEngine::Mesh;
using VantorEngine::Point;

namespace
{
// A window of 4 by 2 cells: 256 by 128 pixels.
constexpr int Width = 256;
constexpr int Height = 128;

struct Faces
{
    std::vector<Point> Vertices;
    std::vector<IndexedFace> Indices;
};

// The marked cells row by row from the bottom-left, "#" marked, "." clear.
std::string MarksOf(CoverageGrid& grid)
{
    std::string marks(8, '.');
    for (const CoverageGrid::Run& run : grid.FindMarkedRuns())
        for (int y = run.Bottom; y < run.Top; y += CoverageGrid::CellSize)
            for (int x = run.Left; x < run.Right; x += CoverageGrid::CellSize)
                marks[y / CoverageGrid::CellSize * 4 + x / CoverageGrid::CellSize] = '#';
    EXPECT_EQ(grid.IsEmpty(), marks == "........");
    return marks;
}

std::string MarksLeftAfter(const Faces& faces)
{
    Mesh mesh;
    for (const Point& vertex : faces.Vertices)
        mesh.AddVertex(vertex, Point());
    for (const IndexedFace& face : faces.Indices)
        mesh.AddFace(face, Color());
    CoverageGrid grid;
    grid.Reset(Width, Height);
    grid.MarkAll();
    grid.UnmarkInside(mesh, faces.Vertices.data(), static_cast<int>(faces.Vertices.size()));
    return MarksOf(grid);
}

// A grid with the cells under the box of two corners in device coordinates
// marked, within area.
CoverageGrid MarkedBetween(Point from, Point to, const CoverageGrid::Run& area)
{
    CoverageGrid grid;
    grid.Reset(Width, Height);
    const Point corners[2] = {from, to};
    grid.Mark(corners, 2, area);
    return grid;
}

TEST(CoverageGridTest, OnlyCellsWhollyInsideTheCoveredAreaLoseTheirMarks)
{
    const struct Case
    {
        const char* Name;
        Faces Shape;
        const char* Left;
    } cases[] = {
        {"a quad past every edge", {{Point(-2, -2), Point(2, -2), Point(2, 2), Point(-2, 2)}, {{0, 1, 2}, {0, 2, 3}}},
         "........"},
        // As a light's fan cut to the view ends: no pixel lies past its edges.
        {"a quad along every edge", {{Point(-1, -1), Point(1, -1), Point(1, 1), Point(-1, 1)}, {{0, 1, 2}, {0, 2, 3}}},
         "........"},
        {"a quad a pixel short of the right edge",
         {{Point(-1, -1), Point(1 - 2.0f / Width, -1), Point(1 - 2.0f / Width, 1), Point(-1, 1)}, {{0, 1, 2}, {0, 2, 3}}},
         "...#...#"},
        // Its right edge runs along the border of the first and second
        // columns, a pixel too close to the second.
        {"a quad over the left half",
         {{Point(-2, -2), Point(0, -2), Point(0, 2), Point(-2, 2)}, {{0, 1, 2}, {0, 2, 3}}},
         ".###.###"},
        // A light's fan all the way round, closed by a face turning the
        // other way across the half turn behind.
        {"a closed fan",
         {{Point(0.1f, 0.1f), Point(-3, -3), Point(3, -3), Point(3, 3), Point(-3, 3)},
          {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 1, 4}}},
         "........"},
        // The second face lies on the same side of the shared diagonal as
        // the first, so the diagonal bounds the area: only the bottom-right
        // cell lies wholly below it.
        {"a face folded over its neighbour",
         {{Point(-2, -2), Point(2, 2), Point(2, -2), Point(3, -3)}, {{0, 1, 2}, {0, 1, 3}}},
         "###.####"},
        // Strips of a layered mesh meet along edges whose ends are copies.
        {"two quads meeting edge to edge with corners of their own",
         {{Point(-2, -2), Point(0.3f, -2), Point(0.3f, 2), Point(-2, 2), Point(0.3f, -2), Point(2, -2), Point(2, 2),
           Point(0.3f, 2)},
          {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7}}},
         "........"},
        {"a face naming a missing vertex", {{Point(-2, -2), Point(2, -2), Point(2, 2)}, {{0, 1, 5}}}, "########"},
        {"a flat face", {{Point(-2, -2), Point(0, 0), Point(2, 2)}, {{0, 1, 2}}}, "########"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Left, MarksLeftAfter(c.Shape)) << c.Name;
}

TEST(CoverageGridTest, MarksStayWithinTheirAreaAndCombineCellByCell)
{
    const CoverageGrid::Run window{0, 0, Width, Height};
    const struct Case
    {
        const char* Name;
        CoverageGrid Grid;
        const char* Marks;
    } cases[] = {
        {"the window within the middle of the bottom row",
         MarkedBetween(Point(-1, -1), Point(1, 1), {64, 0, 192, 64}), ".##....."},
        // Grown by a pixel, the box reaches into the next column.
        {"the left half within the window", MarkedBetween(Point(-1, -1), Point(0, 1), window), "###.###."},
        {"a box beside its area", MarkedBetween(Point(0.5f, -1), Point(1, 1), {0, 0, 128, 128}), "........"},
        {"a box past the window", MarkedBetween(Point(1.5f, -1), Point(2, 1), window), "........"},
    };
    for (Case c : cases)
        EXPECT_EQ(c.Marks, MarksOf(c.Grid)) << c.Name;

    // The left half, and the bottom row.
    CoverageGrid half = MarkedBetween(Point(-0.9f, -0.9f), Point(-0.1f, 0.9f), window);
    const CoverageGrid bottom = MarkedBetween(Point(-0.9f, -0.9f), Point(0.9f, -0.1f), window);
    CoverageGrid common = half;
    common.Intersect(bottom);
    EXPECT_EQ("##......", MarksOf(common));
    half.Subtract(bottom);
    EXPECT_EQ("....##..", MarksOf(half));
}

TEST(CoverageGridTest, RunsOfTheSameColumnsInNeighbouringRowsMakeOneRectangle)
{
    const CoverageGrid::Run window{0, 0, Width, Height};
    CoverageGrid grid = MarkedBetween(Point(-1, -1), Point(0, 1), window);
    EXPECT_EQ(std::vector<CoverageGrid::Run>({{0, 0, 192, 128}}), grid.FindMarkedRuns());
    // The bottom row too: its run is wider than the one above it.
    const Point bottom[2] = {Point(-0.9f, -0.9f), Point(0.9f, -0.1f)};
    grid.Mark(bottom, 2);
    EXPECT_EQ(std::vector<CoverageGrid::Run>({{0, 0, 256, 64}, {0, 64, 192, 128}}), grid.FindMarkedRuns());
}

TEST(CoverageGridTest, OnlyCellsWhollyWithinTheirPixelsLoseTheirMarks)
{
    const struct Case
    {
        const char* Name;
        CoverageGrid::Run Pixels;
        const char* Marks;
    } cases[] = {
        {"three whole columns", {64, 0, 256, 128}, "#...#..."},
        {"a pixel short of a column", {65, 0, 256, 128}, "##..##.."},
        {"the bottom row, a pixel short of the top", {0, 0, 256, 127}, "....####"},
        {"past the window", {-64, -64, 512, 512}, "........"},
        {"none", {0, 0, 0, 0}, "########"},
    };
    for (const Case& c : cases)
    {
        CoverageGrid grid;
        grid.Reset(Width, Height);
        grid.MarkAll();
        grid.UnmarkWithin(c.Pixels);
        EXPECT_EQ(c.Marks, MarksOf(grid)) << c.Name;
    }
}

TEST(CoverageGridTest, TheInsideOfABoxIsItsWholePixelsLessOneEachWay)
{
    const struct Case
    {
        const char* Name;
        std::vector<Point> Corners;
        CoverageGrid::Run Inside;
    } cases[] = {
        {"the window", {Point(-1, -1), Point(1, 1)}, {1, 1, 255, 127}},
        // Pixel edges 32.5 and 96.5 leave whole pixels 33 to 96.
        {"half pixels", {Point(-0.74609375f, -1), Point(-0.24609375f, 1)}, {34, 1, 95, 127}},
        {"past the window", {Point(-3, -3), Point(3, 3)}, {0, 0, 256, 128}},
        {"not finite", {Point(-1, -1), Point(Testing::NaN, 1)}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        const CoverageGrid::Run inside =
            CoverageGrid::Run::Inside(c.Corners.data(), static_cast<int>(c.Corners.size()), Width, Height);
        EXPECT_TRUE(c.Inside.IsEmpty() ? inside.IsEmpty() : c.Inside == inside) << c.Name << ": " << inside.Left << ", " << inside.Bottom << ", "
                                    << inside.Right << ", " << inside.Top;
    }
}

TEST(CoverageGridTest, ATriangleReachesARunUnlessASideOfEitherPartsThem)
{
    CoverageGrid grid;
    grid.Reset(Width, Height);
    // The second cell of the bottom row: x from -0.5 to 0, y from -1 to 0.
    const CoverageGrid::Run run{64, 0, 128, 64};
    const struct Case
    {
        const char* Name;
        Point A;
        Point B;
        Point C;
        bool Reaches;
    } cases[] = {
        {"over it", Point(-1, -1), Point(1, -1), Point(0, 1), true},
        {"wholly inside it", Point(-0.4f, -0.9f), Point(-0.1f, -0.9f), Point(-0.2f, -0.1f), true},
        {"beside it", Point(0.5f, -1), Point(1, -1), Point(1, 0), false},
        // The boxes overlap, but the long side passes above the cell.
        {"a sliver across its corner", Point(-1, -0.1f), Point(1, 1), Point(-1, 1), false},
        {"a sliver through it", Point(-1, -1), Point(1, 0.9f), Point(1, 1), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Reaches, grid.MayReach(run, c.A, c.B, c.C)) << c.Name;
}
}
