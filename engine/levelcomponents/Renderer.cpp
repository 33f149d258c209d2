#include "engine/levelcomponents/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <GL/glew.h>

#include "engine/components/Camera.h"
#include "engine/components/Light.h"
#include "engine/components/Model.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/Sprite.h"
#include "engine/components/SpriteText.h"
#include "engine/components/Transform.h"
#include "engine/components/TransformModeControls.h"
#include "engine/components/VisionCone.h"
#include "engine/core/Entity.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TextureRegion.h"
#include "engine/levelcomponents/Light.h"
#include "engine/modules/Engine.h"
#include "engine/modules/StopRequest.h"
#include "engine/rendering/Mesh.h"

namespace VantorEngine::LevelComponents
{
namespace
{
const Color White(1.0f, 1.0f, 1.0f, 1.0f);

// The corners of the unit quad from -1 to 1 that sprites and rectangles
// share, in drawing order.
const Point QuadCorners[4] = {Point(1, 1), Point(-1, 1), Point(-1, -1), Point(1, -1)};

// Image textures have t = 0 at their top row.
const Point ImageQuadUVs[4] = {Point(1, 0), Point(0, 0), Point(0, 1), Point(1, 1)};
// Particle squares span -0.5 to 0.5, so a particle is exactly its size wide.
const Point ParticleCorners[4] = {Point(-0.5f, 0.5f), Point(-0.5f, -0.5f), Point(0.5f, -0.5f), Point(0.5f, 0.5f)};

constexpr int CircleSegments = 40;
constexpr float CircleStep = 0.15707964f;
constexpr float ArrowHeadAngle = 0.5235988f;
constexpr float ArrowHeadFraction = 1.0f / 40.0f;

int WindowWidth()
{
    return static_cast<int>(Components::Camera::WindowSize().x);
}

int WindowHeight()
{
    return static_cast<int>(Components::Camera::WindowSize().y);
}

Modules::ResourceManager& Resources()
{
    return GlobalEngine->GetResourceManager();
}

bool IsPlainFrameAsked()
{
    const char* asked = std::getenv("QUIETMOOR_PLAIN_FRAME");
    return asked && std::string(asked) == "1";
}
}

Renderer::Renderer(State& owner)
    : LevelComponent(owner, 0),
      Plain(IsPlainFrameAsked())
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ApplyRecordedState();
}

Renderer::~Renderer() = default;

Renderer* Renderer::OfCurrentState()
{
    State* state = GlobalEngine ? GlobalEngine->GetGameStateManager().GetCurrentState() : nullptr;
    return state ? state->GetLevelComponent<Renderer>(ComponentTypes::Renderer) : nullptr;
}

void Renderer::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("Renderer");
    Serializer clearColor = fields.GetChild("ClearColor");
    ClearColor.Serialize(clearColor);
    fields.Append(clearColor, "ClearColor");
    fields.WriteUint("CurrentCamera", CurrentCamera);
    fields.WriteULongLong("Type", GetType());
    serializer.Append(fields, "Renderer");
}

void Renderer::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("Renderer");
    Serializer clearColor = fields.ViewChild("ClearColor");
    Color color;
    color.Deserialize(clearColor);
    SetClearColor(color);
    fields.ReadUint("CurrentCamera", CurrentCamera);
}

ComponentType Renderer::GetType() const
{
    return ComponentTypes::Renderer;
}

void Renderer::Update(std::vector<Entity*>& entities)
{
    Log::Line("Update Renderer");
    DrawFrame(entities);
}

void Renderer::Prepare(std::vector<Entity*>& entities)
{
    DrawFrame(entities);
    // The driver makes its programs as it carries the drawing out, which
    // might otherwise wait for the first frame's present.
    glFinish();
}

// Camera and colours

void Renderer::SetCamera(Entity* camera)
{
    SetCamera(camera ? camera->GetID() : 0);
}

void Renderer::SetCamera(EntityID camera)
{
    CurrentCamera = camera;
}

EntityID Renderer::GetCurrentCamera() const
{
    return CurrentCamera;
}

void Renderer::SetClearColor(float r, float g, float b, float a)
{
    SetClearColor(Color(r, g, b, a));
}

void Renderer::SetClearColor(const Color& color)
{
    ClearColor = color;
    glClearColor(ClearColor.GetR(), ClearColor.GetG(), ClearColor.GetB(), ClearColor.GetA());
}

void Renderer::SetOverlayColor(float r, float g, float b, float a)
{
    OverlayColor = Color(r, g, b, a);
}

Color Renderer::GetOverlayColor() const
{
    return OverlayColor;
}

void Renderer::SetTint(float r, float g, float b, float a, float strength)
{
    TintColor = Color(r, g, b, a);
    TintStrength = strength;
}

void Renderer::SetDrawingColor(const Color& color)
{
    Records.SetDrawingColor(color);
}

void Renderer::SetDrawingColor(float r, float g, float b, float a)
{
    SetDrawingColor(Color(r, g, b, a));
}

void Renderer::SetPointSize(float size)
{
    PointSize = size;
}

void Renderer::SetLineWidth(float width)
{
    LineWidth = width;
}

// Render state

void Renderer::SetBlendMode(int mode)
{
    Records.SetBlendMode(mode);
    // Drawn out of the plain frame's order, a part whose mode names no
    // function takes the one the plain frame would leave in force for it.
    if (!Plain && Drawing && !RenderState::NamesFunction(mode))
        Records.InheritFunction(
            PlainBlend.Before(DepthOrder, static_cast<std::size_t>(Drawing - DepthOrder.data()), DrawingPart));
}

void Renderer::SetTexture(const Texture* texture)
{
    Records.SetTexture(texture);
}

void Renderer::UseTexture(Texture* texture, TextureUse use)
{
    // Sprites stay crisp when magnified, which keeps pixel art sharp, and
    // show nothing past their edges; text, particles and meshes are smooth
    // and keep the edges the texture has from the sprites and lights drawn
    // before them in depth order.
    Texture::Sampling wanted;
    wanted.NearestWhenMagnified = use == TextureUse::Sprite;
    wanted.ClampToBorder = use == TextureUse::Sprite || (texture && IsClampedHere(*texture));
    Records.UseTexture(texture, wanted);
}

bool Renderer::IsClampedHere(const Texture& texture) const
{
    return Drawing ? FirstClamps.IsClampedAt(texture, static_cast<std::size_t>(Drawing - DepthOrder.data()))
                   : texture.GetSampling().ClampToBorder;
}

void Renderer::Flush()
{
    Records.Flush();
}

void Renderer::ApplyRecordedState()
{
    Records.Reapply();
    ForceBindTarget(Target::Window);
}

void Renderer::BindTarget(Target target)
{
    // Switching framebuffers is dear on every driver: only on a real change.
    if (target != BoundTarget)
        ForceBindTarget(target);
}

Renderer::Target Renderer::LayerOf(const DepthEntry& entry)
{
    return entry.InInterface ? Target::Interface : Target::Window;
}

void Renderer::ForceBindTarget(Target target)
{
    Flush();
    BoundTarget = target;
    Records.MarkDrawnIn(target == Target::Interface ? &Interface.GetDrawn() : nullptr);
    switch (target)
    {
    case Target::Lighting:
        Lighting.Bind();
        break;
    case Target::Interface:
        Interface.Bind();
        break;
    case Target::Window:
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, WindowWidth(), WindowHeight());
        break;
    }
}

void Renderer::SetView(Point position, float width, float height, float, float, float rotation)
{
    ViewMatrix = Matrix::Scale(2.0f / width, 2.0f / height) * Matrix::RotationRad(-rotation) *
                 Matrix::Translation(Vector(-position.x, -position.y));
}

void Renderer::SetModel(Point position, float scaleX, float scaleY, float rotation)
{
    ModelMatrix = Placement::Of(position, scaleX, scaleY, rotation);
}

void Renderer::SetModel(const Components::Transform& transform)
{
    SetModel(transform.Position, transform.ScaleX, transform.ScaleY, transform.Rotation);
}

Point Renderer::ToScreen(const Point& point) const
{
    return Point((ViewMatrix * ModelMatrix) * point);
}

void Renderer::ToScreen(Point* points, int count) const
{
    ToScreen(points, points, count);
}

void Renderer::ToScreen(const Point* points, Point* result, int count) const
{
    const Matrix transform = ViewMatrix * ModelMatrix;
    for (int i = 0; i < count; ++i)
        result[i] = Point(transform * points[i]);
}

// Conversions

Point Renderer::ScreenToWorld(const Point& pixels) const
{
    const Components::Camera* camera = FindCamera(GlobalEngine->GetGameStateManager().GetCurrentState());
    return camera ? camera->ScreenToWorld(pixels) : pixels;
}

Point Renderer::WorldToScreen(const Point& world) const
{
    const Components::Camera* camera = FindCamera(Owner);
    return camera ? camera->WorldToScreen(world) : world;
}

const Components::Camera* Renderer::FindCamera(const State* state) const
{
    if (!state || CurrentCamera == 0)
        return nullptr;
    const Entity* entity = const_cast<State*>(state)->GetEntityByID(CurrentCamera, false);
    if (!entity || !entity->GetComponent<Components::Transform>())
        return nullptr;
    return entity->GetComponent<Components::Camera>();
}

void Renderer::ResizeFramebuffers()
{
    Lighting.Resize();
    Interface.Resize();
    ForceBindTarget(BoundTarget);
}

// The frame

void Renderer::DrawFrame(std::vector<Entity*>& entities)
{
    Records.ResetCounts();
    LayersComposited = false;
    ApplyRecordedState();
    PlainBlend.Reset(Records.GetAppliedFunction());

    FollowCamera();
    SortByDepth(entities);
    const auto* lighting = Owner->GetLevelComponent<LevelComponents::Light>(ComponentTypes::Light);
    if (Plain)
        DrawPlainLayers(lighting);
    else
        DrawFastLayers(lighting);
    Composite(lighting);
    LayersComposited = true;
    DrawGuides(entities);
    DrawOverlay();
    Flush();
}

void Renderer::FollowCamera()
{
    Place.SetCamera(Vector(), 0);
    if (CurrentCamera == 0)
    {
        ViewMatrix = Matrix();
        return;
    }
    // A camera that cannot be used keeps the last frame's view.
    try
    {
        Entity* entity = Owner->GetEntityByID(CurrentCamera, true);
        const auto* transform = entity->GetComponent<Components::Transform>(true);
        Place.SetCamera(Vector(transform->Position.x, transform->Position.y), transform->ZOrder);
        const auto* camera = entity->GetComponent<Components::Camera>(true);
        if (camera->Size == 0.0f)
            return;
        const Vector window = Components::Camera::WindowSize();
        const float aspect = window.x / window.y;
        SetView(transform->Position, aspect * camera->Size, camera->Size, camera->Near, camera->Far,
                transform->Rotation);
        CameraFailure.clear();
    }
    catch (const Exception& failure)
    {
        // Said once, not on every frame the camera stays unusable.
        if (failure.GetInfo() != CameraFailure)
            Log::Line(failure.GetInfo());
        CameraFailure = failure.GetInfo();
    }
}

void Renderer::SortByDepth(const std::vector<Entity*>& entities)
{
    DepthOrder.clear();
    for (Entity* entity : entities)
    {
        if (const auto* transform = entity->GetComponentByType<Components::Transform>(ComponentTypes::Transform))
            DepthOrder.push_back({transform->ZOrder, transform->UILayer, entity});
    }
    // Stable, so equal depths keep the State's entity order.
    std::stable_sort(DepthOrder.begin(), DepthOrder.end(),
                     [](const DepthEntry& a, const DepthEntry& b) { return a.ZOrder < b.ZOrder; });
}

void Renderer::DrawPlainLayers(const LevelComponents::Light* lighting)
{
    // Every layer cleared whole, then entity after entity in depth order,
    // each part into its own layer, every sprite whole and blended as its
    // data says: the picture the fast layers must match.
    if (lighting)
        ClearTarget(Target::Lighting, lighting->AmbientLight);
    BindTarget(Target::Interface);
    Interface.Clear(Records, true);
    ClearTarget(Target::Window, ClearColor);
    for (const DepthEntry& entry : DepthOrder)
        DrawEntity(entry, nullptr);
}

void Renderer::DrawFastLayers(const LevelComponents::Light* lighting)
{
    // The layers meet only when composited, so each is drawn whole in turn,
    // its own entities in depth order: one framebuffer switch per layer. The
    // window goes last, so that drawing it and compositing the others over
    // it make one batch of work for the rasteriser, whose threads wait for
    // each other between batches.
    FirstClamps.Find(DepthOrder.size(), [this](std::size_t index) -> const Entity& { return *DepthOrder[index].Item; });
    DrawLightingAndInterface(lighting);
    // Sent on to the rasteriser, the other layers are drawn while the
    // window's is planned.
    BindTarget(Target::Window);
    Opaque.Find(DepthOrder, ViewMatrix, Place);
    // Opaque models and sprites paint over every pixel of the cells they
    // cover, the clear's too: only the cells they leave are cleared.
    ClearTarget(Target::Window, ClearColor, Opaque.GetUncovered());
    DrawLayer(Target::Window);
    // As the depth order leaves them once every sprite and light is drawn.
    for (Texture* texture : FirstClamps.TakeLeftUnclamped())
    {
        Texture::Sampling clamped = texture->GetSampling();
        clamped.ClampToBorder = true;
        Records.UseTexture(texture, clamped);
    }
}

void Renderer::DrawLightingAndInterface(const LevelComponents::Light* lighting)
{
    Lighting.Gather(DepthOrder, ViewMatrix, lighting, Records, PlainBlend);
    if (lighting && Lighting.IsRead())
    {
        BindTarget(Target::Lighting);
        Lighting.Draw(lighting->AmbientLight, Records);
    }
    BindTarget(Target::Interface);
    Interface.Clear(Records, false);
    DrawLayer(Target::Interface);
}

void Renderer::ClearTarget(Target target, const Color& color)
{
    BindTarget(target);
    Records.Clear(color);
}

void Renderer::ClearTarget(Target target, const Color& color, CellGrid& cells)
{
    BindTarget(target);
    Records.Clear(color, cells);
}

void Renderer::DrawLayer(Target target)
{
    BindTarget(target);
    for (std::size_t index = 0; index < DepthOrder.size(); ++index)
    {
        // Tens of thousands of entities take seconds to draw.
        if (index % Modules::StopRequest::ItemsPerCheck == 0)
            Modules::StopRequest::Check();
        DrawEntity(DepthOrder[index], &target);
    }
}

void Renderer::DrawEntity(const DepthEntry& entry, const Target* only)
{
    Drawing = &entry;
    Entity& entity = *entry.Item;
    const auto& transform = *entity.GetComponentByType<Components::Transform>(ComponentTypes::Transform);
    // Each part goes to its own layer: the vision cone over the scene in the
    // interface, sprite, model and text to the entity's layer, particles to
    // the window and a light to the lighting layer, which draws the fast
    // frame's lights itself.
    const auto into = [&](Target target) {
        if (only && *only != target)
            return false;
        BindTarget(target);
        return true;
    };
    const auto* cone = entity.GetComponentByType<Components::VisionCone>(ComponentTypes::VisionCone);
    if (cone && cone->Visible && into(Target::Interface))
        DrawVisionCone(*cone, transform);
    if (into(LayerOf(entry)))
        DrawLayerParts(entry, transform);
    DrawingPart = InheritedBlend::Part::Particles;
    const auto* particles = entity.GetComponentByType<Components::ParticleSystem>(ComponentTypes::ParticleSystem);
    if (particles && into(Target::Window))
        DrawParticles(*particles);
    auto* light = entity.GetComponentByType<Components::Light>(ComponentTypes::Light);
    if (light && light->Active && !only)
        DrawLight(*light, transform);
    Drawing = nullptr;
}

void Renderer::DrawLight(Components::Light& light, const Components::Transform& transform)
{
    ModelMatrix = Matrix::Translation(transform.Position);
    SetBlendMode(light.LightMode);
    Records.UseTexture(light.LightTexture.empty() ? nullptr : Resources().GetTexture(light.LightTexture),
                     LightingLayer::LightSampling);
    BindTarget(Target::Lighting);
    DrawMesh(&light.GetMesh(), false, false, "", 0, 0.0f, White);
}

void Renderer::DrawLayerParts(const DepthEntry& entry, const Components::Transform& transform)
{
    const Entity& entity = *entry.Item;
    // Only the fast window layer knows what opaque art covers.
    const OpaqueCover::Entry cover = Plain || entry.InInterface
                                         ? OpaqueCover::Entry{}
                                         : Opaque.Of(static_cast<std::size_t>(&entry - DepthOrder.data()));
    DrawingPart = InheritedBlend::Part::Sprite;
    const auto* sprite = entity.GetComponentByType<Components::Sprite>(ComponentTypes::Sprite);
    if (sprite && sprite->Visible)
    {
        ModelMatrix = Place.OfSprite(entity, transform);
        DrawSprite(*sprite, cover);
    }
    DrawingPart = InheritedBlend::Part::Model;
    const auto* model = entity.GetComponentByType<Components::Model>(ComponentTypes::Model);
    if (model && model->Visible && !model->Mesh.empty())
        DrawModelComponent(*model, transform, cover.OpaqueModel);
    if (const auto* text = entity.GetComponentByType<Components::SpriteText>(ComponentTypes::SpriteText))
    {
        SetBlendMode(1);
        SetDrawingColor(text->Color);
        DrawText(*text, transform.Position, transform.ScaleX, transform.ScaleY, 0.0f);
    }
}

void Renderer::DrawVisionCone(const Components::VisionCone& cone, const Components::Transform& transform)
{
    // The fan is moved to the entity but neither turned nor scaled with it.
    SetBlendMode(1);
    SetTexture(nullptr);
    ModelMatrix = Matrix::Translation(transform.Position);
    DrawMesh(&cone.GetMesh(), cone.DrawOutlines, false, "", 0, 0.0f, White);
}

void Renderer::DrawModelComponent(const Components::Model& model, const Components::Transform& transform, bool opaque)
{
    const Mesh* mesh = Placement::OfModel(model, transform, ModelMatrix);
    if (!mesh)
        return;
    SetBlendMode(model.BlendingMode);
    SetTexture(nullptr);
    const bool unblended = model.BlendingMode == 1 && opaque;
    if (unblended)
        Records.EnableBlending(false);
    DrawMesh(mesh, model.DrawEdges, model.DrawVertices, model.CurrentAnimation, model.GetCurrentFrame(),
             Placement::AnimationFraction(model), model.Color);
    if (unblended)
        Records.EnableBlending(true);
}

void Renderer::Composite(const LevelComponents::Light* lighting)
{
    BindTarget(Target::Window);
    Flush();
    SetDrawingColor(White);
    if (lighting && Plain)
        Lighting.MultiplyWhole(Records);
    else if (lighting)
        Lighting.MultiplyOver(lighting->AmbientLight, Records);
    SetBlendMode(1);
    Interface.LayOver(Records);
}

void Renderer::DrawGuides(const std::vector<Entity*>& entities)
{
    // Issued during the entity step, the clear at the start of this frame
    // would wipe them: they go over the finished picture, under the fade.
    for (Entity* entity : entities)
    {
        if (!entity->HasComponent(ComponentTypes::TransformModeControls))
            continue;
        BindTarget(Target::Window);
        SetTexture(nullptr);
        entity->GetComponent<Components::TransformModeControls>()->DrawGuides(*this);
    }
}

void Renderer::DrawOverlay()
{
    SetDrawingColor(OverlayColor);
    if (CurrentCamera == 0)
    {
        // Without a camera the view is the device square itself.
        DrawRectangleFilled(Point(0, 0), 2.0f, 2.0f, 0.0f, 1);
        return;
    }
    const Components::Camera* camera = FindCamera(Owner);
    if (!camera || camera->Size == 0.0f)
        return;
    // The camera's position was taken this frame, with its depth.
    const Vector window = Components::Camera::WindowSize();
    const Vector& position = Place.GetCameraOffset();
    DrawRectangleFilled(Point(position.x, position.y), camera->Size * window.x / window.y, camera->Size,
                        0.0f, 1);
}

// Component drawers

void Renderer::DrawSprite(const Components::Sprite& sprite)
{
    DrawSprite(sprite, OpaqueCover::Entry{});
}

void Renderer::DrawSprite(const Components::Sprite& sprite, const OpaqueCover::Entry& cover)
{
    SetBlendMode(sprite.BlendingMode);
    SetDrawingColor(sprite.Color);
    DrawTexture(sprite.GetTextureRegion(), cover);
}

void Renderer::DrawTexture(const TextureRegion& region)
{
    DrawTexture(region, OpaqueCover::Entry{});
}

void Renderer::DrawTexture(const TextureRegion& region, const OpaqueCover::Entry& cover)
{
    if (region.GetTextureName().empty())
        return;
    Point corners[4];
    ToScreen(QuadCorners, corners, 4);
    Texture* texture = Resources().GetTexture(region.GetTextureName());
    UseTexture(texture, TextureUse::Sprite);
    Records.CountTriangles(2);
    // Only the window's pixels are the ones a scissor counts in.
    const bool window = BoundTarget == Target::Window;
    const int blendMode = Records.GetBlendMode();
    const SpriteAreas::Sprite sprite{texture, ViewMatrix * ModelMatrix, window && (blendMode == 1 || blendMode == 2),
                                     cover.Kept, cover.OpaquePixels};
    if (Plain || !window || !Areas.Find(sprite, corners, WindowWidth(), WindowHeight()))
    {
        Records.Add(GL_QUADS, corners, ImageQuadUVs, 4, Records.GetDrawingColor());
        return;
    }
    // The quad stays as it is, so every pixel drawn samples as it would
    // without the scissor.
    Flush();
    glEnable(GL_SCISSOR_TEST);
    for (const SpriteAreas::Area& area : Areas.Get())
    {
        Records.EnableBlending(area.Blended);
        glScissor(area.Scissor.Left, area.Scissor.Bottom, area.Scissor.Right - area.Scissor.Left,
                  area.Scissor.Top - area.Scissor.Bottom);
        Records.Add(GL_QUADS, corners, ImageQuadUVs, 4, Records.GetDrawingColor());
        Flush();
    }
    Records.EnableBlending(true);
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::DrawText(const Components::SpriteText& text, Point position, float scaleX, float scaleY,
                        float rotation)
{
    if (text.Text.empty())
        return;
    const Font* font = Resources().GetFont(text.Font);
    if (!font)
    {
        // Text is drawn every frame: a font that is not there is named once.
        if (MissingFonts.insert(text.Font).second)
            Log::Line("Font " + text.Font + " not loaded");
        return;
    }
    const float lineHeight = static_cast<float>(font->GetLineHeight());
    if (lineHeight <= 0.0f || font->GetPageCount() <= 0)
        return;
    SetModel(position, scaleX / lineHeight, scaleY / lineHeight, rotation);
    SetBlendMode(1);

    font->LayOut(text.Text, Corners);
    ToScreen(Corners.data(), static_cast<int>(Corners.size()));

    SetDrawingColor(text.Color);
    // Every glyph is drawn from the first page.
    UseTexture(Resources().GetTexture(font->GetPageName(0)), TextureUse::Plain);
    std::size_t corner = 0;
    for (const char byte : text.Text)
    {
        if (byte == '\n')
            continue;
        Records.Add(GL_QUADS, &Corners[corner], font->GetGlyph(byte).Region.GetUV(), 4, Records.GetDrawingColor());
        corner += 4;
    }
}

void Renderer::DrawMesh(const Mesh* mesh, bool drawEdges, bool drawVertices, const std::string& animationName,
                        unsigned frame, float fraction, const Color& tint)
{
    if (!mesh)
        return;
    Placement::PlaceVertices(*mesh, animationName, frame, fraction, ViewMatrix * ModelMatrix, Corners);
    Meshes.Draw(*mesh, Corners, drawEdges, drawVertices, tint, Records);
}

void Renderer::DrawModel(const Components::Model& model)
{
    SetBlendMode(model.BlendingMode);
    UseTexture(model.Texture.empty() ? nullptr : Resources().GetTexture(model.Texture), TextureUse::Plain);
    if (const Mesh* mesh = Resources().GetMesh(model.Mesh))
        DrawMesh(mesh, false, false, "", 0, 0.0f, White);
}

void Renderer::DrawParticles(const Components::ParticleSystem& system)
{
    static const Point ParticleUVs[4] = {Point(0, 0), Point(0, 1), Point(1, 1), Point(1, 0)};
    // No name, no texture: an empty name is not looked up every frame.
    UseTexture(system.SpriteSource.empty() ? nullptr : Resources().GetTexture(system.SpriteSource),
               TextureUse::Plain);
    SetBlendMode(system.BlendingMode);
    const std::list<Particle*>& particles = system.GetParticles();
    ComputeParticleCorners(particles, ViewMatrix, Corners);
    std::size_t corner = 0;
    for (const Particle* particle : particles)
    {
        Records.Add(GL_QUADS, &Corners[corner], ParticleUVs, 4, particle->Color);
        corner += 4;
    }
}

void Renderer::ComputeParticleCorners(const std::list<Particle*>& particles, const Matrix& view,
                                      std::vector<Point>& corners)
{
    corners.resize(particles.size() * 4);
    std::size_t corner = 0;
    for (const Particle* particle : particles)
    {
        SetModel(particle->Position, particle->Size, particle->Size, particle->Rotation);
        const Matrix transform = view * ModelMatrix;
        for (const Point& p : ParticleCorners)
            corners[corner++] = Point(transform * p);
    }
}

// Debug drawers

void Renderer::DrawLine(Point from, Point to)
{
    SetBlendMode(0);
    glLineWidth(LineWidth);
    Records.DrawAtOnce(GL_LINES, {from, to}, ViewMatrix);
}

void Renderer::DrawLine(Point from, Vector direction)
{
    DrawLine(from, from + direction);
}

void Renderer::DrawPoint(Point point)
{
    glPointSize(PointSize);
    Records.DrawAtOnce(GL_POINTS, {point}, ViewMatrix);
}

void Renderer::DrawCircle(Point centre, float radius)
{
    SetModel(centre, radius, radius, 0.0f);
    SetBlendMode(0);
    Point circle[CircleSegments + 1];
    for (int k = 0; k <= CircleSegments; ++k)
    {
        const float angle = static_cast<float>(k) * CircleStep;
        circle[k] = Point(std::cos(angle), std::sin(angle));
    }
    Records.DrawAtOnce(GL_LINE_STRIP, circle, CircleSegments + 1, ViewMatrix * ModelMatrix);
}

void Renderer::DrawRectangle(Point centre, float width, float height, float rotation)
{
    SetBlendMode(0);
    SetTexture(nullptr);
    SetModel(centre, width / 2.0f, height / 2.0f, rotation);
    Records.DrawAtOnce(GL_LINE_STRIP, {QuadCorners[0], QuadCorners[1], QuadCorners[2], QuadCorners[3], QuadCorners[0]},
                       ViewMatrix * ModelMatrix);
}

void Renderer::DrawRectangleFilled(Point centre, float width, float height, float rotation, int blendingMode)
{
    SetBlendMode(blendingMode);
    SetTexture(nullptr);
    SetModel(centre, width / 2.0f, height / 2.0f, rotation);
    // Blending by a zero alpha leaves every pixel as it was (the screen fade
    // at rest): only the state is kept.
    if (Records.GetDrawingColor().GetA() == 0.0f && (blendingMode == 1 || blendingMode == 2))
        return;
    Records.DrawAtOnce(GL_QUADS, QuadCorners, 4, ViewMatrix * ModelMatrix);
}

void Renderer::DrawArrow(Point from, Point to)
{
    // The head is sized by the view; without a camera there is none to size it.
    const Components::Camera* camera = FindCamera(Owner);
    Vector back = from - to;
    // An arrow to its own start has no direction for its head to take.
    if (!camera || back.Magnitude() == 0.0f)
        return;
    const float headLength = camera->Size * ArrowHeadFraction;
    back.Normalize();
    const Point head1 = to + Vector::Rotate(back, ArrowHeadAngle) * headLength;
    const Point head2 = to + Vector::Rotate(back, -ArrowHeadAngle) * headLength;

    // An arrow drawn over the finished picture goes straight onto it.
    const Target previous = BoundTarget;
    glLineWidth(2.0f);
    BindTarget(LayersComposited ? Target::Window : Target::Interface);
    SetTexture(nullptr);
    SetBlendMode(0);
    Records.DrawAtOnce(GL_LINE_STRIP, {from, to, head1, head2, to}, ViewMatrix);
    BindTarget(previous);
}

void Renderer::DrawArrow(Point from, Vector direction)
{
    DrawArrow(from, from + direction);
}

int Renderer::GetTriangleCount() const
{
    return Records.GetTriangleCount();
}

int Renderer::GetLineCount() const
{
    return Records.GetLineCount();
}

int Renderer::GetTextureSwitchCount() const
{
    return Records.GetTextureSwitchCount();
}

int Renderer::GetBlendSwitchCount() const
{
    return Records.GetBlendSwitchCount();
}
}
