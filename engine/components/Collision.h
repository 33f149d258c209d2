#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Point.h"

namespace VantorEngine
{
// The edge of a box a touch is on: 0 right, 1 left, 2 bottom, 3 top, 4 none
// (a trigger overlap).
using CollisionSide = std::uint8_t;

namespace Components
{
class Transform;

// An entity's axis-aligned box: Width by Height scaled by the Transform and
// centred on its position plus the offsets, solid or a trigger, and the
// collision state the collision pass keeps for it. Keeps its contact set free
// of deleted entities: a dying box also leaves the sets of every box that
// touched it.
class Collision : public Component
{
public:
    // Edges of a box in world units, y up.
    struct Box
    {
        float Left;
        float Right;
        float Bottom;
        float Top;

        // p itself when it lies in the box, else the nearest edge point.
        Point NearestPoint(const Point& p) const;
        // Points on an edge are outside.
        bool StrictlyContains(const Point& p) const;
    };

    Collision(Entity& owner, float width = 1.0f, float height = 1.0f, bool resolveCollisions = true,
              float offsetX = 0.0f, float offsetY = 0.0f);
    ~Collision() override;

    Collision(const Collision&) = delete;
    Collision& operator=(const Collision&) = delete;

    void Serialize(Serializer& serializer) override;
    // Missing keys read as 0 and false, so an element without
    // "ResolveCollisions" makes a trigger.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    void Update() override;

    // The geometry throws EntityException when the entity has no Transform.
    // The Transform's rotation never turns the box.
    float GetScaledWidth() const;
    float GetScaledHeight() const;
    float GetScaledHalfWidth() const;
    float GetScaledHalfHeight() const;
    Point GetPosition() const;
    Point GetTopLeft() const;
    Point GetTopRight() const;
    Point GetBottomLeft() const;
    Point GetBottomRight() const;
    float GetHalfHeight() const;

    // The box of the same size centred on the Transform position, offsets
    // not applied, Left <= Right and Bottom <= Top even when mirrored: what
    // the State's queries and picking measure.
    Box GetBoxAtTransform() const;

    bool IsCollidingWith(const std::string& name) const;
    bool IsCollidingWith(Entity* entity) const;

    // The entities this one touched during its own latest move.
    const std::unordered_set<Entity*>& GetContacts() const;
    // Entities without a box of their own cannot be touched and are left out.
    void ReplaceContacts(const std::unordered_set<Entity*>& contacts);
    void RemoveContact(Entity* entity);
    // Partners deleted while this box's Contacts held them, handed over once:
    // the collision pass still names them in a "CollisionEnded" but never
    // reaches through them.
    std::vector<Entity*> TakeLostContacts();

    // Outlines the box, turned by the Transform's rotation, with the current
    // State's renderer; nothing without one.
    void Draw();

    float Width;
    float Height;
    float OffsetX;
    float OffsetY;
    bool CollidedThisFrame = false;
    CollisionSide LastSide = 4;
    bool ResolveCollisions;

private:
    Transform& GetTransform() const;
    Point GetCorner(float xSign, float ySign) const;

    std::unordered_set<Entity*> Contacts;
    // The boxes of Contacts, and the boxes whose Contacts hold this entity:
    // the links a dying box undoes.
    std::unordered_set<Collision*> Touched;
    std::unordered_set<Collision*> TouchedBy;
    std::vector<Entity*> LostContacts;
};
}
}
