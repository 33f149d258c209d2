/*
 * Gives an entity an axis-aligned box, sized by its Transform's scale, and keeps the record of
 * what that box touches. Contacts holds the touched entities, Touched their boxes, and TouchedBy
 * the boxes that list this one in turn. Every link is therefore stored at both ends, which lets a
 * dying box remove itself from all its partners and leave no dangling pointer. Code that changes
 * one of these sets must change its counterparts too.
 */
#include "engine/components/Collision.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "engine/levelcomponents/Renderer.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
Point Collision::Box::NearestPoint(const Point& p) const
{
    // A point inside the box comes back unchanged, one outside moves to the border: for a box from
    // (0, 0) to (2, 1), the point (3, 0.5) gives (2, 0.5). std::clamp requires Left <= Right and
    // Bottom <= Top.
    return Point(std::clamp(p.x, Left, Right), std::clamp(p.y, Bottom, Top));
}

bool Collision::Box::StrictlyContains(const Point& p) const
{
    // A point exactly on an edge is outside.
    return Left < p.x && p.x < Right && Bottom < p.y && p.y < Top;
}

Collision::Collision(Entity& owner, float width, float height, bool resolveCollisions, float offsetX, float offsetY)
    : Component(owner, ComponentTypes::Transform), Width(width), Height(height), OffsetX(offsetX), OffsetY(offsetY),
      ResolveCollisions(resolveCollisions)
{
}

Collision::~Collision()
{
    // Contacts need not be mutual, so both directions are undone: first the boxes that list this
    // one, then the boxes this one lists.
    for (Collision* holder : TouchedBy)
    {
        holder->Contacts.erase(Parent);
        holder->Touched.erase(this);
        // A box that touched this one without being touched back still hears
        // that the contact ended.
        if (Touched.count(holder) == 0)
            holder->LostContacts.push_back(Parent);
    }
    for (Collision* partner : Touched)
    {
        partner->Contacts.erase(Parent);
        partner->TouchedBy.erase(this);
    }
}

void Collision::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("Collision");
    fields.WriteFloat("Height", Height);
    fields.WriteFloat("Width", Width);
    fields.WriteFloat("OffsetX", OffsetX);
    fields.WriteFloat("OffsetY", OffsetY);
    fields.WriteBool("ResolveCollisions", ResolveCollisions);
    fields.WriteULongLong("Type", GetType());
    serializer.Append(fields, "Collision");
}

void Collision::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("Collision");
    fields.ReadFloat("Height", Height);
    fields.ReadFloat("Width", Width);
    fields.ReadFloat("OffsetX", OffsetX);
    fields.ReadFloat("OffsetY", OffsetY);
    fields.ReadBool("ResolveCollisions", ResolveCollisions);
    // Not part of the file; a reloaded box starts as if it had hit nothing.
    CollidedThisFrame = false;
}

ComponentType Collision::GetType() const
{
    return ComponentTypes::Collision;
}

void Collision::Update()
{
}

float Collision::GetScaledWidth() const
{
    return Width * GetTransform().ScaleX;
}

float Collision::GetScaledHeight() const
{
    return Height * GetTransform().ScaleY;
}

float Collision::GetScaledHalfWidth() const
{
    return GetScaledWidth() * 0.5f;
}

float Collision::GetScaledHalfHeight() const
{
    return GetScaledHeight() * 0.5f;
}

Point Collision::GetPosition() const
{
    const Point& position = GetTransform().Position;
    // The offset is in world units and does not grow with the Transform's scale.
    return Point(position.x + OffsetX, position.y + OffsetY);
}

Point Collision::GetTopLeft() const
{
    return GetCorner(-1.0f, 1.0f);
}

Point Collision::GetTopRight() const
{
    return GetCorner(1.0f, 1.0f);
}

Point Collision::GetBottomLeft() const
{
    return GetCorner(-1.0f, -1.0f);
}

Point Collision::GetBottomRight() const
{
    return GetCorner(1.0f, -1.0f);
}

float Collision::GetHalfHeight() const
{
    // Unlike GetScaledHalfHeight, this leaves the Transform's scale out.
    return Height * 0.5f;
}

Collision::Box Collision::GetEdges() const
{
    const Transform& place = GetTransform();
    return EdgesAt(place.Position, Point(place.ScaleX, place.ScaleY));
}

Collision::Box Collision::GetBoxAtTransform() const
{
    // Centred on the Transform itself, without OffsetX and OffsetY. With x at 4, Width 2 and
    // ScaleX -1.5 the half width is 1.5, so the box runs from 2.5 to 5.5.
    const Point& centre = GetTransform().Position;
    // A negative scale mirrors the box; it covers the same ground.
    const float halfWidth = std::fabs(GetScaledHalfWidth());
    const float halfHeight = std::fabs(GetScaledHalfHeight());
    return Box{centre.x - halfWidth, centre.x + halfWidth, centre.y - halfHeight, centre.y + halfHeight};
}

bool Collision::IsCollidingWith(const std::string& name) const
{
    return std::any_of(Contacts.begin(), Contacts.end(),
                       [&name](const Entity* contact) { return contact->GetName() == name; });
}

bool Collision::IsCollidingWith(Entity* entity) const
{
    // Compares the pointer only and never reaches through it.
    return Contacts.count(entity) != 0;
}

const std::unordered_set<Entity*>& Collision::GetContacts() const
{
    return Contacts;
}

void Collision::ReplaceContacts(const std::unordered_set<Entity*>& contacts)
{
    // Our own set already agrees with itself, and clearing it below would
    // empty the argument too.
    if (&contacts == &Contacts)
        return;
    // The old partners must forget this box before Touched is cleared, since Touched is the only
    // list of who they are.
    for (Collision* partner : Touched)
        partner->TouchedBy.erase(this);
    Touched.clear();
    Contacts.clear();

    // Each contact a partner's destructor takes away becomes a lost one: the
    // room for them is made now, since a destructor cannot fail.
    LostContacts.reserve(LostContacts.size() + contacts.size());
    for (Entity* contact : contacts)
    {
        Collision* partner = contact->GetComponent<Collision>();
        // Entities without a box, and this box itself, are dropped, so Contacts can end up smaller
        // than the set passed in.
        if (partner && partner != this)
            Link(contact, partner);
    }
}

void Collision::Link(Entity* contact, Collision* partner)
{
    // Linked both ways or not at all: a link one way only would outlive the
    // box at its other end.
    Contacts.insert(contact);
    // The insert before the try changes nothing if it fails. TouchedBy comes last, so it never
    // needs undoing, and erasing a partner that was not yet inserted does no harm.
    try
    {
        Touched.insert(partner);
        partner->TouchedBy.insert(this);
    }
    catch (const std::bad_alloc&)
    {
        Touched.erase(partner);
        Contacts.erase(contact);
        throw;
    }
}

void Collision::RemoveContact(Entity* entity)
{
    // Removes this box's side only: the partner's own Contacts stay as they are, and nothing is
    // added to LostContacts.
    if (Contacts.erase(entity) == 0)
        return;
    // Not null here: Link is given only entities that have a box, and a box's destructor takes its
    // entity out of the Contacts of those that touch it.
    Collision* partner = entity->GetComponent<Collision>();
    Touched.erase(partner);
    partner->TouchedBy.erase(this);
}

std::vector<Entity*> Collision::TakeLostContacts()
{
    // The list keeps its room for the contacts still held.
    std::vector<Entity*> lost(LostContacts);
    LostContacts.clear();
    return lost;
}

void Collision::Draw()
{
    const Transform& transform = GetTransform();
    auto* renderer = LevelComponents::Renderer::OfCurrentState();
    if (!renderer)
        return;
    // The outline turns with the Transform although the colliding box never
    // does.
    renderer->DrawRectangle(GetPosition(), GetScaledWidth(), GetScaledHeight(), transform.Rotation);
}

Transform& Collision::GetTransform() const
{
    return *Parent->GetComponent<Transform>(true);
}

Point Collision::GetCorner(float xSign, float ySign) const
{
    const Point centre = GetPosition();
    // The signs pick the corner, -1 for left or bottom and 1 for right or top. The half sizes keep
    // the scale's sign, so under a negative ScaleX the "left" corners lie on the right.
    return Point(centre.x + xSign * GetScaledHalfWidth(), centre.y + ySign * GetScaledHalfHeight());
}
}
