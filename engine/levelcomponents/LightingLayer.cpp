#include "engine/levelcomponents/LightingLayer.h"

#include <algorithm>

#include <GL/glew.h>

#include "engine/components/Camera.h"
#include "engine/components/Light.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/graphics/Texture.h"
#include "engine/levelcomponents/Light.h"
#include "engine/modules/Engine.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/RenderState.h"
#include "engine/rendering/RenderTarget.h"

namespace VantorEngine::LevelComponents
{
namespace
{
const Color White(1.0f, 1.0f, 1.0f, 1.0f);

bool IsWhite(const Color& c)
{
    return c.GetR() >= 1.0f && c.GetG() >= 1.0f && c.GetB() >= 1.0f && c.GetA() >= 1.0f;
}

// Whether every face of the fan is white, as it was built.
bool IsWhiteFan(const Mesh& fan)
{
    for (int face = 0; face < fan.GetFaceCount(); ++face)
        if (!IsWhite(fan.GetFaceColor(face)))
            return false;
    return true;
}

// The whole window in pixels.
CellGrid::Run WindowArea()
{
    const Vector size = Components::Camera::WindowSize();
    return {0, 0, static_cast<int>(size.x), static_cast<int>(size.y)};
}
}

const Texture::Sampling LightingLayer::LightSampling{true, false};

LightingLayer::LightingLayer()
    : Target(std::make_unique<RenderTarget>(WindowArea().Right, WindowArea().Top,
                                            "ERROR CREATING LIGHTING FRAMEBUFFER"))
{
}

LightingLayer::~LightingLayer() = default;

void LightingLayer::Bind() const
{
    Target->Bind();
}

void LightingLayer::Resize()
{
    Target->Resize(WindowArea().Right, WindowArea().Top);
}

bool LightingLayer::HasWindowSize() const
{
    return Target->HasSize(WindowArea().Right, WindowArea().Top);
}

void LightingLayer::Gather(const std::vector<DepthEntry>& order, const Matrix& view,
                           const LevelComponents::Light* lighting, RenderState& state, InheritedBlend& inherited)
{
    const CellGrid::Run window = WindowArea();
    Lights.clear();
    Vertices.clear();
    Tinted.Reset(window.Right, window.Top);
    Lit.Reset(window.Right, window.Top);
    const bool lit = lighting != nullptr;
    // Drawn at another size, the layer cannot be told apart cell by cell.
    const bool sameSize = HasWindowSize();
    if (lit && (!IsWhite(lighting->AmbientLight) || !sameSize))
        Tinted.MarkAll();
    if (!sameSize)
        Lit.MarkAll();
    for (std::size_t index = 0; index < order.size(); ++index)
    {
        const DepthEntry& entry = order[index];
        if (!entry.Item->HasComponent(ComponentTypes::Light))
            continue;
        auto* light = entry.Item->GetComponentByType<Components::Light>(ComponentTypes::Light);
        if (!light || !light->Active)
            continue;
        // The sampling is set in depth order even where nothing is drawn, so
        // the texture is left as drawing every fan would leave it.
        Texture* texture =
            light->LightTexture.empty() ? nullptr : GlobalEngine->GetResourceManager().GetTexture(light->LightTexture);
        state.UseTexture(texture, LightSampling);
        const Mesh& fan = light->GetMesh();
        const std::size_t first = Vertices.size();
        const Point& position =
            entry.Item->GetComponentByType<Components::Transform>(ComponentTypes::Transform)->Position;
        const Matrix transform = view * Matrix::Translation(position);
        for (int i = 0; i < fan.GetVertexCount(); ++i)
            Vertices.push_back(Point(transform * fan.GetVertex(i)));
        const CellGrid::Run reach = FindReach(*light, texture, position, view);
        const int function = RenderState::NamesFunction(light->LightMode)
                                 ? light->LightMode
                                 : inherited.Before(order, index, InheritedBlend::Part::Light);
        Lights.push_back({light, texture, first, reach, function});
        if (!lit)
            continue;
        const Point* vertices = Vertices.data() + first;
        Lit.Mark(vertices, fan.GetVertexCount(), reach);
        // Adding never darkens, and an untextured white fan added leaves
        // white wherever it covers; any other blend may darken.
        if (light->LightMode != 2)
            Tinted.Mark(vertices, fan.GetVertexCount(), reach);
        else if (!texture && IsWhiteFan(fan))
            UnmarkWhitened(fan, vertices);
    }
    // Of the cells that may not be white, those no fan reaches hold the
    // ambient light alone.
    Lit.Intersect(Tinted);
    AmbientOnly.Reset(window.Right, window.Top);
    AmbientOnly.MarkAll();
    AmbientOnly.Intersect(Tinted);
    AmbientOnly.Subtract(Lit);
}

void LightingLayer::UnmarkWhitened(const Mesh& fan, const Point* vertices)
{
    Whitened.Reset(Tinted.GetWidth(), Tinted.GetHeight());
    Whitened.MarkAll();
    Faces.UnmarkInside(Whitened, fan, vertices, fan.GetVertexCount());
    Tinted.UnmarkWithinClear(Whitened);
}

CellGrid::Run LightingLayer::FindReach(Components::Light& light, const Texture* texture, const Point& position,
                                       const Matrix& view)
{
    const CellGrid::Run window = WindowArea();
    // Under these blends a source of clear black, the texture's border
    // colour, leaves the pixel as it was. The fan may have been built before
    // the light last changed: its own texture span and first vertex say
    // where the texture lies.
    const bool clearLeavesPixel = light.LightMode >= 1 && light.LightMode <= 3;
    const float span = light.GetPolygonTextureSpan();
    const Mesh& fan = light.GetMesh();
    if (!texture || !clearLeavesPixel || span <= 0.0f || fan.GetVertexCount() == 0 || texture->GetWidth() <= 0 ||
        texture->GetHeight() <= 0)
        return window;
    // Smooth sampling mixes the border in up to half a texel past the edge:
    // a whole texel to spare, and a pixel for the rasteriser's rounding.
    const float texel = span / static_cast<float>(std::min(texture->GetWidth(), texture->GetHeight()));
    const float reach = 0.5f * span + texel;
    const Point origin = position + Vector(fan.GetVertex(0).x, fan.GetVertex(0).y);
    Point corners[4] = {origin + Vector(-reach, -reach), origin + Vector(reach, -reach), origin + Vector(reach, reach),
                        origin + Vector(-reach, reach)};
    for (Point& corner : corners)
        corner = Point(view * corner);
    return CellGrid::Run::Around(corners, 4, window.Right, window.Top);
}

bool LightingLayer::IsRead() const
{
    // Elsewhere the ambient colour itself is multiplied over the window.
    return !Lit.IsEmpty();
}

void LightingLayer::Draw(const Color& ambient, RenderState& state)
{
    state.Clear(ambient, Lit);
    // Drawn at another size, the layer's pixels are not the window's ones
    // the scissors are counted in: every face over the whole layer.
    if (!HasWindowSize())
    {
        for (const GatheredLight& gathered : Lights)
            DrawFaces(gathered, nullptr, state);
        state.Flush();
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    if (Lit.IsFull())
        DrawWithin(WindowArea(), state);
    else
        for (const CellGrid::Run& run : Lit.FindMarkedRuns())
            DrawWithin(run, state);
    glDisable(GL_SCISSOR_TEST);
}

void LightingLayer::DrawWithin(const CellGrid::Run& area, RenderState& state)
{
    const CellGrid::Run window = WindowArea();
    CellGrid::Run scissor{0, 0, 0, 0};
    for (const GatheredLight& gathered : Lights)
    {
        const CellGrid::Run clip = area.Within(gathered.Reach);
        if (clip.IsEmpty())
            continue;
        // Lights reaching the whole area share one scissor and one batch.
        if (clip != scissor)
        {
            state.Flush();
            scissor = clip;
            glScissor(clip.Left, clip.Bottom, clip.Right - clip.Left, clip.Top - clip.Bottom);
        }
        // Only the window's own edges cut faces away from the whole window.
        DrawFaces(gathered, clip == window ? nullptr : &clip, state);
    }
    state.Flush();
}

void LightingLayer::DrawFaces(const GatheredLight& light, const CellGrid::Run* within, RenderState& state)
{
    state.SetBlendMode(light.Source->LightMode);
    state.InheritFunction(light.InheritedFunction);
    state.UseTexture(light.LightTexture, LightSampling);
    const Mesh& fan = light.Source->GetMesh();
    const int count = fan.GetVertexCount();
    const Point* vertices = Vertices.data() + light.FirstVertex;
    for (int face = 0; face < fan.GetFaceCount(); ++face)
    {
        const IndexedFace& f = fan.GetIndexedFace(face);
        if (std::min({f.I1, f.I2, f.I3}) < 0 || std::max({f.I1, f.I2, f.I3}) >= count)
            continue;
        // The scissor would cut away a face wholly beside the area.
        if (within && !FaceCells::MayReach(Lit, *within, vertices[f.I1], vertices[f.I2], vertices[f.I3]))
            continue;
        state.AddFace(fan, face, vertices, White);
    }
}

void LightingLayer::MultiplyOver(const Color& ambient, RenderState& state)
{
    // Where the layer would hold the ambient light alone, multiplying by its
    // colour spares sampling the layer.
    if (!AmbientOnly.IsEmpty())
    {
        state.SetTexture(nullptr);
        state.SetBlendMode(3);
        // A wholly opaque colour keeps nothing of the pixel beside the
        // product: weighing the product alone gives the same bytes for less.
        const bool opaque = ambient.GetA() >= 1.0f;
        if (opaque)
            glBlendFunc(GL_ZERO, GL_SRC_COLOR);
        state.AddRunQuads(AmbientOnly, ambient);
        state.Flush();
        if (opaque)
            state.ApplyBlendFunction();
    }
    // Only where the lighting may not be white: elsewhere multiplying by it
    // keeps every pixel.
    if (!Lit.IsEmpty())
    {
        state.SetBlendMode(3);
        state.LayTexture(*Target, Lit);
    }
}

void LightingLayer::MultiplyWhole(RenderState& state)
{
    const CellGrid::Run window = WindowArea();
    Lit.Reset(window.Right, window.Top);
    Lit.MarkAll();
    state.SetBlendMode(3);
    state.LayTexture(*Target, Lit);
}
}
