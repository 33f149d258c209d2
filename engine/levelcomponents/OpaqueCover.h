#pragma once

#include <vector>

#include "engine/rendering/CellGrid.h"
#include "engine/rendering/FaceCells.h"

namespace VantorEngine
{
namespace Components
{
class Model;
class Sprite;
}

namespace LevelComponents
{
class Renderer;

// What the opaque models and sprites of a renderer's window layer paint
// over. Found each frame from the last drawn back, it tells each sprite the
// cells that nothing opaque drawn after it covers wholly, the only ones it
// need be drawn in, and keeps the cells that nothing opaque covers at all,
// the only ones the window's clear need reach. Reads the renderer's depth
// order and places models and sprites through its records; draws nothing.
class OpaqueCover
{
public:
    explicit OpaqueCover(Renderer& renderer);

    // Tells every entry of the renderer's window layer its cells, whether its
    // model is opaque and what its sprite paints over.
    void Find();
    // The cells an entry was told, null where it may draw anywhere.
    CellGrid* CellsOf(int entryCells);
    // The cells nothing opaque in the window layer covers.
    CellGrid& GetUncovered();

private:
    // Whether drawing the model leaves nothing of what lay under its faces.
    bool IsOpaque(const Components::Model& model) const;
    // The window pixels the placed sprite paints over whatever lay there
    // (empty where it cannot be told).
    CellGrid::Run FindOpaquePixels(const Components::Sprite& sprite) const;

    Renderer& Owner;
    // What the opaque models and sprites drawn after a point of the window
    // layer leave uncovered; once found, what none of them covers.
    CellGrid Uncovered;
    // Its copies for the sprites that lie under them, reused from frame to
    // frame.
    std::vector<CellGrid> Snapshots;
    // Finds the cells an opaque model paints wholly.
    FaceCells Faces;
};
}
}
