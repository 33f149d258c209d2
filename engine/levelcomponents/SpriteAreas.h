#pragma once

#include <vector>

#include "engine/math/Matrix.h"
#include "engine/math/Point.h"
#include "engine/rendering/CellGrid.h"

namespace VantorEngine
{
class Texture;

namespace LevelComponents
{
// Where the fast frame draws one sprite quad on the window: the scissored
// areas that hold every pixel of it still to be seen, and which of them may
// be drawn without blending. The multisampled window's rasteriser lets a
// scissor's left and top edges through to half the samples of the pixels
// beyond, so no two blended areas ever meet; unblended ones, which write the
// same colour however often, may. Finds; draws nothing.
class SpriteAreas
{
public:
    // One scissored draw of the quad.
    struct Area
    {
        CellGrid::Run Scissor;
        bool Blended;
    };

    // What the sprite is drawn with and what of it may be left out.
    struct Sprite
    {
        // Null for none.
        const Texture* Picture;
        // Model space to device coordinates.
        Matrix Placement;
        // Whether a clear texel leaves the pixel under it as it was.
        bool ClearLeavesPixel;
        // The cells it is kept in, null for everywhere.
        CellGrid* Kept;
        // The window pixels it paints over whatever lay there.
        CellGrid::Run Opaque;
    };

    // Finds the areas for the quad at corners (device coordinates) in a
    // window of width by height pixels; false where drawing it whole,
    // blended and unscissored, costs about as much.
    bool Find(const Sprite& sprite, const Point* corners, int width, int height);
    const std::vector<Area>& Get() const;
    // How many cells of the kept grid the last Find looked at: those under
    // the sprite, whatever the window's size.
    int GetCellsVisited() const;

private:
    // The pixels the placed quad may change: where its visible texels lie
    // when a clear texel leaves the pixel under it as it was, else whole.
    static CellGrid::Run FindVisiblePixels(const Sprite& sprite, const CellGrid::Run& whole, int width, int height);
    // Adds area: unblended within the opaque pixels, blended around them.
    void Split(const CellGrid::Run& area, const CellGrid::Run& opaque);
    // Trims from the unblended areas what the blended ones cover; returns
    // the pixels left to draw without blending.
    int LeaveToBlended();

    std::vector<CellGrid::Run> Kept;
    int CellsVisited = 0;
    std::vector<Area> Areas;
    // The parts to blend, before they are set apart.
    std::vector<CellGrid::Run> Blended;
};
}
}
