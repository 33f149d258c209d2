#pragma once

#include <vector>

#include "engine/math/Point.h"

namespace VantorEngine
{
class Color;
class Mesh;
class VertexBatch;

// Which cells of a coarse grid over the window a layer was drawn into this
// frame, so the layer is laid over the picture only there: elsewhere it holds
// nothing, and blending nothing changes no pixel. Cells are squares of whole
// window pixels, so every pixel, and each of its samples, lies in exactly one.
class CoverageGrid
{
public:
    static constexpr int CellSize = 64;

    // A rectangle of marked cells, in window pixels from the bottom-left,
    // right and top exclusive.
    struct Run
    {
        int Left;
        int Bottom;
        int Right;
        int Top;

        bool operator==(const Run& other) const;
        bool operator!=(const Run& other) const;
        bool IsEmpty() const;
        // The part of this run that lies in other.
        Run Within(const Run& other) const;
        int Area() const;

        // The pixels of a window width by height pixels that a shape with
        // these corners in normalised device coordinates may touch: its
        // bounding box, a pixel to spare each way for the rasteriser's
        // rounding, within the window; the whole window when a corner is not
        // finite.
        static Run Around(const Point* corners, int count, int width, int height);
        // The pixels, and all their samples, wholly inside the bounding box
        // of these corners, a pixel to spare each way; empty when a corner
        // is not finite.
        static Run Inside(const Point* corners, int count, int width, int height);
    };

    // Forgets every mark, for a window of that size in pixels.
    void Reset(int windowWidth, int windowHeight);
    // Marks the cells under the bounding box of points in normalised device
    // coordinates, grown by a pixel each way, that meet within (the whole
    // window if not given).
    void Mark(const Point* points, int count);
    void Mark(const Point* points, int count, const Run& within);
    void MarkAll();
    // Keeps only the marks other also has; both grids are of one window.
    void Intersect(const CoverageGrid& other);
    // Clears the marks other has; both grids are of one window.
    void Subtract(const CoverageGrid& other);
    // Clears the marks of the cells that lie, a pixel to spare each way,
    // wholly inside the faces of mesh at vertices (normalised device
    // coordinates, one per mesh vertex). Only what the faces certainly cover
    // is cleared: a cell crossed by the edge of the area they cover, or by a
    // face that folds over its neighbour, keeps its mark.
    void UnmarkInside(const Mesh& mesh, const Point* vertices, int count);
    // Clears the marks of the cells that lie wholly within pixels.
    void UnmarkWithin(const Run& pixels);
    bool IsEmpty() const;
    bool IsFull() const;

    // Every run of marked cells, row by row from the bottom; runs of the
    // same columns in neighbouring rows make one rectangle, so a scissor or
    // a quad spans them all.
    const std::vector<Run>& FindMarkedRuns();
    // Whether the triangle abc in normalised device coordinates may cover a
    // pixel of run; false only when a side of one parts them.
    bool MayReach(const Run& run, const Point& a, const Point& b, const Point& c) const;

    // Adds each run of marked cells to the batch as one quad of
    // color, in the order a full-screen quad takes its corners, with the
    // texture coordinates of a layer's render target (t = 0 at the bottom).
    void AddMarkedRuns(VertexBatch& batch, const Color& color);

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

    // Keeps the marks of the cells other has marked, or has not.
    void KeepWhere(const CoverageGrid& other, bool marked);
    float DeviceX(int pixel) const;
    float DeviceY(int pixel) const;
    // Fills FaceCorners with the faces of mesh that may cover a cell.
    void GatherFaces(const Mesh& mesh, const Point* vertices, int count);
    // The edges of FaceCorners not shared by two faces that turn the same
    // way and lie on either side of them: where the covered area may end.
    void FindOpenEdges();
    // Marks in Crossed every cell that segment comes within a pixel of.
    void MarkCrossed(const Point& from, const Point& to);
    // Marks in Covered every cell whose centre lies inside the triangle.
    void MarkCentresInside(const Point& a, const Point& b, const Point& c);
    Point ToPixels(const Point& device) const;

    int Width = 0;
    int Height = 0;
    int Columns = 0;
    int Rows = 0;
    bool Empty = true;
    // Row by row from the bottom-left cell.
    std::vector<bool> Cells;
    // Reused by UnmarkInside and FindMarkedRuns.
    std::vector<Point> FaceCorners;
    std::vector<FaceEdge> Edges;
    std::vector<bool> Crossed;
    std::vector<bool> Covered;
    std::vector<Run> Runs;
};
}
