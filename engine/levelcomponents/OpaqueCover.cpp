#include "engine/levelcomponents/OpaqueCover.h"

#include <string>

#include "engine/components/Camera.h"
#include "engine/components/Model.h"
#include "engine/components/Sprite.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/graphics/Texture.h"
#include "engine/levelcomponents/Placement.h"
#include "engine/modules/Engine.h"
#include "engine/modules/StopRequest.h"
#include "engine/rendering/Mesh.h"

namespace VantorEngine::LevelComponents
{
namespace
{
Modules::ResourceManager& Resources()
{
    return GlobalEngine->GetResourceManager();
}

Point WindowSize()
{
    const Vector size = Components::Camera::WindowSize();
    return Point(size.x, size.y);
}
}

void OpaqueCover::Find(const std::vector<DepthEntry>& order, const Matrix& view, const Placement& placement)
{
    // From the last drawn back: each sprite learns what the opaque models
    // and sprites drawn after it cover, an entity's own model included.
    const Point window = WindowSize();
    Uncovered.Reset(static_cast<int>(window.x), static_cast<int>(window.y));
    Uncovered.MarkAll();
    Entries.assign(order.size(), Found{-1, false, {0, 0, 0, 0}});
    std::size_t snapshots = 0;
    for (std::size_t index = order.size(); index-- > 0;)
    {
        if (order[index].InInterface)
            continue;
        if (index % Modules::StopRequest::ItemsPerCheck == 0)
            Modules::StopRequest::Check();
        Found& found = Entries[index];
        const Entity& entity = *order[index].Item;
        const auto& transform = *entity.GetComponentByType<Components::Transform>(ComponentTypes::Transform);
        const auto* model = entity.GetComponentByType<Components::Model>(ComponentTypes::Model);
        found.OpaqueModel = model && IsOpaque(*model);
        Matrix modelMatrix;
        if (const Mesh* mesh = found.OpaqueModel ? Placement::OfModel(*model, transform, modelMatrix) : nullptr)
        {
            Placement::PlaceVertices(*mesh, model->CurrentAnimation, model->GetCurrentFrame(),
                                     Placement::AnimationFraction(*model), view * modelMatrix, Vertices);
            Faces.UnmarkInside(Uncovered, *mesh, Vertices.data(), static_cast<int>(Vertices.size()));
        }
        const auto* sprite = entity.GetComponentByType<Components::Sprite>(ComponentTypes::Sprite);
        if (!sprite || !sprite->Visible)
            continue;
        if (!Uncovered.IsFull())
            found.Kept = SnapshotUncovered(snapshots);
        // Placed only where it may paint over what lies under it.
        if (const Texture* texture = FindOpaqueTexture(*sprite))
            found.OpaquePixels = FindOpaquePixels(*texture, view * placement.OfSprite(entity, transform));
        if (!found.OpaquePixels.IsEmpty())
            Uncovered.UnmarkWithin(found.OpaquePixels);
    }
}

int OpaqueCover::SnapshotUncovered(std::size_t& taken)
{
    // Going back, cover only grows: a grid with as many marks as the last
    // snapshot is that snapshot, and most sprites cover no whole cell.
    if (taken == 0 || Snapshots[taken - 1].CountMarked() != Uncovered.CountMarked())
    {
        if (taken == Snapshots.size())
            Snapshots.emplace_back();
        Snapshots[taken++] = Uncovered;
    }
    return static_cast<int>(taken - 1);
}

OpaqueCover::Entry OpaqueCover::Of(std::size_t index)
{
    if (index >= Entries.size())
        return {};
    const Found& found = Entries[index];
    CellGrid* kept = found.Kept >= 0 ? &Snapshots[static_cast<std::size_t>(found.Kept)] : nullptr;
    return {kept, found.OpaqueModel, found.OpaquePixels};
}

CellGrid& OpaqueCover::GetUncovered()
{
    return Uncovered;
}

bool OpaqueCover::IsOpaque(const Components::Model& model)
{
    const Mesh* mesh = model.Visible && !model.Mesh.empty() ? Resources().GetMesh(model.Mesh) : nullptr;
    // Replacing never reads the pixel below; blending by alpha does not
    // where every face is wholly opaque.
    if (!mesh || (model.BlendingMode != 0 && model.BlendingMode != 1))
        return false;
    if (model.BlendingMode == 0)
        return true;
    for (int face = 0; face < mesh->GetFaceCount(); ++face)
        if ((mesh->GetFaceColor(face) * model.Color).GetA() < 1.0f)
            return false;
    return true;
}

const Texture* OpaqueCover::FindOpaqueTexture(const Components::Sprite& sprite)
{
    // Blending by alpha replaces the pixel under a wholly opaque texel drawn
    // wholly opaque.
    const std::string& name = sprite.GetTextureRegion().GetTextureName();
    return sprite.BlendingMode == 1 && sprite.Color.GetA() >= 1.0f && !name.empty() ? Resources().GetTexture(name)
                                                                                     : nullptr;
}

CellGrid::Run OpaqueCover::FindOpaquePixels(const Texture& texture, const Matrix& toDevice)
{
    // A texel to spare each way for the texels that smooth sampling mixes
    // in, and for the clear border past the texture's edge.
    const Texture::TexelRect& texels = texture.GetOpaqueTexels();
    const float texelX = 2.0f / static_cast<float>(texture.GetWidth());
    const float texelY = 2.0f / static_cast<float>(texture.GetHeight());
    const float left = -1.0f + static_cast<float>(texels.Left + 1) * texelX;
    const float right = -1.0f + static_cast<float>(texels.Right - 1) * texelX;
    const float top = 1.0f - static_cast<float>(texels.Top + 1) * texelY;
    const float bottom = 1.0f - static_cast<float>(texels.Bottom - 1) * texelY;
    if (left >= right || bottom >= top)
        return {0, 0, 0, 0};
    Point opaque[4] = {Point(right, top), Point(left, top), Point(left, bottom), Point(right, bottom)};
    for (Point& corner : opaque)
        corner = Point(toDevice * corner);
    // Only a rectangle upright on the window covers the box of its corners.
    const bool upright = opaque[0].y == opaque[1].y && opaque[2].y == opaque[3].y && opaque[0].x == opaque[3].x &&
                         opaque[1].x == opaque[2].x;
    if (!upright)
        return {0, 0, 0, 0};
    const Point window = WindowSize();
    return CellGrid::Run::Inside(opaque, 4, static_cast<int>(window.x), static_cast<int>(window.y));
}
}
