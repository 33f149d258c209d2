#pragma once

#include <vector>

#include "engine/math/Point.h"

namespace VantorEngine
{
class VertexBatch;

// Which cells of a coarse grid over the window a layer was drawn into this
// frame, so the layer is laid over the picture only there: elsewhere it holds
// nothing, and blending nothing changes no pixel. Cells are squares of whole
// window pixels, so every pixel, and each of its samples, lies in exactly one.
class CoverageGrid
{
public:
    static constexpr int CellSize = 64;

    // Forgets every mark, for a window of that size in pixels.
    void Reset(int windowWidth, int windowHeight);
    // Marks the cells under the bounding box of points in normalised device
    // coordinates, grown by a pixel each way.
    void Mark(const Point* points, int count);
    void MarkAll();
    bool IsEmpty() const;

    // Adds each run of marked cells along a row to the batch as one quad, in
    // the order a full-screen quad takes its corners, with the texture
    // coordinates of a layer's render target (t = 0 at the bottom) in white.
    void AddMarkedRuns(VertexBatch& batch) const;

private:
    float DeviceX(int pixel) const;
    float DeviceY(int pixel) const;

    int Width = 0;
    int Height = 0;
    int Columns = 0;
    int Rows = 0;
    bool Empty = true;
    // Row by row from the bottom-left cell.
    std::vector<bool> Cells;
};
}
