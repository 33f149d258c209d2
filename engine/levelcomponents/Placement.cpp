/*
 * Builds the matrices that place sprites and models, and runs mesh vertices through them. For a
 * model, OfModel gives the mesh and matrix; the caller puts the view in front and hands both to
 * PlaceVertices with the AnimationFraction. A sprite needs only OfSprite, which reads the stored
 * camera offset and depth, so SetCamera has to run before it for parallax to follow the current
 * camera.
 */
#include "engine/levelcomponents/Placement.h"

#include "engine/components/Model.h"
#include "engine/components/Parallax.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/modules/Engine.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshAnimation.h"

namespace VantorEngine::LevelComponents
{
Matrix Placement::Of(const Point& position, float scaleX, float scaleY, float rotation)
{
    // Applied right to left: scale, rotation, translation. With scaleX 2, no rotation and position
    // (10, 0), the point (1, 0) goes to (2, 0) and ends at (12, 0).
    return Matrix::Translation(position) * Matrix::RotationRad(rotation) * Matrix::Scale(scaleX, scaleY);
}

void Placement::SetCamera(const Vector& offset, int depth)
{
    CameraOffset = offset;
    CameraDepth = depth;
}

const Vector& Placement::GetCameraOffset() const
{
    return CameraOffset;
}

Matrix Placement::OfSprite(const Entity& entity, const Components::Transform& transform) const
{
    Point position = transform.Position;
    if (const auto* parallax = entity.GetComponentByType<Components::Parallax>(ComponentTypes::Parallax))
        position += CameraOffset * parallax->GetFactor(transform.ZOrder, CameraDepth);
    return Of(position, transform.ScaleX, transform.ScaleY, transform.Rotation);
}

const Mesh* Placement::OfModel(const Components::Model& model, const Components::Transform& transform,
                               Matrix& matrix)
{
    const Mesh* mesh = GlobalEngine->GetResourceManager().GetMesh(model.Mesh);
    // Without a mesh the caller's matrix is left as it was.
    if (!mesh)
        return nullptr;
    // "FlipY" mirrors left-right and "FlipX" upside-down, about the mesh's
    // centre rather than the entity's position.
    const Point& centre = mesh->GetCenter();
    const float scaleX = model.FlipY ? -transform.ScaleX : transform.ScaleX;
    const float scaleY = model.FlipX ? -transform.ScaleY : transform.ScaleY;
    // With centre (4, 0), unit scale, no rotation and FlipY set, a vertex at (5, 0) goes to (1,
    // 0), (-1, 0), then (3, 0) before the position is added.
    matrix = Matrix::Translation(transform.Position) * Matrix::Translation(centre) *
             Matrix::RotationRad(transform.Rotation) * Matrix::Scale(scaleX, scaleY) *
             Matrix::Translation(Vector(-centre.x, -centre.y));
    return mesh;
}

float Placement::AnimationFraction(const Components::Model& model)
{
    // At time 0.35, rate 10 and current frame 3 this gives 0.5, half a frame past frame 3.
    return model.GetAnimationTime() * model.FrameRate - static_cast<float>(model.GetCurrentFrame());
}

void Placement::PlaceVertices(const Mesh& mesh, const std::string& animationName, unsigned frame, float fraction,
                              const Matrix& toDevice, std::vector<Point>& vertices)
{
    const int vertexCount = mesh.GetVertexCount();
    MeshAnimation* animation =
        animationName.empty() ? nullptr : GlobalEngine->GetResourceManager().GetMeshAnimation(animationName);
    // An animation with fewer points than the mesh, or without the frame
    // asked for, is not played: the mesh's own vertices are drawn. Extra
    // points are ignored.
    if (animation && (animation->GetVertexCount() < static_cast<unsigned>(vertexCount) ||
                      frame >= animation->GetFrameCount()))
        animation = nullptr;
    // The buffer may be reused between meshes: resizing makes its indices match this mesh's
    // vertices.
    vertices.resize(vertexCount);
    for (int i = 0; i < vertexCount; ++i)
        vertices[i] = Point(toDevice * (animation ? animation->GetInterpolatedVertex(frame, i, fraction) : mesh.GetVertex(i)));
}
}
