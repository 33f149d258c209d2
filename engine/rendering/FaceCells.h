#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/math/Point.h"
#include "engine/rendering/CellGrid.h"

namespace VantorEngine
{
class Mesh;

// The geometry between a mesh's faces and a cell grid: which cells lie
// wholly inside the area the faces paint, and whether a triangle may reach a
// run of cells. Keeps its working arrays from call to call.
class FaceCells
{
public:
    // How far inside the window's border an edge of a painted area may lie
    // and still count as running along it. The 4x multisampled window has
    // samples 1/8 pixel in from its border, so an edge 1/8 pixel in leaves
    // some unpainted; this is well short of that, and spares the rounding of
    // a fan cut to the view.
    static constexpr float BorderSlack = 1.0f / 32.0f;
    // How far past the window a face must lie to be left out of the painted
    // area: more than EdgeSlack, so that the edges it leaves open lie past
    // every cell's reach.
    static constexpr float BesideSlack = 2.0f * CellGrid::EdgeSlack;

    // Clears in grid the marks of the cells that lie, EdgeSlack to spare
    // each way, wholly inside the faces of mesh at vertices (normalised
    // device coordinates, one per mesh vertex). Only what the faces certainly
    // paint is cleared: a cell crossed by the edge of the area they paint, or
    // by a face that folds over its neighbour, keeps its mark.
    void UnmarkInside(CellGrid& grid, const Mesh& mesh, const Point* vertices, int count);
    // Whether the triangle abc in normalised device coordinates may touch a
    // pixel of run of grid; false only when a side of one parts them.
    static bool MayReach(const CellGrid& grid, const CellGrid::Run& run, const Point& a, const Point& b,
                         const Point& c);

private:
    // A face's edge between two corners in window pixels, lower first, and
    // the side of it the face lies on (0 for a flat face), for finding the
    // edges two faces of one turning share.
    struct FaceEdge
    {
        Point Low;
        Point High;
        int Side;
    };

    // The cells of the grid that FaceCorners may reach: Columns by Rows from
    // the cell at Column, Row.
    struct CellBox
    {
        int Column;
        int Row;
        int Columns;
        int Rows;
    };

    // The cell of the grid a pixel coordinate lies in, from -1 to cells for
    // coordinates before or past the grid, however far.
    int CellOf(float pixel, int cells) const;
    // Fills FaceCorners with the faces of mesh that may paint a cell.
    void GatherFaces(const Mesh& mesh, const Point* vertices, int count);
    // Finds Box.
    void FindBox();
    // The index in Crossed and Covered of a cell of the box.
    std::size_t InBox(int column, int row) const;
    // The edges of FaceCorners not shared by two faces that turn the same
    // way and lie on either side of them: where the painted area may end.
    void FindOpenEdges();
    // Marks in Crossed every cell that segment comes within EdgeSlack of.
    void MarkCrossed(const Point& from, const Point& to);
    // Marks in Covered every cell whose centre lies inside the triangle.
    void MarkCentresInside(const Point& a, const Point& b, const Point& c);
    // The leftmost and rightmost points where the triangle of corners meets
    // the level line at y; left past right where it misses it.
    static std::pair<float, float> SpanAt(const Point* corners, float y);
    Point ToPixels(const Point& device) const;

    // The grid being worked on.
    const CellGrid* Grid = nullptr;
    CellBox Box{0, 0, 0, 0};
    std::vector<Point> FaceCorners;
    std::vector<FaceEdge> Edges;
    // A byte a cell of the box, 1 where set.
    std::vector<unsigned char> Crossed;
    std::vector<unsigned char> Covered;
};
}
