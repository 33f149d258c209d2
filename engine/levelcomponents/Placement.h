#pragma once

#include <string>
#include <vector>

#include "engine/math/Matrix.h"
#include "engine/math/Point.h"
#include "engine/math/Vector.h"

namespace VantorEngine
{
class Entity;
class Mesh;

namespace Components
{
class Model;
class Transform;
}

namespace LevelComponents
{
// Where a frame puts an entity's parts: the model matrices of its sprite,
// moved by parallax against the camera, and of its model, mirrored about its
// mesh's centre, and a mesh's vertices as its animation has them. Holds
// where the frame's camera stands; reads entities and draws nothing.
class Placement
{
public:
    // Scaled, then turned, then moved to position.
    static Matrix Of(const Point& position, float scaleX, float scaleY, float rotation);

    // Where the camera stands and at what depth, for parallax layers.
    void SetCamera(const Vector& offset, int depth);
    const Vector& GetCameraOffset() const;
    // The model matrix the entity's sprite is drawn with.
    Matrix OfSprite(const Entity& entity, const Components::Transform& transform) const;
    // The model's mesh, null without one, and the matrix it is drawn with.
    static const Mesh* OfModel(const Components::Model& model, const Components::Transform& transform,
                               Matrix& matrix);
    // How far the model's animation is between its current frame and the next.
    static float AnimationFraction(const Components::Model& model);
    // The mesh's vertices through toDevice, moved by the named animation's
    // frame where it has that frame and a point for every vertex.
    static void PlaceVertices(const Mesh& mesh, const std::string& animationName, unsigned frame, float fraction,
                              const Matrix& toDevice, std::vector<Point>& vertices);

private:
    Vector CameraOffset;
    int CameraDepth = 0;
};
}
}
