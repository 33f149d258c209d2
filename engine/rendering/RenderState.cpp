/*
 * Stands between drawing code and OpenGL, gathering vertices and delaying the draw call until
 * something it depends on changes. The setters for blending and texture flush the batch before
 * they touch OpenGL, because gathered vertices must be drawn under the state they were added with.
 * The colour needs no flush, as each gathered vertex holds its own. Immediate drawing and clearing
 * also flush first, which keeps everything in the order it was asked for. Where a cell grid is
 * set, drawing marks the cells it may touch, and the marked runs later limit clearing and laying.
 */
#include "engine/rendering/RenderState.h"

#include <GL/glew.h>

#include "engine/rendering/Mesh.h"
#include "engine/rendering/RenderTarget.h"

namespace VantorEngine
{
namespace
{
struct BlendFunction
{
    GLenum Source;
    GLenum Destination;
};

// Indexed by blend mode, so the order of the rows is part of the interface. In row 1, a source
// alpha of 0.25 gives a quarter of the source plus three quarters of what lies below.
constexpr BlendFunction BlendFunctions[] = {
    {GL_ONE, GL_ZERO},
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {GL_SRC_ALPHA, GL_ONE},
    {GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA},
    {GL_DST_COLOR, GL_SRC_ALPHA},
};
constexpr unsigned BlendFunctionCount = sizeof(BlendFunctions) / sizeof(BlendFunctions[0]);

const Color White(1.0f, 1.0f, 1.0f, 1.0f);
}

void RenderState::SetBlendMode(int mode)
{
    if (mode == BlendMode)
        return;
    // What was gathered belongs to the old mode and has to be drawn before the function changes.
    Flush();
    BlendMode = mode;
    ++BlendSwitchCount;
    // A mode that names no function leaves the one last applied in force.
    if (NamesFunction(mode))
        ApplyBlendFunction();
}

int RenderState::GetBlendMode() const
{
    return BlendMode;
}

bool RenderState::NamesFunction(int mode)
{
    // The cast makes one comparison do for both ends: -1 becomes the largest unsigned value and
    // fails, as 5 does with five functions.
    return static_cast<unsigned>(mode) < BlendFunctionCount;
}

int RenderState::GetAppliedFunction() const
{
    return AppliedFunction;
}

void RenderState::InheritFunction(int function)
{
    // The recorded mode wins if it has a function. With mode 7 recorded and function 1 in force,
    // passing 2 applies function 2 and leaves the recorded mode at 7.
    if (NamesFunction(BlendMode) || !NamesFunction(function) || function == AppliedFunction)
        return;
    Flush();
    AppliedFunction = function;
    glBlendFunc(BlendFunctions[function].Source, BlendFunctions[function].Destination);
}

void RenderState::ApplyBlendFunction()
{
    if (NamesFunction(BlendMode))
        AppliedFunction = BlendMode;
    glBlendFunc(BlendFunctions[AppliedFunction].Source, BlendFunctions[AppliedFunction].Destination);
}

void RenderState::EnableBlending(bool enabled)
{
    // No record of this switch is kept, so the batch is drawn at every call, even one that changes
    // nothing.
    Flush();
    if (enabled)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
}

void RenderState::SetTexture(const Texture* texture)
{
    const unsigned name = texture ? texture->GetID() : 0;
    if (name == BoundTexture)
        return;
    Flush();
    BoundTexture = name;
    RebindTexture();
    ++TextureSwitchCount;
}

void RenderState::UseTexture(Texture* texture, const Texture::Sampling& wanted)
{
    SetTexture(texture);
    if (!texture || wanted == texture->GetSampling())
        return;
    // Sampling belongs to the texture, so vertices already gathered with it would be drawn with
    // the new one. SetTexture has not flushed them if the texture was bound before.
    Flush();
    texture->SetSampling(wanted);
}

void RenderState::RebindTexture() const
{
    glBindTexture(GL_TEXTURE_2D, BoundTexture);
    if (BoundTexture == 0)
        glDisable(GL_TEXTURE_2D);
    else
        glEnable(GL_TEXTURE_2D);
}

void RenderState::SetDrawingColor(const Color& color)
{
    DrawingColor = color;
    glColor4fv(DrawingColor.Data());
}

const Color& RenderState::GetDrawingColor() const
{
    return DrawingColor;
}

void RenderState::Reapply()
{
    Flush();
    ApplyBlendFunction();
    RebindTexture();
    glColor4fv(DrawingColor.Data());
}

void RenderState::MarkDrawnIn(CellGrid* cells)
{
    Drawn = cells;
}

void RenderState::Add(unsigned primitive, const Point* corners, const Point* uvs, int count, const Color& color)
{
    // Marked when gathered, not when drawn, so the grid can be changed in between without a flush.
    if (Drawn)
        Drawn->Mark(corners, count);
    Batch.Begin(primitive);
    for (int i = 0; i < count; ++i)
        Batch.Add(corners[i], uvs[i], color);
}

void RenderState::AddFace(const Mesh& mesh, int face, const Point* vertices, const Color& tint)
{
    const IndexedFace& indices = mesh.GetIndexedFace(face);
    // The indices are used unchecked: the caller must make sure they name existing vertices.
    const Point corners[3] = {vertices[indices.I1], vertices[indices.I2], vertices[indices.I3]};
    const Point uvs[3] = {mesh.GetUV(indices.I1), mesh.GetUV(indices.I2), mesh.GetUV(indices.I3)};
    Add(GL_TRIANGLES, corners, uvs, 3, mesh.GetFaceColor(face) * tint);
    ++TriangleCount;
}

void RenderState::AddRunQuads(CellGrid& cells, const Color& color)
{
    // Goes straight to the batch instead of through Add, so these quads mark no cells and are not
    // counted.
    Batch.Begin(GL_QUADS);
    for (const CellGrid::Run& run : cells.FindMarkedRuns())
    {
        const float left = cells.DeviceX(run.Left);
        const float right = cells.DeviceX(run.Right);
        const float bottom = cells.DeviceY(run.Bottom);
        const float top = cells.DeviceY(run.Top);
        // In the order a whole-window quad takes its corners, with the
        // texture coordinates of a layer's render target (t = 0 at the
        // bottom).
        const Point corners[4] = {Point(left, bottom), Point(left, top), Point(right, top), Point(right, bottom)};
        // Device coordinates from -1 to 1 become texture coordinates from 0 to 1: -1 gives 0, 0
        // gives 0.5 and 1 gives 1.
        for (const Point& corner : corners)
            Batch.Add(corner, Point((corner.x + 1.0f) * 0.5f, (corner.y + 1.0f) * 0.5f), color);
    }
}

void RenderState::Flush()
{
    if (Batch.IsEmpty())
        return;
    Batch.Draw();
    // Drawing with a colour array leaves OpenGL's current colour undefined, so the recorded one is
    // set again for immediate drawing.
    glColor4fv(DrawingColor.Data());
}

void RenderState::BeginImmediate(unsigned primitive)
{
    // Has to precede glBegin, since OpenGL allows no draw call or state change of this kind before
    // glEnd.
    Flush();
    if (Drawn)
        Drawn->MarkAll();
    glBegin(primitive);
}

void RenderState::Send(const Point& vertex)
{
    glVertex2f(vertex.x, vertex.y);
}

void RenderState::DrawAtOnce(unsigned primitive, const Point* points, int count, const Matrix& toDevice)
{
    BeginImmediate(primitive);
    for (int i = 0; i < count; ++i)
        Send(Point(toDevice * points[i]));
    glEnd();
}

void RenderState::DrawAtOnce(unsigned primitive, std::initializer_list<Point> points, const Matrix& toDevice)
{
    DrawAtOnce(primitive, points.begin(), static_cast<int>(points.size()), toDevice);
}

void RenderState::Clear(const Color& color)
{
    // Without this, vertices gathered before the clear would show up on top of it.
    Flush();
    glClearColor(color.GetR(), color.GetG(), color.GetB(), color.GetA());
    glClear(GL_COLOR_BUFFER_BIT);
}

void RenderState::Clear(const Color& color, CellGrid& cells)
{
    // A scissored clear is drawn as quads, while a whole one fills the
    // rasteriser's tiles outright: once half the target is to be cleared,
    // clearing all of it costs less.
    const std::vector<CellGrid::Run>& runs = cells.FindMarkedRuns();
    int area = 0;
    for (const CellGrid::Run& run : runs)
        area += run.Area();
    // Doubling the area avoids a division that would round. On a target of 100 by 100, runs of
    // 5000 in total clear everything, and 4999 are cleared run by run.
    if (2 * area >= cells.GetWidth() * cells.GetHeight())
    {
        Clear(color);
        return;
    }
    Flush();
    glClearColor(color.GetR(), color.GetG(), color.GetB(), color.GetA());
    glEnable(GL_SCISSOR_TEST);
    for (const CellGrid::Run& run : runs)
    {
        // Takes a size, not a far corner: a run from Left 32 to Right 96 is 64 wide.
        glScissor(run.Left, run.Bottom, run.Right - run.Left, run.Top - run.Bottom);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Left on, the test would clip all later drawing to the last run.
    glDisable(GL_SCISSOR_TEST);
}

void RenderState::LayTexture(const RenderTarget& layer, CellGrid& cells)
{
    // The layer's texture is bound past the records, which are put back
    // afterwards.
    Flush();
    glEnable(GL_TEXTURE_2D);
    layer.BindToLay(cells.GetWidth(), cells.GetHeight());
    AddRunQuads(cells, White);
    // The quads must be drawn here, while the layer's texture and its sampling are still bound.
    Flush();
    layer.EndLaying();
    RebindTexture();
}

void RenderState::ResetCounts()
{
    TriangleCount = LineCount = TextureSwitchCount = BlendSwitchCount = 0;
}

void RenderState::CountTriangles(int count)
{
    TriangleCount += count;
}

void RenderState::CountLine()
{
    ++LineCount;
}

int RenderState::GetTriangleCount() const
{
    return TriangleCount;
}

int RenderState::GetLineCount() const
{
    return LineCount;
}

int RenderState::GetTextureSwitchCount() const
{
    return TextureSwitchCount;
}

int RenderState::GetBlendSwitchCount() const
{
    return BlendSwitchCount;
}
}
