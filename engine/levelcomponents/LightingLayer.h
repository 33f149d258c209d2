#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/graphics/Texture.h"
#include "engine/levelcomponents/DepthEntry.h"
#include "engine/levelcomponents/InheritedBlend.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Point.h"
#include "engine/rendering/CellGrid.h"
#include "engine/rendering/FaceCells.h"

namespace VantorEngine
{
class RenderState;
class RenderTarget;

namespace Components
{
class Light;
}

namespace LevelComponents
{
class Light;

// The lighting layer of a renderer's frame: a picture of the window's size
// that holds the ambient light, takes every active light's fan by that
// light's blend and is then multiplied over the window. Each frame it finds
// where the layer may differ from white and, of that, where a fan reaches,
// so that filling, drawing and multiplying spare the rest of the window.
// Owns the layer's render target; draws through the render state it is given.
class LightingLayer
{
public:
    // Lights fade out past their reach: smooth, and clamped to the
    // texture's clear border.
    static const Texture::Sampling LightSampling;

    LightingLayer();
    ~LightingLayer();

    // Draws into the layer from now on.
    void Bind() const;
    // Re-makes the layer at the window's current size.
    void Resize();

    // The active lights of a frame's depth order, each fan turned through
    // view into device coordinates once, and where the layer they make may
    // differ from white. Without a light level component nothing is lit,
    // but the fans' textures are still sampled, through state, as drawing
    // them would leave them. A light whose mode names no blend function is
    // drawn with the one inherited says.
    void Gather(const std::vector<DepthEntry>& order, const Matrix& view, const LevelComponents::Light* lighting,
                RenderState& state, InheritedBlend& inherited);
    // Whether a fan may reach a cell that may differ from white: elsewhere
    // the layer is never read, so nothing need be drawn into it.
    bool IsRead() const;
    // Into the layer, which must be bound: fills the ambient light and draws
    // the gathered fans, only where the layer is read.
    void Draw(const Color& ambient, RenderState& state);
    // Multiplies the layer over the bound target, by the ambient colour
    // itself where no fan reaches.
    void MultiplyOver(const Color& ambient, RenderState& state);
    // Multiplies the whole layer over the bound target, as drawn without the
    // speed-ups.
    void MultiplyWhole(RenderState& state);

private:
    // This frame's active lights, their textures (null for none) and where
    // their fans' device coordinates start.
    struct GatheredLight
    {
        Components::Light* Source;
        Texture* LightTexture;
        std::size_t FirstVertex;
        CellGrid::Run Reach;
        // The blend function its mode falls back on where it names none.
        int InheritedFunction;
    };

    // Where in window pixels the light of an entity at position, drawn
    // through texture (null for none), may change the layer: a textured
    // light whose blend leaves a pixel under a clear source adds nothing past
    // the square its fan's texture spans; any other, the whole window.
    static CellGrid::Run FindReach(Components::Light& light, const Texture* texture, const Point& position,
                                   const Matrix& view);
    // Every gathered fan, cut to the area and to each light's reach.
    void DrawWithin(const CellGrid::Run& area, RenderState& state);
    // Null draws every face, else only those that may reach the area.
    void DrawFaces(const GatheredLight& light, const CellGrid::Run* within, RenderState& state);
    // Clears in Tinted the cells a white fan added paints wholly, and so
    // leaves white.
    void UnmarkWhitened(const Mesh& fan, const Point* vertices);
    // Whether the layer's pixels are the window's, so cells can tell them apart.
    bool HasWindowSize() const;

    std::unique_ptr<RenderTarget> Target;
    std::vector<GatheredLight> Lights;
    std::vector<Point> Vertices;
    // Where this frame's layer may not be white.
    CellGrid Tinted;
    // Where, of those cells, a fan may reach: the layer is multiplied over
    // the window there.
    CellGrid Lit;
    // Where no fan reaches, so the layer holds the ambient light alone: its
    // colour is multiplied over the window there, sparing the sampling.
    CellGrid AmbientOnly;
    // The side in pixels of the cells a white fan's inside is found in: a
    // fan's outline crosses many small cells, and finding them, and drawing
    // the fans around them, costs the processor more than the filling they
    // spare.
    static constexpr int FanCellSize = 64;
    // The cells of FanCellSize pixels a white fan paints wholly, and the
    // search that finds them.
    CellGrid Whitened{FanCellSize};
    FaceCells Faces;
};
}
}
