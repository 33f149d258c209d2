/*
 * Checks the collision grid against plain scans at two levels. The first test keeps a list of
 * boxes beside a grid, changes both in step and compares what Find returns with a direct overlap
 * check over the list. The second builds two worlds from one random scene, runs the pass's Update
 * on one and its separate steps on the other, and compares event logs and printed state after each
 * frame. Witness components write those logs and move or mark entities while the pass runs. The
 * random sequence is reset first, so a run can be repeated.
 */
#include "engine/levelcomponents/CollisionGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "tests/levelcomponents/CollisionTesting.h"

using VantorEngine::Entity;
using VantorEngine::Point;
using VantorEngine::Vector;
using Box = VantorEngine::CollisionGrid::Box;
using Lines = std::vector<std::string>;

namespace
{
bool Overlap(const Box& a, const Box& b)
{
    // Edges count as inside, so boxes that only touch do overlap. With swapped edges, Left 3 and
    // Right 1, the test holds in x only for an area reaching from 1 or less to 3 or more. With a
    // NaN edge one of the comparisons is false, so nothing overlaps.
    return a.Left <= b.Right && b.Left <= a.Right && a.Bottom <= b.Top && b.Bottom <= a.Top;
}

Box RandomBox(float reach, float largest)
{
    const float x = VantorEngine::RandomFloat(-reach, reach);
    const float y = VantorEngine::RandomFloat(-reach, reach);
    const float width = VantorEngine::RandomFloat(0.0f, largest);
    const float height = VantorEngine::RandomFloat(0.0f, largest);
    // The order is Left, Right, Bottom, Top.
    return Box{x, x + width, y, y + height};
}

// Every box overlapping the area is found, once, in index order.
void ExpectFindsEveryOverlap(VantorEngine::CollisionGrid& grid, const std::vector<Box>& boxes, const Box& area,
                             int after)
{
    // Find may return boxes that do not overlap, and nothing here forbids it. What fails is a
    // missing box, a repeated one, one out of order, or one with an index up to after.
    std::vector<int> found;
    grid.Find(area, after, found);
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
    // In a sorted list equal indices are neighbours, so this finds a repeat. The binary search
    // below leans on the same order.
    EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
    // With after at 10 the first box looked for is 11; -1 asks for the whole list.
    for (int i = after + 1; i < static_cast<int>(boxes.size()); ++i)
    {
        if (Overlap(area, boxes[i]))
        {
            EXPECT_TRUE(std::binary_search(found.begin(), found.end(), i)) << "box " << i;
        }
    }
    EXPECT_TRUE(std::all_of(found.begin(), found.end(), [after](int i) { return i > after; }));
}
}

TEST(CollisionGridTest, FindsEveryOverlappingBoxAsBoxesMove)
{
    VantorEngine::ResetRandom();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<Box> boxes;
    for (int i = 0; i < 300; ++i)
        boxes.push_back(RandomBox(50.0f, i % 10 == 0 ? 40.0f : 2.0f));
    // Swapped edges (a negative scale), a point, a box far out, one without
    // bounds and one not a number.
    boxes.push_back(Box{3.0f, 1.0f, 4.0f, 2.0f});
    boxes.push_back(Box{5.0f, 5.0f, 5.0f, 5.0f});
    // Floats near 1e12 lie 65536 apart, so adding 1 changes nothing and this box has no width.
    boxes.push_back(Box{1e12f, 1e12f + 1.0f, 0.0f, 1.0f});
    boxes.push_back(Box{-inf, inf, 0.0f, 1.0f});
    boxes.push_back(Box{std::nanf(""), 1.0f, 0.0f, 1.0f});
    VantorEngine::CollisionGrid grid;
    grid.Reset(boxes);

    for (int round = 0; round < 200; ++round)
    {
        // The draw covers the five odd boxes at the end too. Once picked, such a box becomes an
        // ordinary one, and Place has to forget its old bounds.
        const int moved = VantorEngine::RandomInt(0, static_cast<int>(boxes.size()));
        boxes[moved] = RandomBox(50.0f, round % 7 == 0 ? 60.0f : 2.0f);
        // Keeps the grid in step with the list, from which the expected overlaps are taken.
        grid.Place(moved, boxes[moved]);
        ExpectFindsEveryOverlap(grid, boxes, RandomBox(50.0f, round % 5 == 0 ? 30.0f : 3.0f),
                                VantorEngine::RandomInt(-1, 50));
    }
    // Areas that cells cannot hold fall back to the whole list.
    ExpectFindsEveryOverlap(grid, boxes, Box{-inf, inf, -inf, inf}, -1);
    ExpectFindsEveryOverlap(grid, boxes, Box{0.0f, 1e12f, 0.0f, 1.0f}, 10);
}

namespace
{
// Writes every collision event its entity receives into a shared log with the
// names of both sides, and may act as gameplay handlers do in the middle of
// the pass: on each "CollisionStarted" move its own entity by Nudge, or mark
// it for deletion.
class Witness : public VantorEngine::Component
{
public:
    Witness(Entity& owner, Lines& log, const std::map<const Entity*, std::string>& names, VantorEngine::State& state,
            const Vector& nudge, bool leaves)
        : Component(owner, 0), Log(log), Names(names), Owner(state), Nudge(nudge), Leaves(leaves)
    {
        // Each handler casts the event to one fixed type, so the name it is attached under has to
        // match that cast.
        auto& dispatcher = VantorEngine::GlobalEngine->GetEventDispatcher();
        dispatcher.Attach("Collision", Bind(&Witness::OnCollision));
        dispatcher.Attach("CollisionStarted", Bind(&Witness::OnStarted));
        dispatcher.Attach("CollisionEnded", Bind(&Witness::OnEnded));
    }
    // The dispatcher belongs to the engine and outlives the entity. Witnesses are deleted between
    // frames, so their listeners have to go with them.
    ~Witness() override { VantorEngine::GlobalEngine->GetEventDispatcher().ReceiverDestroyed(this); }

    // A borrowed type: Build gives no piece a real component of this type, so the witness is not
    // taken for the transform, box, body or platform of its entity.
    VantorEngine::ComponentType GetType() const override { return VantorEngine::ComponentTypes::BackgroundMask; }
    void Update() override {}

private:
    VantorEngine::EventListener Bind(void (Witness::*handler)(const VantorEngine::Event*))
    {
        return VantorEngine::EventListener::Bind(this, handler, Parent);
    }
    void OnCollision(const VantorEngine::Event* event)
    {
        const auto* touch = static_cast<const VantorEngine::CollisionEvent*>(event);
        // Names.at throws for an entity missing from the map, so a partner this world does not
        // know fails the test instead of adding an empty name.
        Write("Collision " + std::to_string(touch->Side) + " " + Names.at(touch->Other));
    }
    void OnStarted(const VantorEngine::Event* event)
    {
        const auto* start = static_cast<const VantorEngine::CollisionStartedEvent*>(event);
        Write("Started " + std::to_string(start->Side) + "/" + std::to_string(start->OppositeSide) + " " +
              Names.at(start->Other));
        // The position changes while the pass is still running, so whatever looks for this box
        // later in the frame has to find it at its new place. A zero Nudge leaves it where it is.
        Parent->GetComponent<VantorEngine::Components::Transform>()->Position += Nudge;
        // Marking keeps the entity in the state for now. It goes when the test calls
        // DeleteMarkedEntities, after the frame has been compared.
        if (Leaves)
            Owner.MarkEntityForDeletion(Parent);
    }
    // The names outlive the entities, so a deleted partner is still named.
    void OnEnded(const VantorEngine::Event* event)
    {
        Write("Ended " + Names.at(static_cast<const VantorEngine::CollisionEndedEvent*>(event)->Other));
    }
    // A line reads receiver, event, partner, as in "Piece4 Ended Piece9". TakeLog searches for "
    // Ended " with its spaces, so the format has to stay.
    void Write(const std::string& what) { Log.push_back(Names.at(Parent) + " " + what); }

    Lines& Log;
    const std::map<const Entity*, std::string>& Names;
    // The state that holds the entity, needed to mark it; the entity itself is Parent.
    VantorEngine::State& Owner;
    Vector Nudge;
    bool Leaves;
};

// One entity of a random scene.
struct Piece
{
    enum Kind
    {
        Wall,
        Trigger,
        Platform,
        Body,
        Ghost
    };
    Kind What;
    Point Where;
    float Width;
    float Height;
    Vector Scale;
    Vector Offset;
    // Read for platforms, bodies and ghosts only. For a platform it also decides the axis it
    // travels along.
    Vector Velocity;
    bool Witnessed;
    // Nudge and Leaves count only when Witnessed is set, since the witness alone acts on them.
    Vector Nudge;
    bool Leaves;
};

float Chance()
{
    return VantorEngine::RandomFloat(0.0f, 1.0f);
}

// Walls and floors, some spanning the whole scene; triggers, some that move
// or vanish when touched; platforms of both kinds; bodies thrown about, some
// stacked in touching columns, some scaled, shifted or mirrored; physics
// bodies without boxes.
std::vector<Piece> RandomScene()
{
    // Draws in a braced list run from left to right, so a draw added or moved changes the pieces
    // after it. Both worlds are built from the one finished list and so still match.
    std::vector<Piece> scene;
    const auto somewhere = [] { return Point(VantorEngine::RandomFloat(-30.0f, 30.0f), VantorEngine::RandomFloat(-15.0f, 15.0f)); };
    const auto velocity = [] { return Vector(VantorEngine::RandomFloat(-20.0f, 20.0f), VantorEngine::RandomFloat(-20.0f, 20.0f)); };
    for (int i = 0; i < 30; ++i)
    {
        const float width = i < 2 ? 100.0f : VantorEngine::RandomFloat(1.0f, 20.0f);
        scene.push_back({Piece::Wall, somewhere(), width, VantorEngine::RandomFloat(0.5f, 3.0f), Vector(1, 1), Vector(),
                         Vector(), Chance() < 0.3f, Vector(), false});
    }
    for (int i = 0; i < 25; ++i)
    {
        // Triggers 0, 3, 6 and so on move, and 1, 6, 11, 16 and 21 leave, so 6 and 21 do both on
        // the same event.
        const bool moves = i % 3 == 0;
        scene.push_back({Piece::Trigger, somewhere(), VantorEngine::RandomFloat(0.5f, 6.0f),
                         VantorEngine::RandomFloat(0.5f, 6.0f), Vector(1, 1), Vector(), Vector(), true,
                         moves ? Vector(VantorEngine::RandomFloat(-3.0f, 3.0f), 1.5f) : Vector(), i % 5 == 1});
    }
    for (int i = 0; i < 12; ++i)
    {
        // Odd platforms travel sideways, even ones up and down. The other velocity component is
        // exactly zero, which Build relies on to choose the axis.
        scene.push_back({Piece::Platform, somewhere(), VantorEngine::RandomFloat(2.0f, 8.0f), 0.5f, Vector(1, 1),
                         Vector(), i % 2 ? Vector(VantorEngine::RandomFloat(-6.0f, 6.0f), 0.0f)
                                         : Vector(0.0f, VantorEngine::RandomFloat(-6.0f, 6.0f)),
                         Chance() < 0.5f, Vector(), false});
    }
    for (int column = 0; column < 40; ++column)
    {
        const Point base = somewhere();
        const int height = VantorEngine::RandomInt(1, 5);
        for (int i = 0; i < height; ++i)
        {
            // Columns touch exactly, side by side and one on another.
            const Point where = column % 4 == 0 ? Point(base.x + static_cast<float>(i), base.y)
                                                : Point(base.x, base.y + static_cast<float>(i));
            // An odd body has a width scale from -2 to 2, mirrored when negative, and a shifted
            // box, so it no longer fits its column exactly.
            const bool odd = Chance() < 0.2f;
            scene.push_back({Piece::Body, where, 1.0f, 1.0f,
                             odd ? Vector(VantorEngine::RandomFloat(-2.0f, 2.0f), VantorEngine::RandomFloat(0.5f, 2.0f))
                                 : Vector(1, 1),
                             odd ? Vector(0.25f, -0.25f) : Vector(), Chance() < 0.6f ? velocity() : Vector(),
                             Chance() < 0.4f, Chance() < 0.1f ? Vector(0.0f, 0.75f) : Vector(), Chance() < 0.03f});
        }
    }
    for (int i = 0; i < 8; ++i)
        scene.push_back({Piece::Ghost, somewhere(), 1.0f, 1.0f, Vector(1, 1), Vector(), velocity(), false, Vector(),
                         false});
    return scene;
}

// The same random scene twice: one moved by the collision pass, the other by
// the pass's own steps called one by one on whole lists, as the pass went
// before its grid.
class CollisionPassGridTest : public Testing::CollisionFixture
{
protected:
    struct World
    {
        explicit World(float step) : Pass(State, step) {}

        // Pass is constructed from State, so State has to stay declared before it: members are
        // built in that order.
        Testing::EmptyState State;
        VantorEngine::LevelComponents::Collision Pass;
        std::map<const Entity*, std::string> Names;
        Lines Log;
    };

    void Build(World& world, const std::vector<Piece>& scene)
    {
        for (std::size_t i = 0; i < scene.size(); ++i)
        {
            const Piece& piece = scene[i];
            Entity* entity = world.State.AddEntity("Piece" + std::to_string(i));
            // The name depends on the index alone, so a piece is called the same in both worlds
            // while its address differs. Entries stay after an entity is deleted, and no entity is
            // added after Build that could take over an old address.
            world.Names[entity] = entity->GetName();
            using namespace VantorEngine::Components;
            entity->AddComponent(
                std::make_unique<Transform>(*entity, piece.Where.x, piece.Where.y, piece.Scale.x, piece.Scale.y));
            // Ghosts get no box at all; triggers get one that is not solid.
            if (piece.What != Piece::Ghost)
                entity->AddComponent(std::make_unique<Collision>(*entity, piece.Width, piece.Height,
                                                                 piece.What != Piece::Trigger, piece.Offset.x,
                                                                 piece.Offset.y));
            if (piece.What == Piece::Platform || piece.What == Piece::Body || piece.What == Piece::Ghost)
                entity->AddComponent(std::make_unique<Physics>(*entity, 1.0f, piece.Velocity));
            if (piece.What == Piece::Platform)
                entity->AddComponent(std::make_unique<MovingPlatform>(*entity, 2.0f, 2.0f, 0.25f, 5.0f, 2.0f,
                                                                     piece.Velocity.x != 0.0f ? 0 : 1));
            if (piece.Witnessed)
                entity->AddComponent(std::make_unique<Witness>(*entity, world.Log, world.Names, world.State,
                                                               piece.Nudge, piece.Leaves));
        }
    }

    // Has to run before the pass, which turns the acceleration into velocity and then clears it.
    // Without the clearing, += would pile up from frame to frame. Platforms are left out and keep
    // their course.
    static void Fall(World& world)
    {
        for (Entity* entity : world.State.GetEntities())
        {
            if (entity->HasComponent(VantorEngine::ComponentTypes::Physics) &&
                !entity->HasComponent(VantorEngine::ComponentTypes::MovingPlatform))
                BodyOf(entity).Acceleration += Vector(0.0f, -10.0f);
        }
    }

    // Platforms move first. Then each body is integrated, cleared and moved before the next one
    // starts, so a later body meets an earlier one at its new place. The order has to match
    // Update, or the two worlds drift apart.
    static void PlainPass(World& world)
    {
        using namespace VantorEngine::ComponentTypes;
        std::vector<Entity*> boxes;
        std::vector<Entity*> bodies;
        std::vector<Entity*> platforms;
        for (Entity* entity : world.State.GetEntities())
        {
            if (entity->HasComponent(Collision))
            {
                // Marks are cleared for all boxes before anything moves; clearing them later could
                // wipe out a hit of this frame.
                BoxOf(entity).CollidedThisFrame = false;
                boxes.push_back(entity);
            }
            // The platform check comes first because platforms have physics too and would
            // otherwise be moved as bodies.
            if (entity->HasComponent(MovingPlatform))
                platforms.push_back(entity);
            else if (entity->HasComponent(Physics))
                bodies.push_back(entity);
        }
        for (Entity* platform : platforms)
            world.Pass.MovePlatform(platform, bodies);
        for (Entity* body : bodies)
        {
            world.Pass.IntegrateVelocity(body);
            world.Pass.ClearForces(body);
            // A ghost's turn ends here: its velocity has been integrated, but it does not move.
            if (body->HasComponent(Collision))
                world.Pass.MoveAndCollide(body, boxes);
        }
    }

    // A body's lost contacts end in the order of its contact set, which
    // follows the entities' addresses: each run of endings is compared as a
    // set.
    static Lines TakeLog(World& world)
    {
        Lines log = std::move(world.Log);
        // A moved-from vector may hold anything, so it is emptied before the next frame writes to
        // it.
        world.Log.clear();
        for (auto run = log.begin(); run != log.end();)
        {
            const auto isEnding = [](const std::string& line) { return line.find(" Ended ") != std::string::npos; };
            // On a line that is no ending the run is empty and last equals run; the loop then
            // steps over that one line, or it would never finish.
            const auto last = std::find_if_not(run, log.end(), isEnding);
            std::sort(run, last);
            run = last == run ? last + 1 : last;
        }
        return log;
    }

    // Every entity's position and velocity to the last bit, its marks and
    // its contacts.
    static Lines Describe(World& world)
    {
        Lines state;
        for (Entity* entity : world.State.GetEntities())
        {
            std::ostringstream line;
            // Hexfloat prints the exact binary value. The default six digits would hide small
            // differences between the worlds.
            line << std::hexfloat << entity->GetName() << " at " << PositionOf(entity).x << ","
                 << PositionOf(entity).y;
            if (auto* body = entity->GetComponent<VantorEngine::Components::Physics>())
                line << " moving " << body->Velocity.x << "," << body->Velocity.y;
            if (auto* box = entity->GetComponent<VantorEngine::Components::Collision>())
            {
                Lines contacts;
                // The names come from the map, without touching the contact itself. They are
                // sorted because the set follows addresses, which differ between the worlds.
                for (Entity* contact : box->GetContacts())
                    contacts.push_back(world.Names.at(contact));
                std::sort(contacts.begin(), contacts.end());
                line << " hit " << box->CollidedThisFrame << " side " << int(box->LastSide);
                for (const std::string& contact : contacts)
                    line << " " << contact;
            }
            state.push_back(line.str());
        }
        return state;
    }
};
}

TEST_F(CollisionPassGridTest, MovesEverythingAsTheWholeListScanDoes)
{
    UseFrames(1.0 / 30.0);
    for (int seed = 0; seed < 4; ++seed)
    {
        VantorEngine::ResetRandom();
        // Seed 2, for example, drops the first 2000 numbers and draws its scene from a later
        // stretch of the same sequence.
        for (int skip = 0; skip < seed * 1000; ++skip)
            VantorEngine::NextRandom();
        const std::vector<Piece> scene = RandomScene();
        World indexed(0.25f);
        World plain(0.25f);
        Build(indexed, scene);
        Build(plain, scene);

        std::size_t events = 0;
        for (int frame = 0; frame < 30; ++frame)
        {
            Fall(indexed);
            Fall(plain);
            indexed.Pass.Update(indexed.State.GetEntities());
            PlainPass(plain);

            const Lines heard = TakeLog(indexed);
            // The first difference ends the test, since the frames after it would mostly show its
            // consequences.
            ASSERT_EQ(heard, TakeLog(plain)) << "seed " << seed << ", frame " << frame;
            ASSERT_EQ(Describe(indexed), Describe(plain)) << "seed " << seed << ", frame " << frame;
            events += heard.size();
            // Marked entities go only after both comparisons, and in both worlds, so the next
            // frame starts from the same set.
            indexed.State.DeleteMarkedEntities();
            plain.State.DeleteMarkedEntities();
        }
        // The scenes are busy enough to be worth comparing.
        EXPECT_GT(events, 500u) << "seed " << seed;
    }
}
