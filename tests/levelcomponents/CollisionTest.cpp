/*
 * Tests the collision pass from whole frames down to its single helpers. The frame tests add
 * boxes, platforms and bodies, run the pass and compare positions, velocities and the order of
 * recorded events; two of them go through a Level read from JSON. Expected numbers rest on a frame
 * of 0.1 seconds unless a test sets its own, on boxes given by centre and full size, and on the
 * 0.001 by which a swept move ends short. In the event texts side 0 is right, 1 left, 2 bottom and
 * 3 top, while 4 names no side.
 */
#include "engine/levelcomponents/Collision.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Collision.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Level.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "engine/levelcomponents/Physics.h"
#include "tests/levelcomponents/CollisionTesting.h"
#include "tests/support/EmptyState.h"
#include "tests/support/JsonText.h"
#include "tests/support/NotFinite.h"

using VantorEngine::Entity;
using VantorEngine::Point;
using VantorEngine::Vector;
using Lines = std::vector<std::string>;

namespace
{
// A 2 by 1 box (scaled by 2 in x) at (10, 0) with its offsets far away,
// a smaller box overlapping its right part, and two mirrored boxes: one
// turned left to right at (-10, 0), one upside down at (-20, 0).
class EntityAtPointTest : public ::testing::Test
{
protected:
    EntityAtPointTest()
    {
        // Wide covers x from 8 to 12 and small from 11 to 13, so both hold 11.5 and the order of
        // adding decides. Mirrored covers -12 to -8 and upside down -21 to -19. All four reach
        // from -0.5 to 0.5 in y.
        AddBox("wide", 10.0f, 2.0f, 1.0f, 2.0f);
        AddBox("small", 12.0f, 2.0f, 1.0f, 1.0f);
        AddBox("mirrored", -10.0f, 2.0f, 1.0f, -2.0f);
        AddBox("upside down", -20.0f, 2.0f, 1.0f, 1.0f, -1.0f);
        // An entity without a box has to be passed over by the search.
        State.AddEntity("no box");
    }

    void AddBox(const std::string& name, float x, float width, float height, float scaleX, float scaleY = 1.0f)
    {
        Entity* entity = State.AddEntity(name);
        entity->AddComponent(
            std::make_unique<VantorEngine::Components::Transform>(*entity, x, 0.0f, scaleX, scaleY));
        // The offset of 50 both ways must not count in the search. If it did, wide would be found
        // at (60, 50), where a case below expects nothing.
        entity->AddComponent(
            std::make_unique<VantorEngine::Components::Collision>(*entity, width, height, true, 50.0f, 50.0f));
    }

    Testing::EmptyState State;
};
}

TEST_F(EntityAtPointTest, FirstBoxHoldingThePointStrictlyIsFound)
{
    struct Case
    {
        Point Where;
        std::string Expected;
    };
    // Edges do not count as inside: 8 is wide's left edge and finds nothing, while 12, its right
    // edge, lies inside small. The points at y 0.5 test the top edge in the same way, and -12 the
    // outer edge of the mirrored box.
    const std::vector<Case> cases = {
        {Point(10.0f, 0.0f), "wide"},
        {Point(11.5f, 0.2f), "wide"},
        {Point(12.5f, 0.0f), "small"},
        {Point(12.0f, 0.0f), "small"},
        {Point(8.0f, 0.0f), ""},
        {Point(10.0f, 0.5f), ""},
        {Point(60.0f, 50.0f), ""},
        {Point(-10.0f, 0.0f), "mirrored"},
        {Point(-11.5f, 0.2f), "mirrored"},
        {Point(-12.0f, 0.0f), ""},
        {Point(-20.5f, -0.4f), "upside down"},
        {Point(-20.0f, 0.5f), ""},
    };
    for (const Case& c : cases)
    {
        // The result is null when no box holds the point, so the name is read only after a check.
        const Entity* found = VantorEngine::LevelComponents::Collision::GetEntityAtPoint(State.GetEntities(), c.Where);
        EXPECT_EQ(found ? found->GetName() : "", c.Expected) << c.Where;
    }
}

TEST_F(EntityAtPointTest, StateAsksItsCollisionLevelComponent)
{
    // The state passes the question on to its own collision level component, so one has to be
    // added first.
    State.AddDefaultLevelComponents(VantorEngine::ComponentTypes::Collision);

    EXPECT_EQ(State.GetEntityCollidingAtPosition(Point(12.5f, 0.0f), true)->GetName(), "small");
    EXPECT_EQ(State.GetEntityCollidingAtPosition(Point(0.0f, 0.0f), false), nullptr);
}

TEST(CollisionLevelComponentTest, StoresOnlyItsType)
{
    Testing::EmptyState state;
    VantorEngine::LevelComponents::Collision collision(state, 0.25f);
    VantorEngine::Serializer stored;

    collision.Serialize(stored);

    // The type is written twice, once beside the child element and once inside it. The 0.25 given
    // to the constructor is not stored.
    VantorEngine::Serializer element = stored.GetChild("Collision");
    std::uint64_t outer = 0;
    std::uint64_t inner = 0;
    stored.ReadULongLong("Type", outer);
    element.ReadULongLong("Type", inner);
    EXPECT_EQ(outer, 8u);
    EXPECT_EQ(inner, 8u);
    EXPECT_EQ(element.GetMemberNames(), std::vector<std::string>{"Type"});
}

namespace
{
class CollisionPassTest : public Testing::CollisionFixture
{
};

struct Obstacle
{
    std::string Name;
    Point Where;
    float Width;
    float Height;
    // Read for plain boxes only; a platform is added by AddPlatform, which is not given this
    // value.
    bool Solid;
    bool Platform;
};
}

TEST_F(CollisionPassTest, OneFrameStopsTheBodyAtTheEarliestSolidHit)
{
    struct Case
    {
        std::string Name;
        Point Start;
        Vector Velocity;
        std::vector<Obstacle> Obstacles;
        Point End;
        Vector EndVelocity;
        Lines Events;
    };
    // The top lies at 0.5, so a body 1 high touches it with its centre at 1.0 and stops at 1.001.
    const Obstacle floor{"Floor", Point(0.0f, 0.0f), 10.0f, 1.0f, true, false};
    // Landing: the body wants to fall 10 * 0.1 = 1.0, meets the floor after 0.5 and ends at 1.001
    // without its fall. Corner: both faces are 0.5 away and the tie goes to the vertical axis, so
    // y ends at 0.499. The second iteration slides x on from 0.499; each iteration ends 0.001
    // short, which makes 0.998. A platform stops only the body that comes from above. From below
    // or from the side the body moves into it, keeps its velocity and no event is sent.
    const std::vector<Case> cases = {
        {"landing", Point(0.0f, 1.5f), Vector(0.0f, -10.0f), {floor}, Point(0.0f, 1.001f), Vector(0.0f, 0.0f),
         {"Floor Collision 3 Body", "Body Collision 2 Floor", "Floor Started 3/2 Body", "Body Started 2/3 Floor"}},
        {"nothing hit", Point(0.0f, 0.0f), Vector(10.0f, 0.0f), {}, Point(0.999f, 0.0f), Vector(10.0f, 0.0f), {}},
        {"wall", Point(0.0f, 0.0f), Vector(10.0f, 0.0f), {{"Wall", Point(1.2f, 0.0f), 1.0f, 10.0f, true, false}},
         Point(0.199f, 0.0f), Vector(0.0f, 0.0f),
         {"Wall Collision 1 Body", "Body Collision 0 Wall", "Wall Started 1/0 Body", "Body Started 0/1 Wall"}},
        {"ceiling", Point(0.0f, 0.0f), Vector(0.0f, 10.0f), {{"Roof", Point(0.0f, 1.5f), 10.0f, 1.0f, true, false}},
         Point(0.0f, 0.499f), Vector(0.0f, 0.0f),
         {"Roof Collision 2 Body", "Body Collision 3 Roof", "Roof Started 2/3 Body", "Body Started 3/2 Roof"}},
        {"corner meets both axes at once", Point(0.0f, 0.0f), Vector(10.0f, 10.0f),
         {{"Block", Point(1.5f, 1.5f), 1.0f, 1.0f, true, false}}, Point(0.998f, 0.499f), Vector(10.0f, 0.0f),
         {"Block Collision 2 Body", "Body Collision 3 Block", "Block Started 2/3 Body", "Body Started 3/2 Block"}},
        {"two boxes at once: the first listed wins", Point(0.0f, 1.5f), Vector(0.0f, -10.0f),
         {{"Left", Point(-1.0f, 0.0f), 2.0f, 1.0f, true, false}, {"Right", Point(1.0f, 0.0f), 2.0f, 1.0f, true, false}},
         Point(0.0f, 1.001f), Vector(0.0f, 0.0f),
         {"Left Collision 3 Body", "Body Collision 2 Left", "Left Started 3/2 Body", "Body Started 2/3 Left"}},
        // A body put inside a solid box never goes deeper: it stops on the
        // axis of the shortest way out, and leaves or slides along freely.
        {"inside, held from going deeper", Point(0.0f, 0.2f), Vector(0.0f, -10.0f), {floor}, Point(0.0f, 0.2f),
         Vector(0.0f, 0.0f),
         {"Floor Collision 3 Body", "Body Collision 2 Floor", "Floor Started 3/2 Body", "Body Started 2/3 Floor"}},
        // A hit nearer than the body stops short of leaves it where it is:
        // backing away would take it into the ceiling just over it.
        {"a near hit under a low ceiling", Point(0.0f, 1.0001f), Vector(0.0f, -1000.0f),
         {floor, {"Roof", Point(0.0f, 2.0002f), 10.0f, 1.0f, true, false}}, Point(0.0f, 1.0001f), Vector(0.0f, 0.0f),
         {"Floor Collision 3 Body", "Body Collision 2 Floor", "Floor Started 3/2 Body", "Body Started 2/3 Floor"}},
        {"inside, leaving", Point(0.0f, 0.2f), Vector(0.0f, 10.0f), {floor}, Point(0.0f, 1.199f),
         Vector(0.0f, 10.0f), {}},
        {"inside a wall's face, sliding up it", Point(0.4f, 0.0f), Vector(10.0f, 10.0f),
         {{"Wall", Point(1.2f, 0.0f), 1.0f, 10.0f, true, false}}, Point(0.4f, 0.999f), Vector(0.0f, 10.0f),
         {"Wall Collision 1 Body", "Body Collision 0 Wall", "Wall Started 1/0 Body", "Body Started 0/1 Wall"}},
        {"straddling a thin post, not crossing it", Point(0.0f, 0.0f), Vector(10.0f, 0.0f),
         {{"Post", Point(0.3f, 0.0f), 0.2f, 10.0f, true, false}}, Point(0.0f, 0.0f), Vector(0.0f, 0.0f),
         {"Post Collision 1 Body", "Body Collision 0 Post", "Post Started 1/0 Body", "Body Started 0/1 Post"}},
        {"platform from below", Point(0.0f, -1.5f), Vector(0.0f, 10.0f),
         {{"Ledge", Point(0.0f, 0.0f), 10.0f, 1.0f, true, true}}, Point(0.0f, -0.501f), Vector(0.0f, 10.0f), {}},
        {"platform from the side", Point(-1.0f, 0.0f), Vector(10.0f, 0.0f),
         {{"Ledge", Point(0.5f, 0.0f), 1.0f, 1.0f, true, true}}, Point(-0.001f, 0.0f), Vector(10.0f, 0.0f), {}},
        {"platform from above", Point(0.0f, 1.5f), Vector(0.0f, -10.0f),
         {{"Ledge", Point(0.0f, 0.0f), 10.0f, 1.0f, true, true}}, Point(0.0f, 1.001f), Vector(0.0f, 0.0f),
         {"Ledge Collision 3 Body", "Body Collision 2 Ledge", "Ledge Started 3/2 Body", "Body Started 2/3 Ledge"}},
    };
    for (const Case& c : cases)
    {
        State.DeleteAllEntities();
        // Cleared after the entities are gone, so anything sent while deleting them does not count
        // for the next case.
        Events.clear();
        // Obstacles are added in the order listed, which the case of two boxes hit at once depends
        // on.
        for (const Obstacle& o : c.Obstacles)
        {
            Entity* entity = o.Platform ? AddPlatform(o.Name, o.Where.x, o.Where.y, o.Width, o.Height)
                                        : AddBox(o.Name, o.Where.x, o.Where.y, o.Width, o.Height, o.Solid);
            Record(entity);
        }
        Entity* body = AddBody("Body", c.Start.x, c.Start.y, 1.0f, 1.0f, c.Velocity);
        Record(body);

        Pass.Update(State.GetEntities());

        EXPECT_NEAR(PositionOf(body).x, c.End.x, 1e-5f) << c.Name;
        EXPECT_NEAR(PositionOf(body).y, c.End.y, 1e-5f) << c.Name;
        // Velocities are compared exactly, because here a component is either kept as given or set
        // to zero.
        EXPECT_EQ(BodyOf(body).Velocity.x, c.EndVelocity.x) << c.Name;
        EXPECT_EQ(BodyOf(body).Velocity.y, c.EndVelocity.y) << c.Name;
        // None of these cases holds a trigger, so the body is marked exactly when events are
        // expected.
        EXPECT_EQ(BoxOf(body).CollidedThisFrame, !c.Events.empty()) << c.Name;
        EXPECT_EQ(Events, c.Events) << c.Name;
    }
}

TEST_F(CollisionPassTest, EachCollisionSentIsPrintedWithItsReceiver)
{
    AddBox("Floor", 0.0f, 0.0f, 10.0f, 1.0f);
    AddBody("Body", 0.0f, 1.5f, 1.0f, 1.0f, Vector(0.0f, -10.0f));
    // Drops what the setup printed, so that the first line left is the pass's own.
    Output.Clear();

    Pass.Update(State.GetEntities());

    // No recorder is attached, so the lines do not depend on a listener. The landing starts a
    // contact as well, but only the Collision events are printed.
    EXPECT_EQ(Output.Lines(),
              (Lines{"Collision Update", "Sending Collision to parent Floor", "Sending Collision to parent Body"}));
}

TEST_F(CollisionPassTest, BodyRestingUnderGravityTouchesEveryFrameAndStartsOnce)
{
    // Physics is listed ahead of Collision, so gravity sets the acceleration before the pass
    // integrates it. Floor gives no position and is expected at the origin.
    Folder.WriteFile("Rest.json", R"({"State": {"Name": "Rest", "Entities": [
        {"Entity": {"ID": 1, "Name": "Floor", "Components": [
            {"Type": 1, "Transform": {"ScaleX": 1.0, "ScaleY": 1.0}},
            {"Type": 8, "Collision": {"Width": 10.0, "Height": 1.0, "ResolveCollisions": true}}]}},
        {"Entity": {"ID": 2, "Name": "Body", "Components": [
            {"Type": 1, "Transform": {"Position": {"X": 0.0, "Y": 1.5}, "ScaleX": 1.0, "ScaleY": 1.0}},
            {"Type": 8, "Collision": {"Width": 1.0, "Height": 1.0, "ResolveCollisions": true}},
            {"Type": 4, "Physics": {"Mass": 1.0}}]}}],
        "LevelComponents": [{"Type": 4, "Physics": {"Gravity": {"X": 0.0, "Y": -10.0}}},
                            {"Type": 8, "Collision": {}}]}})");
    VantorEngine::Level level("Rest.json");
    level.Initialize();
    Record(level.GetEntityByName("Floor", true));
    Entity* body = level.GetEntityByName("Body", true);
    Record(body);

    for (int frame = 0; frame < 12; ++frame)
        level.Update();

    const Lines touches = {"Floor Collision 3 Body", "Body Collision 2 Floor"};
    const Lines starts = {"Floor Started 3/2 Body", "Body Started 2/3 Floor"};
    std::vector<Lines> frames;
    // Events come in pairs, one for the box and one for the body. The landing frame gives two
    // pairs, touches and then starts; a frame of rest gives one.
    for (std::size_t i = 0; i < Events.size(); i += 2)
        frames.push_back(Lines(Events.begin() + i, Events.begin() + i + 2));
    // Four pairs are the two of the landing and at least two frames of rest after it.
    ASSERT_GE(frames.size(), 4u);
    // Falling 0.5 takes until the landing frame, then every frame touches.
    const auto landing = std::find(frames.begin(), frames.end(), touches);
    ASSERT_NE(landing, frames.end());
    EXPECT_EQ(*(landing + 1), starts);
    for (auto frame = landing + 2; frame != frames.end(); ++frame)
        EXPECT_EQ(*frame, touches);
    // The body may rest anywhere in the gap of 0.001 above contact at 1.0, hence the tolerance.
    EXPECT_NEAR(PositionOf(body).y, 1.0f, 1e-3f);
    EXPECT_EQ(BodyOf(body).Velocity.y, 0.0f);
    EXPECT_TRUE(BoxOf(body).CollidedThisFrame);
}

TEST_F(CollisionPassTest, TriggerOverlappedInBothIterationsHearsTwice)
{
    Record(AddBox("Floor", 0.0f, 0.0f, 10.0f, 1.0f));
    Record(AddBox("Gate", 1.0f, 1.5f, 1.0f, 1.0f, false));
    // The body starts 0.001 above the floor, its right edge just touching the gate at x 0.5. It
    // wants to go 0.5 right and 0.1 down, so the floor is met after a hundredth of the frame. The
    // second iteration spends the rest sliding right, into the gate.
    Entity* body = AddBody("Body", 0.0f, 1.001f, 1.0f, 1.0f, Vector(5.0f, -1.0f));
    Record(body);

    Pass.Update(State.GetEntities());

    // Triggers hear as the sweep meets them, the hit floor once it is chosen.
    EXPECT_EQ(Events, (Lines{"Gate Collision 4 Body", "Body Collision 4 Gate", "Gate Started 4/4 Body",
                             "Body Started 4/4 Gate", "Floor Collision 3 Body", "Body Collision 2 Floor",
                             "Floor Started 3/2 Body", "Body Started 2/3 Floor", "Gate Collision 4 Body",
                             "Body Collision 4 Gate", "Gate Started 4/4 Body", "Body Started 4/4 Gate"}));
    // The gate is told of a start in both iterations, so a contact made in the first does not yet
    // count as an old one in the second.
    EXPECT_TRUE(BoxOf(body).IsCollidingWith("Gate"));
    EXPECT_TRUE(BoxOf(body).IsCollidingWith("Floor"));
}

// A trigger counts where the body's box meets it along the way it really
// goes: not behind the wall that stops it first, nor in the corner of the
// box that a slanting move sweeps over but never reaches.
TEST_F(CollisionPassTest, TriggersAreTouchedOnlyAlongTheWayTheBodyGoes)
{
    struct Case
    {
        std::string Name;
        Vector Velocity;
        std::vector<Obstacle> Obstacles;
        Point End;
        Lines Events;
    };
    const Obstacle gate{"Gate", Point(1.2f, 0.0f), 0.2f, 1.0f, false, false};
    const Lines gateTouched = {"Gate Collision 4 Body", "Body Collision 4 Gate", "Gate Started 4/4 Body",
                               "Body Started 4/4 Gate"};
    // On the way: the body's right edge goes from 0.5 to 1.5 and crosses the gate's face at 1.1.
    // Behind a wall: the wall's face at 0.9 stops it after 0.4, short of the gate. Beside a
    // slanting way: the gate spans x 1.2 to 1.4 and y -0.4 to -0.2. When the right edge gets to
    // 1.2, after 0.7 of the way, the bottom edge has already risen to 0.2, above the gate.
    const std::vector<Case> cases = {
        {"on the way", Vector(10.0f, 0.0f), {gate}, Point(0.999f, 0.0f), gateTouched},
        {"behind a wall", Vector(10.0f, 0.0f), {{"Wall", Point(1.0f, 0.0f), 0.2f, 1.0f, true, false}, gate},
         Point(0.399f, 0.0f),
         {"Wall Collision 1 Body", "Body Collision 0 Wall", "Wall Started 1/0 Body", "Body Started 0/1 Wall"}},
        {"beside a slanting way", Vector(10.0f, 10.0f), {{"Gate", Point(1.3f, -0.3f), 0.2f, 0.2f, false, false}},
         Point(0.999f, 0.999f), {}},
    };
    for (const Case& c : cases)
    {
        State.DeleteAllEntities();
        Events.clear();
        for (const Obstacle& o : c.Obstacles)
            Record(AddBox(o.Name, o.Where.x, o.Where.y, o.Width, o.Height, o.Solid));
        Entity* body = AddBody("Body", 0.0f, 0.0f, 1.0f, 1.0f, c.Velocity);
        Record(body);

        Pass.Update(State.GetEntities());

        EXPECT_NEAR(PositionOf(body).x, c.End.x, 1e-5f) << c.Name;
        EXPECT_NEAR(PositionOf(body).y, c.End.y, 1e-5f) << c.Name;
        EXPECT_EQ(Events, c.Events) << c.Name;
    }
}

TEST_F(CollisionPassTest, SteppingOffTellsTheBodyThenTheBox)
{
    Entity* floor = AddBox("Floor", 0.0f, 0.0f, 10.0f, 1.0f);
    Record(floor);
    Entity* body = AddBody("Body", 0.0f, 1.5f, 1.0f, 1.0f, Vector(0.0f, -10.0f));
    Record(body);
    Pass.Update(State.GetEntities());
    // Puts the body into the floor's contact set by hand, so that the check at the end shows that
    // losing the contact clears this side too.
    BoxOf(floor).ReplaceContacts({body});
    // Leaves out the landing, so only the endings are compared.
    Events.clear();

    // The floor ends at x 5, so at 20 the body is clear of it.
    PositionOf(body).x = 20.0f;
    Pass.Update(State.GetEntities());

    EXPECT_EQ(Events, (Lines{"Body Ended", "Floor Ended"}));
    EXPECT_FALSE(BoxOf(floor).IsCollidingWith(body));
    EXPECT_FALSE(BoxOf(body).IsCollidingWith(floor));
}

TEST_F(CollisionPassTest, ADeletedBoxIsOnlyNamedToTheBody)
{
    Entity* floor = AddBox("Floor", 0.0f, 0.0f, 10.0f, 1.0f);
    Entity* body = AddBody("Body", 0.0f, 1.5f, 1.0f, 1.0f, Vector(0.0f, -10.0f));
    Record(body);
    Pass.Update(State.GetEntities());
    Events.clear();

    // The body still holds the floor as a contact at this point. The pass has to report the loss
    // to the body without sending anything to the entity that is gone.
    State.DeleteEntity(floor);
    Pass.Update(State.GetEntities());
    // The second pass shows that the ending is told once and not repeated in each frame.
    Pass.Update(State.GetEntities());

    EXPECT_EQ(Events, Lines{"Body Ended"});
    EXPECT_TRUE(BoxOf(body).GetContacts().empty());
}

TEST_F(CollisionPassTest, EveryBoxStartsThePassUnmarked)
{
    Entity* floor = AddBox("Floor", 0.0f, 0.0f, 10.0f, 1.0f);
    // Set by hand, as the hit below marks the body and not the floor. It can only turn false by
    // being cleared in the pass.
    BoxOf(floor).CollidedThisFrame = true;
    Entity* body = AddBody("Body", 0.0f, 1.5f, 1.0f, 1.0f, Vector(0.0f, -10.0f));

    Pass.Update(State.GetEntities());
    EXPECT_FALSE(BoxOf(floor).CollidedThisFrame);
    EXPECT_TRUE(BoxOf(body).CollidedThisFrame);

    // The landing took the body's speed, so this pass meets nothing and the mark, once cleared,
    // stays false.
    Pass.Update(State.GetEntities());
    EXPECT_FALSE(BoxOf(body).CollidedThisFrame);
}

TEST_F(CollisionPassTest, BodyWithoutABoxIsIntegratedButNeverMovedOrCarried)
{
    Entity* platform = AddPlatform("Ledge", 0.0f, 0.0f, 10.0f, 1.0f);
    BodyOf(platform).Velocity = Vector(-2.0f, 0.0f);
    Entity* ghost = State.AddEntity("Ghost");
    // The ledge's top is at 0.5, so the ghost hangs just where a rider 1 high would stand. Only
    // the missing box keeps it from being carried.
    ghost->AddComponent(std::make_unique<VantorEngine::Components::Transform>(*ghost, 0.0f, 1.0f));
    ghost->AddComponent(std::make_unique<VantorEngine::Components::Physics>(*ghost, 1.0f, Vector(1.0f, 0.0f),
                                                                           Vector(0.0f, -10.0f), Vector(3.0f, 3.0f)));

    Pass.Update(State.GetEntities());

    EXPECT_EQ(PositionOf(ghost).x, 0.0f);
    EXPECT_EQ(PositionOf(ghost).y, 1.0f);
    // An acceleration of -10 over 0.1 seconds gives -1. The force of 3 does not enter the
    // velocity; it is only cleared.
    EXPECT_EQ(BodyOf(ghost).Velocity.y, -1.0f);
    EXPECT_EQ(BodyOf(ghost).Acceleration.y, 0.0f);
    EXPECT_EQ(BodyOf(ghost).Force.x, 0.0f);
    // The platform goes its full way of -2 * 0.1 = -0.2, without the 0.001 that a swept body ends
    // short.
    EXPECT_NEAR(PositionOf(platform).x, -0.2f, 1e-6f);
}

// A body standing on the ground at a pit's edge reaches over a vertical
// platform just below: going down, the platform takes it along only as far
// as the ground lets it, for inside the ground nothing would stop its fall.
TEST_F(CollisionPassTest, APlatformGoingDownBesideTheGroundLeavesItsRiderOnTheGround)
{
    // The ground ends at x 0 with its top at y 0. The slab below spans x 0.5 to 1.5 with its top
    // at -0.1. The body reaches from -0.3 to 0.7 with its bottom at 0.0005, so it stands on the
    // ground and hangs over the slab by 0.2.
    AddBox("Ground", -5.0f, -0.5f, 10.0f, 1.0f);
    Entity* slab = AddPlatform("Slab", 1.0f, -0.2f, 1.0f, 0.2f, 1);
    BodyOf(slab).Velocity = Vector(0.0f, -2.0f);
    Entity* body = AddBody("Body", 0.2f, 0.5005f, 1.0f, 1.0f, Vector());
    // The rider has only the slab under it, with its bottom right on the top at -0.1. It shows
    // that the slab still takes along a body that is free to follow.
    Entity* rider = AddBody("Rider", 1.0f, 0.4f, 0.4f, 1.0f, Vector());

    Pass.Update(State.GetEntities());

    EXPECT_NEAR(PositionOf(body).y, 0.5005f, 1e-4f);
    // The slab moves down by 0.2, which puts its top at -0.3. Half the rider's height and the gap
    // of 0.001 on top of that give 0.201.
    EXPECT_NEAR(PositionOf(rider).y, -0.3f + 0.5f + 0.001f, 1e-4f);
}

TEST_F(CollisionPassTest, TwoMarkedEntitiesThatTouchedEachOtherGoInOneFrame)
{
    Folder.WriteFile("Pair.json", R"({"State": {"Name": "Pair", "Entities": [
        {"Entity": {"ID": 1, "Name": "Floor", "Components": [
            {"Type": 1, "Transform": {"ScaleX": 1.0, "ScaleY": 1.0}},
            {"Type": 8, "Collision": {"Width": 20.0, "Height": 1.0, "ResolveCollisions": true}}]}},
        {"Entity": {"ID": 2, "Name": "Left", "Components": [
            {"Type": 1, "Transform": {"Position": {"X": -0.6, "Y": 1.0}, "ScaleX": 1.0, "ScaleY": 1.0}},
            {"Type": 8, "Collision": {"Width": 1.0, "Height": 1.0, "ResolveCollisions": true}},
            {"Type": 4, "Physics": {"Mass": 1.0, "Velocity": {"X": 1.0, "Y": 0.0}}}]}},
        {"Entity": {"ID": 3, "Name": "Right", "Components": [
            {"Type": 1, "Transform": {"Position": {"X": 0.6, "Y": 1.0}, "ScaleX": 1.0, "ScaleY": 1.0}},
            {"Type": 8, "Collision": {"Width": 1.0, "Height": 1.0, "ResolveCollisions": true}},
            {"Type": 4, "Physics": {"Mass": 1.0, "Velocity": {"X": -1.0, "Y": 0.0}}}]}}],
        "LevelComponents": [{"Type": 4, "Physics": {"Gravity": {"X": 0.0, "Y": -10.0}}},
                            {"Type": 8, "Collision": {}}]}})");
    VantorEngine::Level level("Pair.json");
    level.Initialize();
    Entity* left = level.GetEntityByName("Left", true);
    Entity* right = level.GetEntityByName("Right", true);
    Entity* floor = level.GetEntityByName("Floor", true);
    // Left's right edge is at -0.1 and Right's left edge at 0.1. Each wants to go 0.1 a frame, so
    // after two updates they stand against each other and each holds the other as a contact.
    level.Update();
    level.Update();
    ASSERT_TRUE(BoxOf(left).IsCollidingWith(right));
    ASSERT_TRUE(BoxOf(right).IsCollidingWith(left));

    // Both go in the same frame while each contact set still names the other, so neither may be
    // reached through that set once it is gone. The second update runs the pass with the floor
    // alone.
    level.MarkEntityForDeletion(left);
    level.MarkEntityForDeletion(right);
    level.Update();
    level.Update();

    EXPECT_EQ(level.GetEntities(), std::vector<Entity*>{floor});
    EXPECT_TRUE(BoxOf(floor).GetContacts().empty());
}

TEST_F(CollisionPassTest, PushApartXClearsTheNearerSideEdge)
{
    Entity* crate = AddBox("Crate", 0.8f, 1.0f, 1.0f, 1.0f);
    Entity* ledge = AddBox("Ledge", 3.0f, 1.0f, 4.0f, 1.0f);

    // The crate spans 0.3 to 1.3 and the ledge starts at 1. Its left edge is the nearer one, so
    // the crate's right edge goes to 0.999 and its centre to 0.499.
    Pass.PushApartX(crate, ledge);

    EXPECT_NEAR(PositionOf(crate).x, 0.499f, 1e-6f);
}

TEST_F(CollisionPassTest, PushApartYLiftsATopBelowThePlatformsTop)
{
    Entity* crate = AddBox("Crate", 0.0f, 0.2f, 1.0f, 1.0f);
    Entity* ledge = AddBox("Ledge", 0.0f, 0.5f, 4.0f, 1.0f);

    // The crate's top is at 0.7 and the ledge's at 1. The crate is raised until its own top, not
    // its bottom, lies 0.001 above the ledge's.
    Pass.PushApartY(crate, ledge);

    EXPECT_NEAR(BoxOf(crate).GetTopLeft().y, 1.001f, 1e-6f);
}

TEST_F(CollisionPassTest, BoxesOverlapCountsTouchingEdges)
{
    using Pass = VantorEngine::LevelComponents::Collision;
    // A box is given by its top left and bottom right corners. These two share the single point
    // (1, 1); the next pair is 0.01 apart in x.
    EXPECT_TRUE(Pass::BoxesOverlap(Point(0, 1), Point(1, 0), Point(1, 2), Point(2, 1)));
    EXPECT_FALSE(Pass::BoxesOverlap(Point(0, 1), Point(1, 0), Point(1.01f, 1), Point(2, 0)));
}

TEST_F(CollisionPassTest, PushOutNudgesAlongTheSmallerOverlap)
{
    Entity* crate = AddBox("Crate", 0.9f, 0.2f, 1.0f, 1.0f);
    Entity* rock = AddBox("Rock", 0.0f, 0.0f, 1.0f, 1.0f);

    // The overlap is 0.1 in x, from 0.4 to 0.5, and 0.8 in y, from -0.3 to 0.5, so the push goes
    // along x. One call moves the crate by only 0.001 and does not clear the whole overlap.
    Pass.PushOut(crate, rock);

    EXPECT_NEAR(PositionOf(crate).x, 0.901f, 1e-6f);
    EXPECT_EQ(PositionOf(crate).y, 0.2f);
}

TEST_F(CollisionPassTest, MarkOverlapsMarksBothOnlyWhenTheyOverlap)
{
    Entity* crate = AddBox("Crate", 0.0f, 0.0f, 1.0f, 1.0f);
    Entity* rock = AddBox("Rock", 1.0f, 0.0f, 1.0f, 1.0f);
    Entity* far = AddBox("Far", 5.0f, 0.0f, 1.0f, 1.0f);

    // The far box comes first, because a mark set by the other pair would stay and spoil the check
    // that nothing was marked.
    EXPECT_FALSE(Pass.MarkOverlaps(crate, far));
    EXPECT_FALSE(BoxOf(crate).CollidedThisFrame);
    // The two share the edge at x 0.5, and touching counts as overlapping here too.
    EXPECT_TRUE(Pass.MarkOverlaps(crate, rock));
    EXPECT_TRUE(BoxOf(crate).CollidedThisFrame);
    EXPECT_TRUE(BoxOf(rock).CollidedThisFrame);
}

TEST_F(CollisionPassTest, ResolveByRaysStopsAtTheNearestHitAndTellsBoth)
{
    Record(AddBox("Wall", 1.2f, 0.0f, 1.0f, 10.0f));
    Entity* body = AddBody("Body", 0.0f, 0.0f, 1.0f, 1.0f, Vector(10.0f, 0.0f));
    Record(body);

    Pass.ResolveByRays(body, State.GetEntities());

    // The wall's face is at 0.7 and half the body is 0.5, so it stops at 0.2. This way of moving
    // leaves no gap, and its events name side 4 and come without a start.
    EXPECT_NEAR(PositionOf(body).x, 0.2f, 1e-5f);
    EXPECT_EQ(BodyOf(body).Velocity.x, 0.0f);
    EXPECT_EQ(Events, (Lines{"Wall Collision 4 Body", "Body Collision 4 Wall"}));
}

// A body out of all measure casts a bounded number of rays: an edge of 1e30
// would ask for 4e30 of them, and one of infinity or NaN for no count at all.
TEST_F(CollisionPassTest, ResolveByRaysTakesBodiesOfAnySize)
{
    Record(AddBox("Wall", 2.0f, 0.0f, 1.0f, 10.0f));
    // Nothing is expected of the result; the case passes when the call returns for each height.
    for (const float height : {1e30f, Testing::Infinity, Testing::NaN})
    {
        Entity* body = AddBody("Body", 0.0f, 0.0f, 1.0f, height, Vector(10.0f, 0.0f));
        Pass.ResolveByRays(body, State.GetEntities());
        // The body goes before the next round, so each size meets the wall alone.
        State.DeleteEntity(body);
    }
}

TEST_F(CollisionPassTest, RayResolvePairMovesAcrossThenDown)
{
    Record(AddBox("Floor", 0.0f, 0.0f, 10.0f, 1.0f));
    Entity* body = AddBody("Body", 0.0f, 1.5f, 1.0f, 1.0f, Vector(10.0f, -10.0f));
    Record(body);

    EXPECT_TRUE(Pass.RayResolvePair(body, State.GetEntityByName("Floor", true)));

    // The move across by 1.0 comes first, with the body's bottom at 1.0 and so well above the
    // floor's top at 0.5. The move down by 1.0 is then cut to 0.5. Only the blocked fall loses its
    // velocity.
    EXPECT_NEAR(PositionOf(body).x, 1.0f, 1e-5f);
    EXPECT_NEAR(PositionOf(body).y, 1.0f, 1e-5f);
    EXPECT_EQ(BodyOf(body).Velocity.x, 10.0f);
    EXPECT_EQ(BodyOf(body).Velocity.y, 0.0f);
    EXPECT_EQ(Events, (Lines{"Floor Collision 4 Body", "Body Collision 4 Floor"}));
}

TEST_F(CollisionPassTest, MoveAndCollideOldStopsWithATinyRestOfTheFrameLeft)
{
    // The wall is met with less than 0.001 of the frame left; a trigger
    // around everything hears once per iteration.
    AddBox("Wall", 2.0f - 0.0005f, 0.0f, 1.0f, 10.0f);
    Record(AddBox("Mist", 0.0f, 0.0f, 10.0f, 10.0f, false));
    // The wall's face is at 1.4995 and the body's right edge at 0.5. Of the 1.0 it wants to go,
    // 0.9995 is used up, and 0.0005 of the frame is left.
    Entity* body = AddBody("Body", 0.0f, 0.0f, 1.0f, 1.0f, Vector(10.0f, 0.0f));
    const std::vector<Entity*> boxes = State.GetEntities();

    Pass.MoveAndCollideOld(body, boxes);
    // The old way gives up a rest this small after its first iteration, while MoveAndCollide below
    // still runs its second, so there the trigger hears twice.
    EXPECT_EQ(std::count(Events.begin(), Events.end(), "Mist Collision 4 Body"), 1);

    Events.clear();
    // The first call took the body to the wall and its speed away. Both are put back, so the two
    // ways are compared from the same start.
    PositionOf(body).x = 0.0f;
    BodyOf(body).Velocity.x = 10.0f;
    Pass.MoveAndCollide(body, boxes);
    EXPECT_EQ(std::count(Events.begin(), Events.end(), "Mist Collision 4 Body"), 2);
}

namespace
{
// A body 1 by 1 walking right at 5 units a second under a gravity of 25, as
// the fox does, in frames of a fixed step and time scale.
class WalkingBodyTest : public CollisionPassTest
{
protected:
    // State belongs to the base fixture and is already built when Gravity takes it.
    WalkingBodyTest() : Gravity(State, Vector(0.0f, -25.0f)) {}

    void Walk(Entity* body, double frameTime, double timeScale, float seconds)
    {
        UseFrames(frameTime);
        VantorEngine::GlobalEngine->GetFrameRateController().SetTimeScale(timeScale);
        // Seconds are scaled time: 1.5 of them make about 90 frames at a step of 1/60, and about
        // 360 when the scale is 0.25. The cast drops a part of a frame.
        const int frames = static_cast<int>(seconds / (frameTime * timeScale));
        for (int frame = 0; frame < frames; ++frame)
        {
            // Set anew in each frame, as a stop sets it to zero. The body thus keeps pressing
            // against whatever holds it.
            BodyOf(body).Velocity.x = 5.0f;
            // Gravity goes first, for the pass integrates the acceleration and clears it in the
            // same call.
            Gravity.Update(State.GetEntities());
            Pass.Update(State.GetEntities());
        }
    }

    VantorEngine::LevelComponents::Physics Gravity;
};

struct Pace
{
    // Given before scaling: the third pair makes a step of 1/240 of a second.
    double FrameTime;
    double TimeScale;
};
constexpr Pace Paces[] = {{1.0 / 60.0, 1.0}, {1.0 / 30.0, 1.0}, {1.0 / 60.0, 0.25}, {1.0 / 30.0, 0.25}};
}

// Resting on the ground or against a wall, a body only touches the next box
// of it, whose face lies in line: that box never stops it, at any frame step,
// in slow motion too, and far from the origin, where a slow fall comes to
// rest exactly on the ground.
TEST_F(WalkingBodyTest, ASeamOfGroundBoxesNeverStopsAWalk)
{
    for (const Pace& pace : Paces)
    {
        for (const float ground : {8.0f, 32.0f, 150.0f, 300.0f})
        {
            SCOPED_TRACE("step " + std::to_string(pace.FrameTime) + ", scale " + std::to_string(pace.TimeScale) +
                         ", ground at " + std::to_string(ground));
            State.DeleteAllEntities();
            // The seam lies at x = ground.
            AddBox("Left", ground - 5.0f, ground - 0.5f, 10.0f, 1.0f);
            AddBox("Right", ground + 5.0f, ground - 0.5f, 10.0f, 1.0f);
            // The ground's top lies at y = ground, so the body starts 4 units before the seam and
            // 0.001 above contact.
            Entity* body = AddBody("Body", ground - 4.0f, ground + 0.501f, 1.0f, 1.0f, Vector());

            Walk(body, pace.FrameTime, pace.TimeScale, 1.5f);

            // Walking 7.5 units from 4 before the seam ends about 3.5 beyond it, so 2 leaves some
            // room. A body held at the seam would stay near ground - 0.5.
            EXPECT_GT(PositionOf(body).x, ground + 2.0f);
            EXPECT_NEAR(PositionOf(body).y, ground + 0.5f, 0.01f);
        }
    }
}

TEST_F(WalkingBodyTest, AWallOfStackedBoxesNeverHoldsAFallingBodyUp)
{
    for (const Pace& pace : Paces)
    {
        SCOPED_TRACE("step " + std::to_string(pace.FrameTime) + ", scale " + std::to_string(pace.TimeScale));
        State.DeleteAllEntities();
        // Ground with its top at 40, and a wall of unit boxes from x 306 up.
        AddBox("Ground", 300.0f, 39.5f, 40.0f, 1.0f);
        for (int row = 0; row < 8; ++row)
            AddBox("Wall" + std::to_string(row), 306.5f, 40.5f + static_cast<float>(row), 1.0f, 1.0f);
        // Right against the wall, in the air.
        Entity* body = AddBody("Body", 305.5f, 47.25f, 1.0f, 1.0f, Vector());

        // The body presses to the right all the while and has 6.75 to fall along the faces. A free
        // fall of that height takes about 0.73 seconds, so 3 leave ample time.
        Walk(body, pace.FrameTime, pace.TimeScale, 3.0f);

        EXPECT_NEAR(PositionOf(body).x, 305.5f, 0.01f);
        // Caught on the first seam below it, the top of a box at 46, the body would stay at 46.5.
        EXPECT_NEAR(PositionOf(body).y, 40.5f, 0.01f);
    }
}

// A box mirrored by a negative scale covers the same ground: a body falls
// onto it as onto any other.
TEST_F(CollisionPassTest, AMirroredBoxStopsAFallingBody)
{
    struct Case
    {
        const char* Name;
        float ScaleX;
        float ScaleY;
    };
    // A width of 4 covers x from -2 to 2, or from -4 to 4 at a scale of -2. The top lies at 0.5 in
    // each case, so the body at x 0.5 comes to rest near 1.0.
    const Case cases[] = {{"left to right", -1.0f, 1.0f}, {"upside down", 1.0f, -1.0f}, {"both", -2.0f, -1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        State.DeleteAllEntities();
        Entity* floor = AddBox("Floor", 0.0f, 0.0f, 4.0f, 1.0f);
        auto& place = *floor->GetComponent<VantorEngine::Components::Transform>();
        place.ScaleX = c.ScaleX;
        place.ScaleY = c.ScaleY;
        Entity* body = AddBody("Body", 0.5f, 2.0f, 1.0f, 1.0f, Vector(0.0f, -10.0f));

        // The way down to contact is 1.0, which the body covers in the first two frames; the
        // others show that it stays there.
        for (int frame = 0; frame < 5; ++frame)
            Pass.Update(State.GetEntities());

        EXPECT_NEAR(PositionOf(body).y, 1.0f, 0.01f);
    }
}
