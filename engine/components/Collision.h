#pragma once

#include <algorithm>
#include <cmath>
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
        // Defined here: the collision pass asks them for every box near
        // every move.

        // Whether the boxes meet, touching edges included.
        bool Meets(const Box& other) const
        {
            return Left <= other.Right && other.Left <= Right && Bottom <= other.Top && other.Bottom <= Top;
        }
        // Whether they have some area in common: boxes that only touch, as a
        // body resting on the ground does, do not cut into each other.
        bool CutsInto(const Box& other) const
        {
            return Left < other.Right && other.Left < Right && Bottom < other.Top && other.Bottom < Top;
        }
        // How deep they cut into each other: their overlap on the axis where
        // it is smaller, 0 or less when they do not.
        float Depth(const Box& other) const
        {
            return std::min(std::min(Right, other.Right) - std::max(Left, other.Left),
                            std::min(Top, other.Top) - std::max(Bottom, other.Bottom));
        }
        // Each edge moved inwards by by.
        Box Shrunk(float by) const { return Box{Left + by, Right - by, Bottom + by, Top - by}; }
    };

    // How far short of a solid box whatever moves stops: a body resting on
    // a floor lies just clear of it, so the next move starts outside.
    static constexpr float Clearance = 0.001f;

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

    // Where the box lies with its Transform at position and scale, offsets
    // applied: what collides. A negative scale mirrors the box, which covers
    // the same ground, so Left <= Right and Bottom <= Top.
    Box EdgesAt(const Point& position, const Point& scale) const
    {
        const float halfWidth = std::fabs(Width * scale.x * 0.5f);
        const float halfHeight = std::fabs(Height * scale.y * 0.5f);
        const float x = position.x + OffsetX;
        const float y = position.y + OffsetY;
        return Box{x - halfWidth, x + halfWidth, y - halfHeight, y + halfHeight};
    }
    // The same where the Transform lies now.
    Box GetEdges() const;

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
    // Adds contact, whose box is partner, to Contacts with both links.
    void Link(Entity* contact, Collision* partner);

    std::unordered_set<Entity*> Contacts;
    // The boxes of Contacts, and the boxes whose Contacts hold this entity:
    // the links a dying box undoes.
    std::unordered_set<Collision*> Touched;
    std::unordered_set<Collision*> TouchedBy;
    // Always has room for every contact still held besides its own.
    std::vector<Entity*> LostContacts;
};
}
}
