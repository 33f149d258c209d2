#pragma once

#include <memory>

#include "engine/rendering/CellGrid.h"

namespace VantorEngine
{
class RenderState;
class RenderTarget;

namespace LevelComponents
{
// The interface layer of a renderer's frame: a clear picture of the window's
// size that takes the interface's sprites, text and cones and is laid over
// the lit window, only where the frame drew into it. Owns the layer's render
// target and the cells drawn into; draws through the render state it is
// given.
class InterfaceLayer
{
public:
    InterfaceLayer();
    ~InterfaceLayer();

    // Draws into the layer from now on.
    void Bind() const;
    // Re-makes the layer at the window's current size.
    void Resize();
    // Into the layer, which must be bound: clears it and forgets where the
    // last frame drew, or, with everywhere, counts all of it drawn.
    void Clear(RenderState& state, bool everywhere);
    // Where this frame drew into the layer, which drawing into it marks.
    CellGrid& GetDrawn();
    // Lays the layer over the bound target, by the current blend mode,
    // where this frame drew into it: elsewhere it is clear.
    void LayOver(RenderState& state);

private:
    std::unique_ptr<RenderTarget> Target;
    CellGrid Drawn;
};
}
}
