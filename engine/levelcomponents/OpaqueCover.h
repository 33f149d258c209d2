#pragma once

#include <cstddef>
#include <vector>

#include "engine/levelcomponents/DepthEntry.h"
#include "engine/math/Matrix.h"
#include "engine/math/Point.h"
#include "engine/rendering/CellGrid.h"
#include "engine/rendering/FaceCells.h"

namespace VantorEngine
{
class Texture;

namespace Components
{
class Model;
class Sprite;
}

namespace LevelComponents
{
class Placement;

// What the opaque models and sprites of a frame's window layer paint over.
// Found from the last drawn back, it tells each sprite the cells that nothing
// opaque drawn after it covers wholly, the only ones it need be drawn in, and
// keeps the cells that nothing opaque covers at all, the only ones the
// window's clear need reach. Reads the depth order; draws nothing.
class OpaqueCover
{
public:
    // What was found for one entry of the depth order; as made, nothing of
    // the entry may be left out.
    struct Entry
    {
        // The cells its sprite is kept in, null for everywhere.
        CellGrid* Kept = nullptr;
        // Whether its model leaves nothing of what lay under its faces.
        bool OpaqueModel = false;
        // The window pixels its placed sprite paints over whatever lay there.
        CellGrid::Run OpaquePixels{0, 0, 0, 0};
    };

    // Finds every window-layer entry's cover in a frame's depth order, its
    // parts placed as placement puts them and seen through view.
    void Find(const std::vector<DepthEntry>& order, const Matrix& view, const Placement& placement);
    // What was found for the entry at index in the depth order; nothing is
    // left out of an interface entry's parts.
    Entry Of(std::size_t index);
    // The cells nothing opaque in the window layer covers.
    CellGrid& GetUncovered();

private:
    // An entry's findings, its kept cells as an index into Snapshots (-1 for
    // everywhere).
    struct Found
    {
        int Kept;
        bool OpaqueModel;
        CellGrid::Run OpaquePixels;
    };

    // Whether drawing the model leaves nothing of what lay under its faces.
    static bool IsOpaque(const Components::Model& model);
    // The sprite's texture where drawing it may paint over whatever lay
    // there, else null.
    static const Texture* FindOpaqueTexture(const Components::Sprite& sprite);
    // The window pixels a sprite of that texture, placed through toDevice,
    // paints over whatever lay there (empty where it cannot be told).
    static CellGrid::Run FindOpaquePixels(const Texture& texture, const Matrix& toDevice);

    // The index in Snapshots of a copy of Uncovered as it now stands; taken
    // counts the copies this frame has made.
    int SnapshotUncovered(std::size_t& taken);

    std::vector<Found> Entries;
    // What the opaque models and sprites drawn after a point of the window
    // layer leave uncovered; once found, what none of them covers.
    CellGrid Uncovered;
    // Its copies for the sprites that lie under them, reused from frame to
    // frame.
    std::vector<CellGrid> Snapshots;
    // Finds the cells an opaque model paints wholly.
    FaceCells Faces;
    // An opaque model's vertices on the window.
    std::vector<Point> Vertices;
};
}
}
