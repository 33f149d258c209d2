#include "engine/components/VisionCone.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Collision.h"
#include "engine/components/Transform.h"
#include "engine/core/EntitiesEvent.h"
#include "engine/core/EventListener.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "engine/math/Line.h"
#include "engine/math/Random.h"
#include "engine/math/Ray.h"
#include "engine/modules/Engine.h"
#include "tests/support/NotFinite.h"
#include "tests/support/LevelFixture.h"
#include "tests/support/JsonText.h"

using VantorEngine::Entity;
using VantorEngine::EntityID;
using VantorEngine::Point;
using VantorEngine::Components::VisionCone;

namespace
{
// An entity with a box of width by height at (x, y), offsets as given.
std::string Box(int id, const std::string& name, float x, float y, float width, float height,
                float offsetX = 0.0f, float offsetY = 0.0f)
{
    return R"({"Entity": {"ID": )" + std::to_string(id) + R"(, "Name": ")" + name + R"(", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": )" + std::to_string(x) + R"(, "Y": )" + std::to_string(y) +
           R"(}, "ScaleX": 1, "ScaleY": 1}},
        {"Type": 8, "Collision": {"Width": )" + std::to_string(width) + R"(, "Height": )" +
           std::to_string(height) + R"(, "OffsetX": )" + std::to_string(offsetX) + R"(, "OffsetY": )" +
           std::to_string(offsetY) + R"(, "ResolveCollisions": true}}]}})";
}

// A watcher at the origin, inside a box of its own, whose cone looks along
// +x with radius 4 and a quarter turn's opening; then the other entities.
std::string Scene(const std::vector<std::string>& others)
{
    std::string entities = R"({"Entity": {"ID": 1, "Name": "Watcher", "Components": [
        {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}},
        {"Type": 8, "Collision": {"Width": 0.5, "Height": 0.5, "ResolveCollisions": true}},
        {"Type": 32768, "VisionCone": {"Active": true, "Visible": true, "Radius": 4,
            "Direction": {"X": 1, "Y": 0}, "Angle": 1.5707964,
            "IndicatorColor": {"Color": {"R": 1, "G": 0, "B": 0, "A": 0.5}}}}]}})";
    for (const std::string& other : others)
        entities += ",\n" + other;
    return R"({"State": {"Name": "Moor", "Entities": [)" + entities + "]}}";
}

class VisionConeTest : public Testing::LevelFixture<>
{
protected:
    // Keeps every report the watcher's cone sends, as names in order.
    void ListenToTheWatcher()
    {
        Entity* watcher = &Named("Watcher");
        Engine->GetEventDispatcher().Attach(
            "EntitiesSeen", VantorEngine::EventListener(nullptr, this, [this](const VantorEngine::Event* event) {
                Reports.push_back(static_cast<const VantorEngine::EntitiesEvent*>(event)->Entities);
            }, watcher));
    }

    ~VisionConeTest() override
    {
        if (Engine)
            Engine->GetEventDispatcher().ReceiverDestroyed(this);
    }

    // The IDs one frame's report held, in its order.
    std::vector<EntityID> ReportOfAFrame()
    {
        Reports.clear();
        Frame();
        EXPECT_EQ(Reports.size(), 1u);
        return Reports.empty() ? std::vector<EntityID>{0} : Reports.front();
    }

    // The names one frame's report held, sorted.
    std::vector<std::string> SeenInAFrame()
    {
        std::vector<std::string> names;
        for (const EntityID id : ReportOfAFrame())
            names.push_back(id == 0 ? "no report" : Current().GetEntityByID(id, true)->GetName());
        std::sort(names.begin(), names.end());
        return names;
    }

    VisionCone& Cone() { return ComponentOf<VisionCone>("Watcher"); }

    std::vector<std::vector<EntityID>> Reports;
};

using Names = std::vector<std::string>;
}

TEST_F(VisionConeTest, WhatStandsInTheSectorIsSeenUnlessANearerBoxHidesIt)
{
    struct Case
    {
        const char* Name;
        std::vector<std::string> Others;
        Names Seen;
    };
    const Case cases[] = {
        {"a player ahead", {Box(2, "Player", 2, 0, 1, 1)}, {"Player"}},
        {"a wall before the player", {Box(2, "Player", 2, 0, 1, 1), Box(3, "Wall", 1, 0, 0.2f, 2)}, {"Wall"}},
        {"nobody", {}, {}},
        {"behind", {Box(2, "Player", -2, 0, 1, 1)}, {}},
        {"beyond the reach", {Box(2, "Player", 5, 0, 1, 1)}, {}},
        {"outside the opening", {Box(2, "Player", 1, 3, 1, 1)}, {}},
        // The State's query measures boxes at their Transform, offsets left out.
        {"a box moved into view by its offsets", {Box(2, "Player", 2, 5, 1, 1, 0, -5)}, {}},
        {"a box moved out of view by its offsets", {Box(2, "Player", 2, 0, 1, 1, 0, 5)}, {}},
        {"a short wall leaves the player's top in sight",
         {Box(2, "Player", 2, 0, 1, 1), Box(3, "Wall", 1, -0.25f, 0.2f, 0.5f)},
         {"Player", "Wall"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Play(Scene(c.Others), [&] {
            ListenToTheWatcher();
            EXPECT_EQ(SeenInAFrame(), c.Seen);
        });
    }
}

TEST_F(VisionConeTest, AnInactiveConeShowsNothingAndSaysNothingUntilActiveAgain)
{
    Play(Scene({Box(2, "Player", 2, 0, 1, 1)}), [this] {
        ListenToTheWatcher();
        Cone().Active = false;
        Frames(2);
        EXPECT_EQ(Cone().GetMesh().GetVertexCount(), 0);
        EXPECT_TRUE(Reports.empty());

        Cone().Active = true;
        EXPECT_EQ(SeenInAFrame(), Names{"Player"});
    });
}

// A cone, or its player, out of all measure sees nothing; without a finite
// reach and a direction it builds no fan, and any fan it builds holds finite
// points only (the renderer draws it). Once its numbers are sound again the
// player ahead is seen at once: the same scene is no blind one.
TEST_F(VisionConeTest, AConeOutOfAllMeasureSeesNothingAndBuildsNoEndlessFan)
{
    using Testing::Infinity;
    using Testing::NaN;
    struct Case
    {
        const char* Name;
        Point Watcher;
        VantorEngine::Vector Direction;
        float Radius;
        Point Player;
        bool Fan;
    };
    const Case cases[] = {
        {"no reach", Point(0, 0), {1, 0}, 0, Point(2, 0), false},
        {"a reach backwards", Point(0, 0), {1, 0}, -4, Point(2, 0), false},
        {"an endless reach", Point(0, 0), {1, 0}, Infinity, Point(2, 0), false},
        {"a reach of NaN", Point(0, 0), {1, 0}, NaN, Point(2, 0), false},
        {"no direction", Point(0, 0), {0, 0}, 4, Point(2, 0), false},
        {"looking along infinity", Point(0, 0), {Infinity, 0}, 4, Point(2, 0), false},
        {"looking along NaN", Point(0, 0), {NaN, 1}, 4, Point(2, 0), false},
        {"a watcher at NaN", Point(NaN, 0), {1, 0}, 4, Point(2, 0), true},
        {"a watcher at infinity", Point(-Infinity, 0), {1, 0}, 4, Point(2, 0), true},
        {"a player at NaN", Point(0, 0), {1, 0}, 4, Point(NaN, NaN), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Play(Scene({Box(2, "Player", 2, 0, 1, 1)}), [&] {
            ListenToTheWatcher();
            auto& watcher = ComponentOf<VantorEngine::Components::Transform>("Watcher");
            auto& player = ComponentOf<VantorEngine::Components::Transform>("Player");
            watcher.Position = c.Watcher;
            player.Position = c.Player;
            Cone().Direction = c.Direction;
            Cone().Radius = c.Radius;
            EXPECT_EQ(SeenInAFrame(), Names{});
            const VantorEngine::Mesh& fan = Cone().GetMesh();
            if (c.Fan)
                EXPECT_GE(fan.GetVertexCount(), 3);
            else
                EXPECT_EQ(fan.GetVertexCount(), 0);
            for (int vertex = 0; vertex < fan.GetVertexCount(); ++vertex)
                EXPECT_TRUE(std::isfinite(fan.GetVertex(vertex).x) && std::isfinite(fan.GetVertex(vertex).y))
                    << "vertex " << vertex;

            watcher.Position = Point(0, 0);
            player.Position = Point(2, 0);
            Cone().Direction = VantorEngine::Vector(1, 0);
            Cone().Radius = 4;
            EXPECT_EQ(SeenInAFrame(), Names{"Player"});
        });
    }
}

// Looks whose rays are aimed at the apex itself: a box corner lying on it, a
// rim too short to leave it in floats. Such a ray meets nothing; the other
// rays still see. A direction of any finite length but zero is an axis, for
// the fan (its rim point straight ahead, towards Tip) and for sight alike.
TEST_F(VisionConeTest, AnAimPointOnTheApexIsNoRay)
{
    struct Case
    {
        const char* Name;
        Point Apex;
        Point Crate;
        float Radius;
        VantorEngine::Vector Direction;
        Names Seen;
        Point Tip;
    };
    const Case cases[] = {
        {"a crate's corner on the apex", Point(0, -1), Point(0.5f, -0.5f), 4, {1, 0}, {}, Point(4, 0)},
        {"a crate's corner just ahead of the apex", Point(0, -1), Point(0.51f, -0.5f), 4, {1, 0}, {"Crate"},
         Point(4, 0)},
        {"a corner on the apex far away", Point(20000, -35000), Point(20000.5f, -34999.5f), 4, {1, 0}, {},
         Point(4, 0)},
        {"a rim on the apex", Point(10000, 10000), Point(10002, 10000), 0.0001f, {1, 0}, {}, Point(0.0001f, 0)},
        {"a long direction", Point(0, 0), Point(2, 0), 4, {1e20f, 0}, {"Crate"}, Point(4, 0)},
        {"a short direction", Point(0, 0), Point(2, 0), 4, {0, -1e-30f}, {}, Point(0, -4)},
        {"a short direction towards the crate", Point(0, 0), Point(2, 0), 4, {1e-30f, 0}, {"Crate"}, Point(4, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Play(Scene({Box(2, "Crate", c.Crate.x, c.Crate.y, 1, 1)}), [&] {
            ListenToTheWatcher();
            Named("Watcher").GetComponent<VantorEngine::Components::Transform>()->Position = c.Apex;
            Cone().Radius = c.Radius;
            Cone().Direction = c.Direction;
            EXPECT_EQ(SeenInAFrame(), c.Seen);
            // The rim point straight ahead, where the crate may cut it short.
            const VantorEngine::Mesh& fan = Cone().GetMesh();
            bool ahead = false;
            for (int vertex = 1; vertex < fan.GetVertexCount(); ++vertex)
            {
                const Point rim = fan.GetVertex(vertex);
                ahead |= rim.x * c.Tip.y == rim.y * c.Tip.x && rim.x * c.Tip.x + rim.y * c.Tip.y > 0.0f &&
                         rim.x * rim.x + rim.y * rim.y <= c.Tip.x * c.Tip.x + c.Tip.y * c.Tip.y;
            }
            EXPECT_TRUE(ahead) << c.Tip;
        });
    }
}

TEST_F(VisionConeTest, TheFanSpreadsFromTheOffsetInTheIndicatorColour)
{
    Play(Scene({}), [this] {
        Cone().Offset = VantorEngine::Vector(1.0f, 0.5f);
        Frame();
        const VantorEngine::Mesh& fan = Cone().GetMesh();
        ASSERT_EQ(fan.GetVertexCount(), 6);
        ASSERT_EQ(fan.GetFaceCount(), 4);
        ASSERT_EQ(fan.GetEdgeCount(), 6);
        const float r = 4.0f / std::sqrt(2.0f);
        // The rim at -45, -22.5, 0, 22.5 and 45 degrees.
        const float c = 4 * 0.9238795f;
        const float s = 4 * 0.3826834f;
        const Point expected[6] = {Point(1, 0.5f),         Point(1 + r, 0.5f - r), Point(1 + c, 0.5f - s),
                                   Point(5, 0.5f),         Point(1 + c, 0.5f + s), Point(1 + r, 0.5f + r)};
        for (int i = 0; i < 6; ++i)
        {
            EXPECT_NEAR(fan.GetVertex(i).x, expected[i].x, 1e-5f) << i;
            EXPECT_NEAR(fan.GetVertex(i).y, expected[i].y, 1e-5f) << i;
        }
        for (int face = 0; face < 4; ++face)
        {
            EXPECT_EQ(fan.GetIndexedFace(face).I1, 0);
            EXPECT_EQ(fan.GetFaceColor(face).GetR(), 1.0f);
            EXPECT_EQ(fan.GetFaceColor(face).GetA(), 0.5f);
        }
        EXPECT_EQ(fan.GetIndexedEdge(5).I1, 5);
        EXPECT_EQ(fan.GetIndexedEdge(5).I2, 0);
    });
}

// Ground under the watcher's cone, its top at y = -1 from x = 0 to 10, with
// an Occluder that blocks vision or not.
std::string Ground(bool blocksVision)
{
    std::string ground = Box(2, "Ground", 5.0f, -3.0f, 10.0f, 4.0f);
    ground.insert(ground.rfind("]}}"), R"(,
        {"Type": 67108864, "Occluder": {"BlocksVision": )" + std::string(blocksVision ? "true" : "false") +
                                          R"(, "BlocksLight": false}})");
    return ground;
}

// Whether a point, relative to the cone's entity, lies inside one of the
// fan's triangles.
bool FanCovers(const VantorEngine::Mesh& fan, const Point& p)
{
    auto side = [](const Point& a, const Point& b, const Point& c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    for (int face = 0; face < fan.GetFaceCount(); ++face)
    {
        const VantorEngine::IndexedFace& corners = fan.GetIndexedFace(face);
        const Point a = fan.GetVertex(corners.I1);
        const Point b = fan.GetVertex(corners.I2);
        const Point c = fan.GetVertex(corners.I3);
        const float ab = side(a, b, p);
        const float bc = side(b, c, p);
        const float ca = side(c, a, p);
        if ((ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0))
            return true;
    }
    return false;
}

// The drawn fan is the region the cone sees: it stops at every box in the
// sector, whatever its Occluder says, and leaves out the shadow behind a
// box, where a fox is hidden; it follows the arc up to where the ground's
// top crosses it.
TEST_F(VisionConeTest, TheFanIsTheRegionTheConeSees)
{
    const struct Probe
    {
        Point At;
        bool Seen;
    } probes[] = {
        {Point(2.0f, -0.5f), true},   {Point(2.0f, -1.2f), false}, {Point(3.6f, -1.5f), false},
        {Point(3.8f, -0.95f), true},  {Point(1.0f, 0.2f), true},   {Point(3.0f, 0.1f), false},
        {Point(3.6f, 0.3f), false},   {Point(2.2f, 1.2f), true},   {Point(3.0f, 1.5f), true},
        {Point(2.6f, 2.4f), true},    {Point(3.0f, 3.0f), false}, {Point(3.5f, 1.0f), false},
    };
    for (const bool blocksVision : {true, false})
    {
        SCOPED_TRACE(blocksVision);
        Play(Scene({Ground(blocksVision), Box(3, "Stone", 2.0f, 0.2f, 0.6f, 0.8f), Box(4, "Fox", 3.3f, 0.2f, 0.4f, 0.4f)}),
             [&] {
                 ListenToTheWatcher();
                 EXPECT_EQ(SeenInAFrame(), (Names{"Ground", "Stone"}));
                 for (const Probe& probe : probes)
                     EXPECT_EQ(FanCovers(Cone().GetMesh(), probe.At), probe.Seen) << probe.At;
             });
    }
}

TEST_F(VisionConeTest, AColourChangedByTheListenerShowsFromTheNextFrame)
{
    Play(Scene({}), [this] {
        Engine->GetEventDispatcher().Attach(
            "EntitiesSeen", VantorEngine::EventListener(nullptr, this, [this](const VantorEngine::Event*) {
                Cone().IndicatorColor = VantorEngine::Color(0, 0, 1, 1);
            }, &Named("Watcher")));
        Frame();
        EXPECT_EQ(Cone().GetMesh().GetFaceColor(0).GetB(), 0.0f);
        Frame();
        EXPECT_EQ(Cone().GetMesh().GetFaceColor(0).GetB(), 1.0f);
    });
}

namespace
{
// What the cone must report, walked the plain way: the aim points (the
// sector's far corners, then the candidates' corners strictly inside it),
// three rays at each, every ray tested against every candidate in the
// State's order.
std::vector<EntityID> PlainSight(VantorEngine::State& state, Entity& watcher, const VisionCone& cone)
{
    using VantorEngine::Vector;
    Vector axis = cone.Direction;
    axis.Normalize();
    const Point apex = watcher.GetComponent<VantorEngine::Components::Transform>()->Position + cone.Offset;
    std::vector<Entity*> candidates = state.GetEntitiesInCone(apex, cone.Radius, axis, cone.Angle);
    candidates.erase(std::remove(candidates.begin(), candidates.end(), &watcher), candidates.end());

    const Point rim[2] = {apex + Vector::Rotate(axis, -cone.Angle / 2) * cone.Radius,
                          apex + Vector::Rotate(axis, cone.Angle / 2) * cone.Radius};
    const VantorEngine::Line sides[2] = {VantorEngine::Line(apex, rim[0], apex + axis * cone.Radius),
                                         VantorEngine::Line(apex, rim[1], apex + axis * cone.Radius)};
    std::vector<Point> aims(rim, rim + 2);
    for (const Entity* candidate : candidates)
    {
        const auto* box = candidate->GetComponent<VantorEngine::Components::Collision>();
        for (const Point& p : {box->GetTopLeft(), box->GetTopRight(), box->GetBottomRight(), box->GetBottomLeft()})
            if (sides[0].SignedDistance(p) < 0 && sides[1].SignedDistance(p) < 0 &&
                Point::DistanceSquared(p, apex) < cone.Radius * cone.Radius)
                aims.push_back(p);
    }

    std::vector<EntityID> seen;
    for (const Point& aim : aims)
        for (const float turn : {-0.00001f, 0.0f, 0.00001f})
        {
            VantorEngine::Ray ray(apex, Vector::Rotate(aim - apex, turn), cone.Radius, 1);
            if (const Entity* hit = ray.GetFirstCollision(candidates, nullptr))
                if (std::find(seen.begin(), seen.end(), hit->GetID()) == seen.end())
                    seen.push_back(hit->GetID());
        }
    return seen;
}

// Boxes from tiny to large around centre, spread over a square of twice
// spread a side, some moved off their Transform, and a row of touching tiles
// whose shared corners tie; removed with the scene.
struct RandomBoxes
{
    RandomBoxes(VantorEngine::State& state, const Point& centre, float spread) : Scene(state)
    {
        using VantorEngine::RandomFloat;
        const float unit = spread / 10;
        for (int i = 0; i < 40; ++i)
            Add(Point(centre.x + RandomFloat(-spread, spread), centre.y + RandomFloat(-spread, spread)),
                RandomFloat(0.01f, 3) * unit, RandomFloat(0.01f, 3) * unit, i % 4 == 0 ? RandomFloat(-1, 1) * unit : 0);
        for (int tile = 0; tile < 10; ++tile)
            Add(Point(centre.x + (static_cast<float>((tile * 3) % 10) - 5) * unit, centre.y - 4 * unit), unit, unit, 0);
    }

    ~RandomBoxes()
    {
        for (Entity* box : Added)
            Scene.DeleteEntity(box);
    }

    void Add(const Point& at, float width, float height, float offsetX)
    {
        Entity& box = *Scene.AddEntity("box");
        box.AddComponent(std::make_unique<VantorEngine::Components::Transform>(box, at));
        box.AddComponent(
            std::make_unique<VantorEngine::Components::Collision>(box, width, height, true, offsetX, 0.0f));
        Added.push_back(&box);
    }

    // A corner of a random box, as the boxes' own sums give it.
    Point AnyCorner() const
    {
        const auto* box = Added[VantorEngine::RandomInt(0, static_cast<int>(Added.size()))]
                              ->GetComponent<VantorEngine::Components::Collision>();
        const Point corners[4] = {box->GetTopLeft(), box->GetTopRight(), box->GetBottomRight(),
                                  box->GetBottomLeft()};
        return corners[VantorEngine::RandomInt(0, 4)];
    }

    VantorEngine::State& Scene;
    std::vector<Entity*> Added;
};
}

// The cone finds its first boxes by a search that visits the nearest boxes
// first; what it reports, and in which order, must be what the plain walk
// finds: random cones of every opening, some with the apex inside a box,
// some with the apex on a box's corner, near the origin and far from it,
// short and long.
TEST_F(VisionConeTest, ReportsWhatThePlainWalkOverEveryCandidateSees)
{
    struct Case
    {
        const char* Name;
        Point Centre;
        // Boxes and apexes lie within this of the centre; reaches and box
        // sizes grow with it.
        float Spread;
    };
    const Case cases[] = {
        {"near the origin", Point(0, 0), 10},
        {"far from the origin", Point(20000, -35000), 10},
        {"long reaches", Point(0, 0), 400},
        {"long reaches far away", Point(-60000, 25000), 400},
        // Where floats lie a sixteenth apart, the smallest boxes are
        // narrower than one step.
        {"a million units out", Point(1000000, -1000000), 10},
    };
    Play(Scene({}), [&] {
        ListenToTheWatcher();
        VantorEngine::ResetRandom();
        using VantorEngine::RandomFloat;
        for (const Case& c : cases)
        {
            int seen = 0;
            for (int scene = 0; scene < 6; ++scene)
            {
                const RandomBoxes boxes(Current(), c.Centre, c.Spread);
                for (int look = 0; look < 75; ++look)
                {
                    const bool onACorner = look % 5 == 0;
                    const float near = 0.8f * c.Spread;
                    Named("Watcher").GetComponent<VantorEngine::Components::Transform>()->Position =
                        onACorner ? boxes.AnyCorner()
                                  : Point(c.Centre.x + RandomFloat(-near, near), c.Centre.y + RandomFloat(-near, near));
                    Cone().Offset = onACorner ? VantorEngine::Vector()
                                              : VantorEngine::Vector(RandomFloat(-0.05f, 0.05f) * c.Spread,
                                                                     RandomFloat(-0.05f, 0.05f) * c.Spread);
                    Cone().Direction = VantorEngine::Vector::Rotate(VantorEngine::Vector(RandomFloat(0.5f, 2), 0),
                                                                    RandomFloat(-3.2f, 3.2f));
                    Cone().Angle = RandomFloat(0.1f, 6.2f);
                    Cone().Radius = RandomFloat(0.1f, 1.4f) * c.Spread;
                    const std::vector<EntityID> report = ReportOfAFrame();
                    EXPECT_EQ(report, PlainSight(Current(), Named("Watcher"), Cone()))
                        << c.Name << " " << scene << " " << look;
                    seen += static_cast<int>(report.size());
                }
            }
            EXPECT_GT(seen, 1000) << c.Name << ": the cones must see plenty";
        }
    });
}

TEST(VisionConeStorage, StoresEveryFieldAndReadsItBack)
{
    Testing::CapturedOutput output;
    Entity owner("", true);
    VisionCone cone(owner, true, false, true, VantorEngine::Vector(0.5f, 1), 6, VantorEngine::Vector(-1, 0), 1,
                    VantorEngine::Color(0, 1, 0, 0.5f));
    VantorEngine::Serializer stored;
    cone.Serialize(stored);
    EXPECT_EQ(Testing::JsonText(stored), R"({
	"Type" : 32768,
	"VisionCone" : 
	{
		"Active" : true,
		"Angle" : 1.0,
		"Direction" : 
		{
			"X" : -1.0,
			"Y" : 0.0
		},
		"DrawOutlines" : true,
		"IndicatorColor" : 
		{
			"Color" : 
			{
				"A" : 0.5,
				"B" : 0.0,
				"G" : 1.0,
				"R" : 0.0
			}
		},
		"Offset" : 
		{
			"X" : 0.5,
			"Y" : 1.0
		},
		"Radius" : 6.0,
		"Type" : 32768,
		"Visible" : false
	}
})");

    VisionCone read(owner, false, true, false, VantorEngine::Vector(), 0, VantorEngine::Vector(), 0,
                    VantorEngine::Color());
    read.Deserialize(stored);
    EXPECT_TRUE(read.Active);
    EXPECT_FALSE(read.Visible);
    EXPECT_EQ(read.Offset.x, 0.5f);
    EXPECT_EQ(read.Direction.x, -1.0f);
    EXPECT_EQ(read.Radius, 6.0f);
    EXPECT_EQ(read.IndicatorColor.GetG(), 1.0f);
}
