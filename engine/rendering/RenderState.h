#pragma once

#include <initializer_list>

#include "engine/graphics/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Point.h"
#include "engine/rendering/CellGrid.h"
#include "engine/rendering/VertexBatch.h"

namespace VantorEngine
{
class Mesh;
class RenderTarget;

// The OpenGL state that a renderer's drawing shares, and the records that
// spare calls which would change nothing: the blend mode, the bound texture,
// the drawing colour, and the batch of gathered vertices, drawn in one call
// whenever one of them is about to change. Counts what a frame sends. Draws
// into whatever target is bound: binding targets is its owner's work.
class RenderState
{
public:
    // 0 replace, 1 alpha, 2 additive by source alpha, 3 and 4 multiply;
    // other values are recorded without changing the blend function.
    void SetBlendMode(int mode);
    int GetBlendMode() const;
    // Whether the mode names a blend function of its own.
    static bool NamesFunction(int mode);
    // The mode whose blend function was last applied: the one in force.
    int GetAppliedFunction() const;
    // Where the recorded mode names no function, puts in force the one of
    // mode function instead of the one last applied, for drawing done out of
    // the order that would have left it.
    void InheritFunction(int function);
    // Sets OpenGL's blend function to the recorded blend mode's, or where
    // that names none, to the one last applied.
    void ApplyBlendFunction();
    // Off where what is drawn is wholly opaque and blends by alpha: blending
    // would give the source itself, and writing it spares reading the pixel
    // below.
    void EnableBlending(bool enabled);
    // Null switches texturing off.
    void SetTexture(const Texture* texture);
    // Binds the texture, null for none, and gives it the sampling wanted
    // where its own differs.
    void UseTexture(Texture* texture, const Texture::Sampling& wanted);
    void SetDrawingColor(const Color& color);
    const Color& GetDrawingColor() const;
    // Makes OpenGL agree with the records again: another renderer may have
    // drawn since this one last did.
    void Reapply();

    // Where what is drawn from now on is marked, null for nowhere.
    void MarkDrawnIn(CellGrid* cells);
    // Gathers count vertices of one colour into the batch.
    void Add(unsigned primitive, const Point* corners, const Point* uvs, int count, const Color& color);
    // Gathers a face of the mesh, its corners taken from vertices (device
    // coordinates) and its colour multiplied by tint.
    void AddFace(const Mesh& mesh, int face, const Point* vertices, const Color& tint);
    // Gathers a quad of color over each run of the marked cells, with the
    // texture coordinates of a layer laid over the window.
    void AddRunQuads(CellGrid& cells, const Color& color);
    // Draws what has been gathered.
    void Flush();
    // Draws the batch, then starts sending vertices at once, which may go
    // anywhere, until glEnd.
    void BeginImmediate(unsigned primitive);
    // Sends one vertex at once.
    static void Send(const Point& vertex);
    // Draws the points through toDevice at once, as one primitive.
    void DrawAtOnce(unsigned primitive, const Point* points, int count, const Matrix& toDevice);
    void DrawAtOnce(unsigned primitive, std::initializer_list<Point> points, const Matrix& toDevice);

    // Clears the bound target whole, or within the marked cells at least.
    void Clear(const Color& color);
    void Clear(const Color& color, CellGrid& cells);
    // Blends a layer's texture over the bound target within the marked
    // cells, by the current blend mode.
    void LayTexture(const RenderTarget& layer, CellGrid& cells);

    // What has been sent since the counts were last reset.
    void ResetCounts();
    void CountTriangles(int count);
    void CountLine();
    int GetTriangleCount() const;
    int GetLineCount() const;
    int GetTextureSwitchCount() const;
    int GetBlendSwitchCount() const;

private:
    // Binds the recorded texture again, past a texture bound without it.
    void RebindTexture() const;

    int BlendMode = 0;
    int AppliedFunction = 0;
    unsigned BoundTexture = 0;
    Color DrawingColor{1.0f, 1.0f, 1.0f, 1.0f};
    VertexBatch Batch;
    CellGrid* Drawn = nullptr;
    int TriangleCount = 0;
    int LineCount = 0;
    int TextureSwitchCount = 0;
    int BlendSwitchCount = 0;
};
}
