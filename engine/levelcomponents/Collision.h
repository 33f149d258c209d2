#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/components/Collision.h"
#include "engine/core/LevelComponent.h"
#include "engine/levelcomponents/CollisionGrid.h"
#include "engine/levelcomponents/CollisionResult.h"
#include "engine/levelcomponents/PlatformCarry.h"
#include "engine/math/Point.h"
#include "engine/math/Vector.h"

namespace VantorEngine::Components
{
class Physics;
class Transform;
}

namespace VantorEngine::LevelComponents
{
// The collision pass of its State: once per frame it moves the moving
// platforms with their riders, then every other physics body, sweeping its
// box against every box of the State, stopping it at the first solid one,
// reporting the triggers it touches on the way there and sending "Collision",
// "CollisionStarted" and "CollisionEnded". Keeps nothing between frames: the
// contacts live in the boxes. Also answers which entity's box holds a point.
//
// The pass finds each box's components once per frame and keeps its edges up
// to date as it moves things (and re-reads them all whenever a handler has
// run), and a grid of the boxes spares each sweep the boxes far from it. The
// steps below that take entities and lists look everything up afresh and
// scan the whole list, as the pass did before the grid.
class Collision : public LevelComponent
{
public:
    Collision(State& owner, float step);

    // Stores {"Type": 8, "Collision": {"Type": 8}}; reads nothing back.
    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // The pass. Bodies move one after another, so each meets those before it
    // in the list where they have just gone and those after where they were.
    void Update(std::vector<Entity*>& entities) override;

    // The first entity whose box, centred on its Transform position without
    // the offsets, holds p strictly inside, mirrored or not; null when none
    // does.
    static Entity* GetEntityAtPoint(const std::vector<Entity*>& entities, const Point& p);

    // Steps of the pass on one body.

    // Velocity += Acceleration times the body's time step.
    void IntegrateVelocity(Entity* body);
    void ClearForces(Entity* body);
    // Moves the body by its velocity for this frame, stopping at the earliest
    // solid box, and sends the collision events. Solid boxes that are moving
    // platforms stop it only from above.
    void MoveAndCollide(Entity* body, const std::vector<Entity*>& boxes);
    // Whether the body's box, stretched along what is left of its move,
    // meets other's box; touching counts.
    bool BroadPhase(Entity* body, Entity* other, float remaining);
    bool SweptBoxOverlaps(Entity* body, const Vector& displacement, Entity* other);
    // When along the whole frame's move the body's box first touches other's
    // box, and on which edges; Time 1 and side 4 when it does not in this
    // frame or the boxes already overlap.
    CollisionResult SweptAABB(Entity* body, Entity* other);
    void MoveByFraction(Entity* body, const Vector& displacement, float time);
    // Moves the body up to 0.001 of its move short of the hit and stops it
    // on the hit axis.
    void ResolveMove(Entity* body, const CollisionResult& result);

    // The platform step: moves the platform by its velocity, through the
    // level's fixed boxes but not into another body, and carries the bodies
    // standing on it, and those standing on them, each as far as what holds
    // it up went and as far as it fits, never into a solid box nor into
    // another of them. A platform that cannot make its whole move stops
    // where it can and ends its leg there.
    void MovePlatform(Entity* platform, const std::vector<Entity*>& bodies);
    bool IsOnPlatform(Entity* platform, Entity* body);
    // Boxes overlap in x and the body's bottom lies within the platform's
    // field around its top, bounds included.
    bool IsOnHorizontalPlatform(Entity* platform, Entity* body);
    // As above, with the field reaching as far higher as the platform rises
    // this frame.
    bool IsOnVerticalPlatform(Entity* platform, Entity* body);

    // Older resolvers the pass no longer uses.

    // Moves entity sideways until its box lies 0.001 beyond the nearer side
    // edge of the platform's box.
    void PushApartX(Entity* entity, Entity* platform);
    // Lifts an entity whose box top lies below the platform's top until that
    // top lies 0.001 above the platform's.
    void PushApartY(Entity* entity, Entity* platform);
    // Inclusive overlap of two boxes given by their top-left and
    // bottom-right corners.
    static bool BoxesOverlap(const Point& topLeftA, const Point& bottomRightA, const Point& topLeftB,
                             const Point& bottomRightB);
    // Nudges entity 0.001 away from other along the axis where their boxes
    // overlap less.
    void PushOut(Entity* entity, Entity* other);
    // Sets CollidedThisFrame on both when their boxes overlap, touching
    // included; tells whether they do.
    bool MarkOverlaps(Entity* a, Entity* b);
    // Casts rays along the frame's move from points at most Step apart on
    // the body's leading edges, moves the body to the nearest hit (or the
    // whole way), stops it on the hit axis and sends "Collision" with side 4
    // both ways.
    void ResolveByRays(Entity* body, const std::vector<Entity*>& entities);
    // The same against one other entity, the x move first and then the y
    // move; tells whether either was stopped.
    bool RayResolvePair(Entity* body, Entity* other);
    // The x part of the pair, and the y part.
    Entity* RayResolveA(Entity* body, Entity* other);
    Entity* RayResolveB(Entity* body, Entity* other);
    // Moves the body along displacement up to the nearest of targets that a
    // ray from its leading edges meets, stopping it on that axis; gives the
    // entity met, or null.
    Entity* RayResolveStep(Entity* body, const std::vector<Entity*>& targets, const Vector& displacement);
    // The pass's move as it once was: it went on while more than 0.001 of
    // the frame remained.
    void MoveAndCollideOld(Entity* body, const std::vector<Entity*>& boxes);

private:
    // The platform step works on the pass's pieces.
    friend class PlatformCarry;

    // A box of the pass with the components it is measured by.
    struct Piece
    {
        Entity* Owner;
        Components::Collision* Collider;
        Components::Transform* Place;
    };
    // A body or platform of the pass: its physics and its piece, -1 when it
    // has no box.
    struct Mover
    {
        Entity* Owner;
        Components::Physics* Body;
        int Piece;
    };

    // Empties the pieces and movers; the grid is out of use until Reset.
    void Clear();
    // Adds entity's box; the missing-component error when it has none.
    int AddPiece(Entity* entity);
    Mover MoverOf(Entity* entity, int piece);
    // Piece index has moved or changed its size.
    void UpdateEdges(int index);
    // After a handler ran: it may have moved or resized any box.
    void Resync();
    // What the rest of a body's move meets first: the solid box it stops
    // at (Time remaining and piece -1 when none), and the trigger not yet
    // touched in this step that it touches before that box, when to touch
    // it (a fraction of the frame's move) and its piece, -1 when none.
    struct Meetings
    {
        CollisionResult Solid;
        int SolidPiece;
        float TriggerTime;
        int Trigger;
    };
    Meetings FindMeetings(const Mover& mover, float remaining);
    // Takes the body along time of its frame's move to a trigger it touches
    // there, so that a handler that stops it (a death) stops it where it
    // touched, and reports the touch. Gives the time of the move spent: none
    // when the handlers left the body's move as it was.
    float TouchTrigger(const Mover& mover, int trigger, float time);
    // "Collision", "CollisionStarted" when new, with side 4 both ways, and
    // the trigger kept as a contact; tells whether any handler heard.
    bool ReportTrigger(Entity* body, Entity* trigger);

    // Replaces Candidates with the pieces above after that may overlap area,
    // in list order.
    void FindCandidates(const Components::Collision::Box& area, int after);

    void MoveAndCollideAmong(Entity* body, const std::vector<Entity*>& boxes, float leftOver);
    // MoveAndCollide on the pieces, looping while more than leftOver of the
    // frame remains.
    void MoveAndCollideUntil(const Mover& body, float leftOver);
    // The body's box stretched along what is left of its move.
    Components::Collision::Box SweptEdges(const Mover& body, float remaining) const;
    // "Collision", and "CollisionStarted" for a touch new to the moving
    // body: the other entity hears first, each with its own side. Each tells
    // whether any handler heard.
    bool ReportTouch(Entity* body, Entity* other, CollisionSide bodySide);
    bool ReportStart(Entity* body, Entity* other, CollisionSide bodySide);
    bool IsNewContact(Entity* other) const;
    // Sends "CollisionEnded" for every contact of the body's last move that
    // this one did not keep.
    bool EndLostContacts(Entity* body, Components::Collision& box);

    // Spacing of the sample points of the ray resolvers.
    float Step;

    // Buffers of the pass, kept to spare allocations every frame. Edges[i]
    // are the edges of Pieces[i] as they lie now.
    std::vector<Piece> Pieces;
    std::vector<Components::Collision::Box> Edges;
    std::vector<Mover> Bodies;
    std::vector<Mover> Platforms;
    std::vector<int> Candidates;
    // The triggers already touched in the current step of a move.
    std::vector<int> Touched;
    // Whether Grid holds the pieces; the steps called on their own scan them
    // all.
    bool Indexed = false;
    CollisionGrid Grid;
    std::vector<Entity*> PreviousContacts;
    std::unordered_set<Entity*> NewContacts;
    PlatformCarry Carry;
};
}
