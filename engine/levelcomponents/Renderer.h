#pragma once

#include <list>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/EntityID.h"
#include "engine/core/LevelComponent.h"
#include "engine/levelcomponents/ClampOrder.h"
#include "engine/levelcomponents/DepthEntry.h"
#include "engine/levelcomponents/InheritedBlend.h"
#include "engine/levelcomponents/InterfaceLayer.h"
#include "engine/levelcomponents/LightingLayer.h"
#include "engine/levelcomponents/OpaqueCover.h"
#include "engine/levelcomponents/Placement.h"
#include "engine/levelcomponents/SpriteAreas.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Point.h"
#include "engine/math/Vector.h"
#include "engine/rendering/CellGrid.h"
#include "engine/rendering/MeshPainter.h"
#include "engine/rendering/RenderState.h"

namespace VantorEngine
{
class Mesh;
struct Particle;
class Texture;
class TextureRegion;

namespace Components
{
class Camera;
class Light;
class Model;
class ParticleSystem;
class Sprite;
class SpriteText;
class Transform;
class VisionCone;
}

namespace LevelComponents
{
class Light;

// Puts one State on the screen, once per update: every entity with a
// Transform through the State's camera, in depth order, into the window, a
// lighting buffer and an interface buffer; then the lighting buffer is
// multiplied over the window, the interface laid over that, and the
// screen-fade overlay drawn last. Also holds the view and model matrices and
// the render state all drawing shares, and the debug drawers gameplay uses.
// Owns its lighting and interface layers and the cover its opaque models and
// sprites make.
//
// Vertices are transformed on the processor into normalised device
// coordinates. The component drawers gather theirs into one vertex batch,
// drawn in a single call whenever the texture, blend mode or target is about
// to change; the debug drawers send their few vertices at once.
class Renderer : public LevelComponent
{
public:
    explicit Renderer(State& owner);
    ~Renderer() override;

    // The first renderer of the game's current State: null without an
    // engine, a current State or a renderer in it.
    static Renderer* OfCurrentState();

    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // Draws one frame of entities.
    void Update(std::vector<Entity*>& entities) override;
    // Draws a frame of entities that is never shown, during a level's load:
    // the textures, meshes and fonts it names are loaded and the driver's
    // programs for each way it draws are made then, not in the first frame.
    void Prepare(std::vector<Entity*>& entities);

    void SetCamera(Entity* camera);
    void SetCamera(EntityID camera);
    EntityID GetCurrentCamera() const;

    // Every colour is clamped to [0, 1].
    void SetClearColor(float r, float g, float b, float a);
    void SetClearColor(const Color& color);
    // The screen fade drawn over the camera's view each frame.
    void SetOverlayColor(float r, float g, float b, float a);
    Color GetOverlayColor() const;
    // Stored only: no drawing reads the tint.
    void SetTint(float r, float g, float b, float a, float strength);
    void SetDrawingColor(const Color& color);
    void SetDrawingColor(float r, float g, float b, float a);
    void SetPointSize(float size);
    void SetLineWidth(float width);

    // 0 replace, 1 alpha, 2 additive by source alpha, 3 and 4 multiply;
    // other values are recorded without changing the blend function: the
    // one the plain frame's order left stays in force, in the fast frame too.
    void SetBlendMode(int mode);
    // Null switches texturing off.
    void SetTexture(const Texture* texture);

    // World to device coordinates for a view of width by height world units
    // centred on position and turned by rotation.
    void SetView(Point position, float width, float height, float near, float far, float rotation);
    void SetModel(Point position, float scaleX, float scaleY, float rotation);
    void SetModel(const Components::Transform& transform);

    // Model space to device coordinates through the view and model matrices.
    Point ToScreen(const Point& point) const;
    void ToScreen(Point* points, int count) const;
    void ToScreen(const Point* points, Point* result, int count) const;

    // Window pixels (from the bottom-left) to world units through the camera
    // of the State being updated, and back through the owner's camera. A
    // missing camera leaves the point as it is.
    Point ScreenToWorld(const Point& pixels) const;
    Point WorldToScreen(const Point& world) const;

    // Re-makes both render targets at the window's current size.
    void ResizeFramebuffers();

    // Component drawers; the frame sets the model matrix and the target first.
    void DrawSprite(const Components::Sprite& sprite);
    // The whole texture named by the region, as a quad from -1 to 1.
    void DrawTexture(const TextureRegion& region);
    void DrawText(const Components::SpriteText& text, Point position, float scaleX, float scaleY, float rotation);
    void DrawMesh(const Mesh* mesh, bool drawEdges, bool drawVertices, const std::string& animationName,
                  unsigned frame, float fraction, const Color& tint);
    void DrawModel(const Components::Model& model);
    // Every live particle as a textured square of its own colour.
    void DrawParticles(const Components::ParticleSystem& system);
    // The four corners of every particle, in list order, through view: the
    // squares DrawParticles sends, for a caller with a view of its own. The
    // model matrix is left as the last particle set it.
    void ComputeParticleCorners(const std::list<Particle*>& particles, const Matrix& view,
                                std::vector<Point>& corners);
    // Draws what the component drawers have gathered; a frame does so itself
    // before it ends.
    void Flush();

    // Debug drawers, in the current drawing colour and world coordinates.
    void DrawLine(Point from, Point to);
    void DrawLine(Point from, Vector direction);
    void DrawPoint(Point point);
    void DrawCircle(Point centre, float radius);
    void DrawRectangle(Point centre, float width, float height, float rotation);
    void DrawRectangleFilled(Point centre, float width, float height, float rotation, int blendingMode);
    // Into the interface layer, with a head sized by the camera's view.
    void DrawArrow(Point from, Point to);
    void DrawArrow(Point from, Vector direction);

    // What the last frame sent.
    int GetTriangleCount() const;
    int GetLineCount() const;
    int GetTextureSwitchCount() const;
    int GetBlendSwitchCount() const;

private:
    enum class Target
    {
        Window,
        Lighting,
        Interface
    };

    // How a draw samples its texture.
    enum class TextureUse
    {
        Sprite,
        Plain
    };

    void BindTarget(Target target);
    void ForceBindTarget(Target target);
    static Target LayerOf(const DepthEntry& entry);
    // Binds the texture and sets the sampling its use needs, where it differs.
    void UseTexture(Texture* texture, TextureUse use);
    // Whether the depth order has the texture clamped to its border where
    // the entity being drawn samples it; outside a layer, as it stands.
    bool IsClampedHere(const Texture& texture) const;
    // Makes OpenGL agree with the records again: another renderer may have
    // drawn since this one last did.
    void ApplyRecordedState();

    // The frame, step by step.
    void ClearTarget(Target target, const Color& color);
    // Only within the marked cells.
    void ClearTarget(Target target, const Color& color, CellGrid& cells);
    // Update's drawing, without its line.
    void DrawFrame(std::vector<Entity*>& entities);
    // The view through the camera, and where it stands and at what depth for
    // parallax layers.
    void FollowCamera();
    void SortByDepth(const std::vector<Entity*>& entities);
    // Every layer by the plain order: whole clears, then each entity's parts
    // into their layers in depth order, nothing left out or cut.
    void DrawPlainLayers(const LevelComponents::Light* lighting);
    // Every layer with the speed-ups: each layer whole in turn, the window
    // last, only where what is drawn can still be seen.
    void DrawFastLayers(const LevelComponents::Light* lighting);
    // The layers composited over the window; null lighting leaves it unlit.
    void DrawLightingAndInterface(const LevelComponents::Light* lighting);
    // Whatever the entities in depth order put into one target.
    void DrawLayer(Target target);
    // The entity's parts that go into only, or every part into its own target
    // when only is null.
    void DrawEntity(const DepthEntry& entry, const Target* only);
    void DrawLight(Components::Light& light, const Components::Transform& transform);
    // Sprite, model and text, which go to the entity's own layer.
    void DrawLayerParts(const DepthEntry& entry, const Components::Transform& transform);
    // An opaque model that blends by alpha is drawn without blending.
    void DrawModelComponent(const Components::Model& model, const Components::Transform& transform, bool opaque);
    void DrawVisionCone(const Components::VisionCone& cone, const Components::Transform& transform);
    // Only in the cells the cover keeps it in, and without blending over the
    // pixels it paints over.
    void DrawSprite(const Components::Sprite& sprite, const OpaqueCover::Entry& cover);
    void DrawTexture(const TextureRegion& region, const OpaqueCover::Entry& cover);
    // Null lighting leaves the window unlit.
    void Composite(const LevelComponents::Light* lighting);
    // The transform mode's pick outline and reach circle.
    void DrawGuides(const std::vector<Entity*>& entities);
    void DrawOverlay();

    // The camera of state, or null when it or its Transform is missing.
    const Components::Camera* FindCamera(const State* state) const;

    // Set by QUIETMOOR_PLAIN_FRAME=1 when the renderer is made: every frame is
    // drawn the plain way, which the speed-ups must match pixel for pixel.
    bool Plain;
    Matrix ViewMatrix;
    Matrix ModelMatrix;
    RenderState Records;
    Color ClearColor{0.0f, 0.0f, 0.0f, 1.0f};
    Color OverlayColor{1.0f, 1.0f, 1.0f, 0.0f};
    Color TintColor{1.0f, 1.0f, 1.0f, 1.0f};
    float TintStrength = 0.0f;
    EntityID CurrentCamera = 0;
    // The last failure to use the camera, so that it is reported once.
    std::string CameraFailure;
    // The fonts of texts that could not be drawn, each reported once.
    std::unordered_set<std::string> MissingFonts;
    Placement Place;
    LightingLayer Lighting;
    OpaqueCover Opaque;
    InterfaceLayer Interface;
    Target BoundTarget = Target::Window;
    // Set once this frame's layers lie on the window: the interface layer is
    // not shown again before the next frame clears it.
    bool LayersComposited = false;
    float PointSize = 1.0f;
    float LineWidth = 1.0f;

    // Reused from frame to frame so drawing allocates nothing once warm.
    std::vector<DepthEntry> DepthOrder;
    // Where the depth order first clamps the textures of text and particles.
    ClampOrder FirstClamps;
    std::vector<Point> Corners;
    MeshPainter Meshes;
    // The depth entry being drawn, null outside a layer; and the scissored
    // areas the quad of a sprite is drawn in.
    const DepthEntry* Drawing = nullptr;
    SpriteAreas Areas;
    // The part of the entity being drawn, and the blend function each part
    // would inherit in the plain frame.
    InheritedBlend::Part DrawingPart = InheritedBlend::Part::Sprite;
    InheritedBlend PlainBlend;
};
}
}
