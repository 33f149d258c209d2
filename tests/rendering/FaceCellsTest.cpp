#include "engine/rendering/FaceCells.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/rendering/Mesh.h"
#include "tests/rendering/CellGridTesting.h"

using VantorEngine::CellGrid;
using VantorEngine::Color;
using VantorEngine::FaceCells;
using VantorEngine::IndexedFace;
using VantorEngine::Mesh;
using VantorEngine::Point;

namespace
{
struct Faces
{
    std::vector<Point> Vertices;
    std::vector<IndexedFace> Indices;
};

// In a window of 4 by 2 cells of that size.
std::string MarksLeftAfter(const Faces& faces, int cellSize)
{
    Mesh mesh;
    for (const Point& vertex : faces.Vertices)
        mesh.AddVertex(vertex, Point());
    for (const IndexedFace& face : faces.Indices)
        mesh.AddFace(face, Color());
    CellGrid grid(cellSize);
    grid.Reset(4 * cellSize, 2 * cellSize);
    grid.MarkAll();
    FaceCells().UnmarkInside(grid, mesh, faces.Vertices.data(), static_cast<int>(faces.Vertices.size()));
    return Testing::MarksOf(grid);
}

TEST(FaceCellsTest, OnlyCellsWhollyInsideThePaintedAreaLoseTheirMarks)
{
    struct Case
    {
        const char* Name;
        Faces Shape;
        const char* Left;
    };
    // In the window's own cells and in the lighting layer's larger ones.
    for (const int cell : {CellGrid::CellSize, 4 * CellGrid::CellSize})
    {
        const float width = 4.0f * static_cast<float>(cell);
        const float height = 2.0f * static_cast<float>(cell);
        const Case cases[] = {
            {"a quad past every edge",
             {{Point(-2, -2), Point(2, -2), Point(2, 2), Point(-2, 2)}, {{0, 1, 2}, {0, 2, 3}}},
             "........"},
            // As a light's fan cut to the view ends: no pixel lies past its edges.
            {"a quad along every edge",
             {{Point(-1, -1), Point(1, -1), Point(1, 1), Point(-1, 1)}, {{0, 1, 2}, {0, 2, 3}}},
             "........"},
            // The multisampled window's outermost samples lie 1/8 pixel in: an
            // edge a fifth of a pixel in leaves them uncovered.
            {"a quad a fifth of a pixel short of the top",
             {{Point(-1, -1), Point(1, -1), Point(1, 1 - 0.4f / height), Point(-1, 1 - 0.4f / height)},
              {{0, 1, 2}, {0, 2, 3}}},
             "....####"},
            // A fan cut to the view may end a hair inside the window's edge.
            {"a quad a hair short of the top",
             {{Point(-1, -1), Point(1, -1), Point(1, 1 - 0.02f / height), Point(-1, 1 - 0.02f / height)},
              {{0, 1, 2}, {0, 2, 3}}},
             "........"},
            // Its corners lie far past any int once in pixels.
            {"a quad scaled out of all measure",
             {{Point(-1e10f, -1e10f), Point(1e10f, -1e10f), Point(1e10f, 1e10f), Point(-1e10f, 1e10f)},
              {{0, 1, 2}, {0, 2, 3}}},
             "........"},
            {"a quad a pixel short of the right edge",
             {{Point(-1, -1), Point(1 - 2.0f / width, -1), Point(1 - 2.0f / width, 1), Point(-1, 1)},
              {{0, 1, 2}, {0, 2, 3}}},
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
            EXPECT_EQ(c.Left, MarksLeftAfter(c.Shape, cell)) << c.Name << ", cells of " << cell;
    }
}

TEST(FaceCellsTest, ATriangleReachesARunUnlessASideOfEitherPartsThem)
{
    CellGrid grid;
    grid.Reset(Testing::GridWidth, Testing::GridHeight);
    // The second cell of the bottom row: x from -0.5 to 0, y from -1 to 0.
    const CellGrid::Run run{Testing::Cell, 0, 2 * Testing::Cell, Testing::Cell};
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
        EXPECT_EQ(c.Reaches, FaceCells::MayReach(grid, run, c.A, c.B, c.C)) << c.Name;
}
}
