#include "engine/levelcomponents/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <GL/glew.h>

#include "engine/components/Camera.h"
#include "engine/components/Light.h"
#include "engine/components/Model.h"
#include "engine/components/Parallax.h"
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
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshAnimation.h"
#include "engine/rendering/RenderTarget.h"
#include "engine/rendering/VertexBatch.h"

namespace VantorEngine::LevelComponents
{
namespace
{
struct BlendFunction
{
    GLenum Source;
    GLenum Destination;
};

constexpr BlendFunction BlendFunctions[] = {
    {GL_ONE, GL_ZERO},
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {GL_SRC_ALPHA, GL_ONE},
    {GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA},
    {GL_DST_COLOR, GL_SRC_ALPHA},
};
constexpr unsigned BlendFunctionCount = sizeof(BlendFunctions) / sizeof(BlendFunctions[0]);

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
constexpr float MeshEdgeWidth = 2.0f;
constexpr float MeshVertexSize = 4.0f;

void Vertex(const Point& p)
{
    glVertex2f(p.x, p.y);
}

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
      Plain(IsPlainFrameAsked()),
      Lighting(*this),
      Opaque(*this),
      Interface(std::make_unique<RenderTarget>(WindowWidth(), WindowHeight(), "ERROR CREATING UI FRAMEBUFFER"))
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

void Renderer::DrawFrame(std::vector<Entity*>& entities)
{
    TriangleCount = LineCount = TextureSwitchCount = BlendSwitchCount = 0;
    LayersComposited = false;
    ApplyRecordedState();

    UpdateView();
    FindCameraPlacement();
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

void Renderer::DrawPlainLayers(const LevelComponents::Light* lighting)
{
    // Every layer cleared whole, then entity after entity in depth order,
    // each part into its own layer, every sprite whole and blended as its
    // data says: the picture the fast layers must match.
    if (lighting)
        ClearTarget(Target::Lighting, lighting->AmbientLight);
    ClearTarget(Target::Interface, Color(0.0f, 0.0f, 0.0f, 0.0f));
    ClearTarget(Target::Window, ClearColor);
    InterfaceDrawn.Reset(WindowWidth(), WindowHeight());
    InterfaceDrawn.MarkAll();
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
    Opaque.Find();
    // Opaque models and sprites paint over every pixel of the cells they
    // cover, the clear's too: only the cells they leave are cleared.
    ClearTarget(Target::Window, ClearColor, Opaque.GetUncovered());
    DrawLayer(Target::Window);
    // As the depth order leaves them once every sprite and light is drawn.
    for (Texture* texture : FirstClamps.TakeLeftUnclamped())
    {
        SetTexture(texture);
        Flush();
        Texture::Sampling clamped = texture->GetSampling();
        clamped.ClampToBorder = true;
        texture->SetSampling(clamped);
    }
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
    DrawingColor = color;
    glColor4fv(DrawingColor.Data());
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
    if (mode == CurrentBlendMode)
        return;
    Flush();
    CurrentBlendMode = mode;
    ++BlendSwitchCount;
    ApplyBlendFunction();
}

void Renderer::ApplyBlendFunction() const
{
    const unsigned mode = static_cast<unsigned>(CurrentBlendMode);
    if (mode < BlendFunctionCount)
        glBlendFunc(BlendFunctions[mode].Source, BlendFunctions[mode].Destination);
}

void Renderer::SetTexture(const Texture* texture)
{
    const unsigned name = texture ? texture->GetID() : 0;
    if (name == BoundTexture)
        return;
    Flush();
    if (BoundTexture == 0)
        glEnable(GL_TEXTURE_2D);
    BoundTexture = name;
    glBindTexture(GL_TEXTURE_2D, name);
    if (name == 0)
        glDisable(GL_TEXTURE_2D);
    ++TextureSwitchCount;
}

void Renderer::UseTexture(Texture* texture, TextureUse use)
{
    SetTexture(texture);
    if (!texture)
        return;
    // Sprites stay crisp when magnified, which keeps pixel art sharp, and
    // show nothing past their edges; lights fade out past their reach; text,
    // particles and meshes are smooth and keep the edges the texture has
    // from the sprites and lights drawn before them.
    Texture::Sampling wanted = texture->GetSampling();
    wanted.NearestWhenMagnified = use == TextureUse::Sprite;
    const bool clamped = Drawing ? FirstClamps.IsClampedAt(*texture, static_cast<std::size_t>(Drawing - DepthOrder.data()))
                                 : texture->GetSampling().ClampToBorder;
    wanted.ClampToBorder = use == TextureUse::Plain ? clamped : true;
    if (wanted == texture->GetSampling())
        return;
    Flush();
    texture->SetSampling(wanted);
}

void Renderer::Flush()
{
    if (Batch.IsEmpty())
        return;
    Batch.Draw();
    glColor4fv(DrawingColor.Data());
}

void Renderer::AddToBatch(unsigned primitive, const Point* corners, const Point* uvs, int count, const Color& color)
{
    if (BoundTarget == Target::Interface)
        InterfaceDrawn.Mark(corners, count);
    Batch.Begin(primitive);
    for (int i = 0; i < count; ++i)
        Batch.Add(corners[i], uvs[i], color);
}

void Renderer::BeginImmediate(unsigned primitive)
{
    Flush();
    if (BoundTarget == Target::Interface)
        InterfaceDrawn.MarkAll();
    glBegin(primitive);
}

void Renderer::ApplyRecordedState()
{
    Flush();
    ApplyBlendFunction();
    glBindTexture(GL_TEXTURE_2D, BoundTexture);
    if (BoundTexture == 0)
        glDisable(GL_TEXTURE_2D);
    else
        glEnable(GL_TEXTURE_2D);
    glColor4fv(DrawingColor.Data());
    ForceBindTarget(Target::Window);
}

void Renderer::EnableBlending(bool enabled)
{
    Flush();
    if (enabled)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
}

void Renderer::BindTarget(Target target)
{
    // Switching framebuffers is dear on every driver: only on a real change.
    if (target != BoundTarget)
        ForceBindTarget(target);
}

void Renderer::ForceBindTarget(Target target)
{
    Flush();
    BoundTarget = target;
    switch (target)
    {
    case Target::Lighting:
        Lighting.Bind();
        break;
    case Target::Interface:
        Interface->Bind();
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
    ModelMatrix = Matrix::Translation(position) * Matrix::RotationRad(rotation) * Matrix::Scale(scaleX, scaleY);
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
    Interface->Resize(WindowWidth(), WindowHeight());
    ForceBindTarget(BoundTarget);
}

// The frame

void Renderer::ClearTarget(Target target, const Color& color)
{
    BindTarget(target);
    Flush();
    glClearColor(color.GetR(), color.GetG(), color.GetB(), color.GetA());
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::ClearTarget(Target target, const Color& color, CellGrid& cells)
{
    if (cells.IsFull())
    {
        ClearTarget(target, color);
        return;
    }
    BindTarget(target);
    Flush();
    glClearColor(color.GetR(), color.GetG(), color.GetB(), color.GetA());
    glEnable(GL_SCISSOR_TEST);
    for (const CellGrid::Run& run : cells.FindMarkedRuns())
    {
        glScissor(run.Left, run.Bottom, run.Right - run.Left, run.Top - run.Bottom);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::DrawLightingAndInterface(const LevelComponents::Light* lighting)
{
    Lighting.Gather(lighting);
    if (lighting)
        Lighting.Draw(lighting->AmbientLight);
    ClearTarget(Target::Interface, Color(0.0f, 0.0f, 0.0f, 0.0f));
    InterfaceDrawn.Reset(WindowWidth(), WindowHeight());
    // Drawn at another size, the interface may reach past the cells it marks.
    if (!Interface->HasSize(WindowWidth(), WindowHeight()))
        InterfaceDrawn.MarkAll();
    DrawLayer(Target::Interface);
}

void Renderer::UpdateView()
{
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

void Renderer::FindCameraPlacement()
{
    CameraOffset = Vector();
    CameraDepth = 0;
    // A camera that cannot be found has already been reported by the view.
    const Entity* camera = CurrentCamera == 0 ? nullptr : Owner->GetEntityByID(CurrentCamera, false);
    if (const auto* transform = camera ? camera->GetComponent<Components::Transform>() : nullptr)
    {
        CameraOffset = Vector(transform->Position.x, transform->Position.y);
        CameraDepth = transform->ZOrder;
    }
}

void Renderer::SortByDepth(const std::vector<Entity*>& entities)
{
    DepthOrder.clear();
    for (Entity* entity : entities)
    {
        if (const auto* transform = entity->GetComponent<Components::Transform>())
            DepthOrder.push_back(
                {transform->ZOrder, transform->UILayer ? Target::Interface : Target::Window, entity, -1, false,
                 {0, 0, 0, 0}});
    }
    // Stable, so equal depths keep the State's entity order.
    std::stable_sort(DepthOrder.begin(), DepthOrder.end(),
                     [](const DepthEntry& a, const DepthEntry& b) { return a.ZOrder < b.ZOrder; });
}

void Renderer::DrawLayer(Target target)
{
    BindTarget(target);
    for (const DepthEntry& entry : DepthOrder)
        DrawEntity(entry, &target);
}

void Renderer::PlaceSprite(const Entity& entity, const Components::Transform& transform)
{
    Point position = transform.Position;
    if (const auto* parallax = entity.GetComponent<Components::Parallax>())
        position += CameraOffset * parallax->GetFactor(transform.ZOrder, CameraDepth);
    SetModel(position, transform.ScaleX, transform.ScaleY, transform.Rotation);
}

void Renderer::DrawEntity(const DepthEntry& entry, const Target* only)
{
    Drawing = &entry;
    Entity& entity = *entry.Item;
    const auto& transform = *entity.GetComponent<Components::Transform>();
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
    if (const auto* cone = entity.GetComponent<Components::VisionCone>(); cone && cone->Visible && into(Target::Interface))
        DrawVisionCone(*cone, transform);
    if (into(entry.Layer))
        DrawLayerParts(entry, transform);
    if (const auto* particles = entity.GetComponent<Components::ParticleSystem>(); particles && into(Target::Window))
        DrawParticles(*particles);
    if (auto* light = entity.GetComponent<Components::Light>(); light && light->Active && !only)
        DrawLight(*light, transform);
    Drawing = nullptr;
}

void Renderer::DrawLight(Components::Light& light, const Components::Transform& transform)
{
    ModelMatrix = Matrix::Translation(transform.Position);
    SetBlendMode(light.LightMode);
    UseTexture(light.LightTexture.empty() ? nullptr : Resources().GetTexture(light.LightTexture), TextureUse::Light);
    BindTarget(Target::Lighting);
    DrawMesh(&light.GetMesh(), false, false, "", 0, 0.0f, White);
}

void Renderer::DrawLayerParts(const DepthEntry& entry, const Components::Transform& transform)
{
    const Entity& entity = *entry.Item;
    if (const auto* sprite = entity.GetComponent<Components::Sprite>(); sprite && sprite->Visible)
    {
        PlaceSprite(entity, transform);
        // Only the fast window layer knows what opaque art covers.
        const bool cut = !Plain && entry.Layer == Target::Window;
        DrawSprite(*sprite, cut ? SpriteCuts{Opaque.CellsOf(entry.Uncovered), entry.OpaquePixels} : SpriteCuts{});
    }
    if (const auto* model = entity.GetComponent<Components::Model>(); model && model->Visible && !model->Mesh.empty())
        DrawModelComponent(*model, transform, entry.OpaqueModel);
    if (const auto* text = entity.GetComponent<Components::SpriteText>())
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
    const Mesh* mesh = PlaceModel(model, transform);
    if (!mesh)
        return;
    SetBlendMode(model.BlendingMode);
    SetTexture(nullptr);
    const bool unblended = model.BlendingMode == 1 && opaque;
    if (unblended)
        EnableBlending(false);
    DrawMesh(mesh, model.DrawEdges, model.DrawVertices, model.CurrentAnimation, model.GetCurrentFrame(),
             AnimationFraction(model), model.Color);
    if (unblended)
        EnableBlending(true);
}

float Renderer::AnimationFraction(const Components::Model& model)
{
    return model.GetAnimationTime() * model.FrameRate - static_cast<float>(model.GetCurrentFrame());
}

const Mesh* Renderer::PlaceModel(const Components::Model& model, const Components::Transform& transform)
{
    const Mesh* mesh = Resources().GetMesh(model.Mesh);
    if (!mesh)
        return nullptr;
    // "FlipY" mirrors left-right and "FlipX" upside-down, about the mesh's
    // centre rather than the entity's position.
    const Point& centre = mesh->GetCenter();
    const float scaleX = model.FlipY ? -transform.ScaleX : transform.ScaleX;
    const float scaleY = model.FlipX ? -transform.ScaleY : transform.ScaleY;
    ModelMatrix = Matrix::Translation(transform.Position) * Matrix::Translation(centre) *
                  Matrix::RotationRad(transform.Rotation) * Matrix::Scale(scaleX, scaleY) *
                  Matrix::Translation(Vector(-centre.x, -centre.y));
    return mesh;
}

void Renderer::Composite(const LevelComponents::Light* lighting)
{
    BindTarget(Target::Window);
    Flush();
    SetDrawingColor(White);
    if (lighting && Plain)
    {
        SetBlendMode(3);
        LayTexture(Lighting.GetTarget(), InterfaceDrawn);
    }
    else if (lighting)
        Lighting.MultiplyOver(lighting->AmbientLight);
    SetBlendMode(1);
    // Only where the interface holds something: elsewhere it is clear.
    if (!InterfaceDrawn.IsEmpty())
        LayTexture(*Interface, InterfaceDrawn);
}

void Renderer::LayTexture(const RenderTarget& layer, CellGrid& cells)
{
    // The layer's texture is bound past the records, which are put back
    // afterwards.
    Flush();
    glEnable(GL_TEXTURE_2D);
    layer.BindToLay(WindowWidth(), WindowHeight());
    AddRunQuads(cells, White);
    Flush();
    RenderTarget::EndLaying();
    glBindTexture(GL_TEXTURE_2D, BoundTexture);
    if (BoundTexture == 0)
        glDisable(GL_TEXTURE_2D);
}

void Renderer::AddRunQuads(CellGrid& cells, const Color& color)
{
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
        for (const Point& corner : corners)
            Batch.Add(corner, Point((corner.x + 1.0f) * 0.5f, (corner.y + 1.0f) * 0.5f), color);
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
    DrawRectangleFilled(Point(CameraOffset.x, CameraOffset.y), camera->Size * window.x / window.y, camera->Size,
                        0.0f, 1);
}

// Component drawers

void Renderer::DrawSprite(const Components::Sprite& sprite)
{
    DrawSprite(sprite, SpriteCuts{});
}

void Renderer::DrawSprite(const Components::Sprite& sprite, const SpriteCuts& cuts)
{
    SetBlendMode(sprite.BlendingMode);
    SetDrawingColor(sprite.Color);
    DrawTexture(sprite.GetTextureRegion(), cuts);
}

void Renderer::DrawTexture(const TextureRegion& region)
{
    DrawTexture(region, SpriteCuts{});
}

void Renderer::DrawTexture(const TextureRegion& region, const SpriteCuts& cuts)
{
    if (region.GetTextureName().empty())
        return;
    Point corners[4];
    ToScreen(QuadCorners, corners, 4);
    Texture* texture = Resources().GetTexture(region.GetTextureName());
    UseTexture(texture, TextureUse::Sprite);
    TriangleCount += 2;
    // Only the window's pixels are the ones a scissor counts in.
    const bool window = BoundTarget == Target::Window;
    const SpriteAreas::Sprite sprite{texture, ViewMatrix * ModelMatrix,
                                     window && (CurrentBlendMode == 1 || CurrentBlendMode == 2), cuts.Kept,
                                     cuts.Opaque};
    if (Plain || !window || !Areas.Find(sprite, corners, WindowWidth(), WindowHeight()))
    {
        AddToBatch(GL_QUADS, corners, ImageQuadUVs, 4, DrawingColor);
        return;
    }
    // The quad stays as it is, so every pixel drawn samples as it would
    // without the scissor.
    Flush();
    glEnable(GL_SCISSOR_TEST);
    for (const SpriteAreas::Area& area : Areas.Get())
    {
        EnableBlending(area.Blended);
        glScissor(area.Scissor.Left, area.Scissor.Bottom, area.Scissor.Right - area.Scissor.Left,
                  area.Scissor.Top - area.Scissor.Bottom);
        AddToBatch(GL_QUADS, corners, ImageQuadUVs, 4, DrawingColor);
        Flush();
    }
    EnableBlending(true);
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
        Log::Line("Font " + text.Font + " not loaded");
        return;
    }
    const float lineHeight = static_cast<float>(font->GetLineHeight());
    if (lineHeight <= 0.0f || font->GetPageCount() <= 0)
        return;
    SetModel(position, scaleX / lineHeight, scaleY / lineHeight, rotation);
    SetBlendMode(1);

    // The pen starts at the top-left corner of the first line; y grows upward.
    Corners.clear();
    float penX = 0.0f;
    float penY = 0.0f;
    for (const char byte : text.Text)
    {
        if (byte == '\n')
        {
            penX = 0.0f;
            penY -= lineHeight;
            continue;
        }
        const Glyph& glyph = font->GetGlyph(byte);
        const float left = penX + glyph.Offset.x;
        const float top = penY - glyph.Offset.y;
        Corners.push_back(Point(left + glyph.Width, top));
        Corners.push_back(Point(left, top));
        Corners.push_back(Point(left, top - glyph.Height));
        Corners.push_back(Point(left + glyph.Width, top - glyph.Height));
        penX += static_cast<float>(glyph.XAdvance);
    }
    ToScreen(Corners.data(), static_cast<int>(Corners.size()));

    SetDrawingColor(text.Color);
    // Every glyph is drawn from the first page.
    UseTexture(Resources().GetTexture(font->GetPageName(0)), TextureUse::Plain);
    std::size_t corner = 0;
    for (const char byte : text.Text)
    {
        if (byte == '\n')
            continue;
        AddToBatch(GL_QUADS, &Corners[corner], font->GetGlyph(byte).Region.GetUV(), 4, DrawingColor);
        corner += 4;
    }
}

void Renderer::DrawMesh(const Mesh* mesh, bool drawEdges, bool drawVertices, const std::string& animationName,
                        unsigned frame, float fraction, const Color& tint)
{
    if (!mesh)
        return;
    TransformMeshVertices(*mesh, animationName, frame, fraction);
    const int faceCount = mesh->GetFaceCount();
    if (drawEdges)
    {
        // Lines are never batched: the width needs no flush.
        glLineWidth(MeshEdgeWidth);
        // Edges of order k are drawn right after face k, so a low order puts
        // an edge under the faces that follow it; orders past the last face
        // come after everything.
        EdgesByOrder.clear();
        for (int edge = 0; edge < mesh->GetEdgeCount(); ++edge)
            EdgesByOrder.push_back(edge);
        std::stable_sort(EdgesByOrder.begin(), EdgesByOrder.end(),
                         [mesh](int a, int b) { return mesh->GetEdgeOrder(a) < mesh->GetEdgeOrder(b); });
        std::size_t next = 0;
        for (int face = 0; face < faceCount; ++face)
        {
            DrawMeshFace(*mesh, face, tint);
            for (; next < EdgesByOrder.size() && mesh->GetEdgeOrder(EdgesByOrder[next]) == static_cast<unsigned>(face);
                 ++next)
                DrawMeshEdge(*mesh, EdgesByOrder[next]);
        }
        for (; next < EdgesByOrder.size(); ++next)
            DrawMeshEdge(*mesh, EdgesByOrder[next]);
    }
    else
    {
        for (int face = 0; face < faceCount; ++face)
            DrawMeshFace(*mesh, face, tint);
    }

    if (drawVertices)
    {
        glPointSize(MeshVertexSize);
        BeginImmediate(GL_POINTS);
        glColor3f(1.0f, 1.0f, 1.0f);
        for (const Point& vertex : Corners)
            Vertex(vertex);
        glEnd();
    }
}

void Renderer::TransformMeshVertices(const Mesh& mesh, const std::string& animationName, unsigned frame,
                                     float fraction)
{
    const int vertexCount = mesh.GetVertexCount();
    MeshAnimation* animation = animationName.empty() ? nullptr : Resources().GetMeshAnimation(animationName);
    // An animation with fewer points than the mesh, or without the frame
    // asked for, is not played: the mesh's own vertices are drawn. Extra
    // points are ignored.
    if (animation && (animation->GetVertexCount() < static_cast<unsigned>(vertexCount) ||
                      frame >= animation->GetFrameCount()))
        animation = nullptr;
    Corners.resize(vertexCount);
    for (int i = 0; i < vertexCount; ++i)
        Corners[i] = animation ? animation->GetInterpolatedVertex(frame, i, fraction) : mesh.GetVertex(i);
    ToScreen(Corners.data(), vertexCount);
}

bool Renderer::HasVertices(std::initializer_list<int> indices) const
{
    for (const int index : indices)
        if (index < 0 || static_cast<std::size_t>(index) >= Corners.size())
            return false;
    return true;
}

void Renderer::DrawMeshFace(const Mesh& mesh, int face, const Color& tint)
{
    // A hand-edited file may name vertices the mesh does not have; such a
    // face is left out.
    const IndexedFace& indices = mesh.GetIndexedFace(face);
    if (HasVertices({indices.I1, indices.I2, indices.I3}))
        AddMeshFace(mesh, face, Corners.data(), tint);
}

void Renderer::AddMeshFace(const Mesh& mesh, int face, const Point* vertices, const Color& tint)
{
    const IndexedFace& indices = mesh.GetIndexedFace(face);
    const Point corners[3] = {vertices[indices.I1], vertices[indices.I2], vertices[indices.I3]};
    const Point uvs[3] = {mesh.GetUV(indices.I1), mesh.GetUV(indices.I2), mesh.GetUV(indices.I3)};
    AddToBatch(GL_TRIANGLES, corners, uvs, 3, mesh.GetFaceColor(face) * tint);
    ++TriangleCount;
}

void Renderer::DrawMeshEdge(const Mesh& mesh, int edge)
{
    const IndexedEdge& indices = mesh.GetIndexedEdge(edge);
    if (!HasVertices({indices.I1, indices.I2}))
        return;
    SetDrawingColor(0.0f, 0.0f, 0.0f, 1.0f);
    BeginImmediate(GL_LINES);
    Vertex(Corners[indices.I1]);
    Vertex(Corners[indices.I2]);
    glEnd();
    ++LineCount;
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
        AddToBatch(GL_QUADS, &Corners[corner], ParticleUVs, 4, particle->Color);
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

// Gameplay guides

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

// Debug drawers

void Renderer::DrawLine(Point from, Point to)
{
    SetBlendMode(0);
    const Point a(ViewMatrix * from);
    const Point b(ViewMatrix * to);
    glLineWidth(LineWidth);
    BeginImmediate(GL_LINES);
    Vertex(a);
    Vertex(b);
    glEnd();
}

void Renderer::DrawLine(Point from, Vector direction)
{
    DrawLine(from, from + direction);
}

void Renderer::DrawPoint(Point point)
{
    const Point p(ViewMatrix * point);
    glPointSize(PointSize);
    BeginImmediate(GL_POINTS);
    Vertex(p);
    glEnd();
}

void Renderer::DrawCircle(Point centre, float radius)
{
    SetModel(centre, radius, radius, 0.0f);
    SetBlendMode(0);
    BeginImmediate(GL_LINE_STRIP);
    for (int k = 0; k <= CircleSegments; ++k)
    {
        const float angle = static_cast<float>(k) * CircleStep;
        Vertex(ToScreen(Point(std::cos(angle), std::sin(angle))));
    }
    glEnd();
}

void Renderer::DrawRectangle(Point centre, float width, float height, float rotation)
{
    SetBlendMode(0);
    SetTexture(nullptr);
    SetModel(centre, width / 2.0f, height / 2.0f, rotation);
    BeginImmediate(GL_LINE_STRIP);
    for (const Point& corner : QuadCorners)
        Vertex(ToScreen(corner));
    Vertex(ToScreen(QuadCorners[0]));
    glEnd();
}

void Renderer::DrawRectangleFilled(Point centre, float width, float height, float rotation, int blendingMode)
{
    SetBlendMode(blendingMode);
    SetTexture(nullptr);
    SetModel(centre, width / 2.0f, height / 2.0f, rotation);
    // Blending by a zero alpha leaves every pixel as it was (the screen fade
    // at rest): only the state is kept.
    if (DrawingColor.GetA() == 0.0f && (blendingMode == 1 || blendingMode == 2))
        return;
    BeginImmediate(GL_QUADS);
    for (const Point& corner : QuadCorners)
        Vertex(ToScreen(corner));
    glEnd();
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
    BeginImmediate(GL_LINE_STRIP);
    for (const Point& p : {from, to, head1, head2, to})
        Vertex(Point(ViewMatrix * p));
    glEnd();
    BindTarget(previous);
}

void Renderer::DrawArrow(Point from, Vector direction)
{
    DrawArrow(from, from + direction);
}

int Renderer::GetTriangleCount() const
{
    return TriangleCount;
}

int Renderer::GetLineCount() const
{
    return LineCount;
}

int Renderer::GetTextureSwitchCount() const
{
    return TextureSwitchCount;
}

int Renderer::GetBlendSwitchCount() const
{
    return BlendSwitchCount;
}
}
