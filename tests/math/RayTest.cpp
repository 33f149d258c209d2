/*
 * Checks rays against entities' boxes in two ways: walking a list of entities, and searching boxes
 * prepared as RayTargets and sorted into RayTargetSectors for one start. The first tests pin the
 * list walk to distances, sides and normals worked out by hand; later ones hold the prepared
 * searches to the walk's answers on random scenes. IsColliding and GetFirstCollision shorten the
 * ray's Scale to the hit, so it needs ResetScale before another search, while CheckCollisions and
 * the Find methods leave it at full length. The last test feeds in NaN and infinity.
 */
#include "engine/math/Ray.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Collision.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/math/Random.h"
#include "engine/math/RayTarget.h"
#include "engine/math/RayTargetSectors.h"
#include "tests/support/NotFinite.h"

using VantorEngine::Entity;
using VantorEngine::Point;
using VantorEngine::Ray;
using VantorEngine::Vector;
using VantorEngine::Components::Collision;
using VantorEngine::Components::Transform;

namespace
{
// The largest 32-bit value, passed as the number of hits a ray may report when the test wants them
// all.
constexpr unsigned NoLimit = 0xFFFFFFFFu;

// A 2 by 2 box centred on position plus offsetX.
std::unique_ptr<Entity> MakeBox(const std::string& name, Point position, float offsetX = 0.0f)
{
    // On the heap, so the entity's address stays the same when its owner is moved into a list.
    auto entity = std::make_unique<Entity>(name, true);
    entity->AddComponent(std::make_unique<Transform>(*entity, position));
    entity->AddComponent(std::make_unique<Collision>(*entity, 2.0f, 2.0f, true, offsetX, 0.0f));
    return entity;
}
}

TEST(RayTest, HitsTheNearestEdgeAndShrinksToIt)
{
    struct Case
    {
        const char* Name;
        Point Start;
        Vector Direction;
        float Length;
        float OffsetX;
        bool Hit;
        float Scale;
        int Side;
        Vector Normal;
    };
    // A box of 2 has its left edge at -1, so a ray from -5 meets it after 4; offset by 3 the edge
    // is at 2 and the distance 7. "From below" has a direction of length 2 and still measures 4,
    // so distances do not depend on the direction's length. Touching an edge with the very end of
    // the ray is no hit, while a start inside is a hit at 0.
    const Case cases[] = {
        {"from the left", Point(-5, 0), Vector(1, 0), 10, 0, true, 4, 0, Vector(-1, 0)},
        {"from the right", Point(5, 0), Vector(-1, 0), 10, 0, true, 4, 1, Vector(1, 0)},
        {"from above", Point(0, 5), Vector(0, -1), 10, 0, true, 4, 2, Vector(0, 1)},
        {"from below", Point(0, -5), Vector(0, 2), 10, 0, true, 4, 3, Vector(0, -1)},
        {"ending on the edge", Point(-5, 0), Vector(1, 0), 4, 0, false, 4, 0, Vector()},
        {"passing by", Point(-5, 3), Vector(1, 0), 10, 0, false, 10, 0, Vector()},
        {"starting inside", Point(0, 0), Vector(1, 0), 10, 0, true, 0, 0, Vector()},
        {"offset box", Point(-5, 0), Vector(1, 0), 10, 3, true, 7, 0, Vector(-1, 0)},
    };
    for (const Case& c : cases)
    {
        const auto box = MakeBox("box", Point(0, 0), c.OffsetX);
        // A fresh ray for each case, since a hit leaves it shortened.
        Ray ray(c.Start, c.Direction, c.Length, NoLimit);
        EXPECT_EQ(ray.IsColliding(box.get()), c.Hit) << c.Name;
        EXPECT_FLOAT_EQ(ray.Scale, c.Scale) << c.Name;
        // A ray that starts inside is stopped at 0 without crossing an edge from outside, so its
        // side and normal are not compared.
        if (c.Hit && c.Scale > 0)
        {
            EXPECT_EQ(ray.GetLastSide(), c.Side) << c.Name;
            EXPECT_FLOAT_EQ(ray.GetLastNormal().x, c.Normal.x) << c.Name;
            EXPECT_FLOAT_EQ(ray.GetLastNormal().y, c.Normal.y) << c.Name;
            // The last scale is a fraction of the ray's length: 4 of 10 gives 0.4, unlike Scale,
            // which holds the distance itself.
            EXPECT_FLOAT_EQ(ray.GetLastScale(), c.Scale / c.Length) << c.Name;
        }
    }
}

TEST(RayTest, ABoxWithoutWidthOrHeightBlocksFromBothSides)
{
    struct Case
    {
        const char* Name;
        float Width;
        float Height;
        Point Start;
        Vector Direction;
        int Side;
        Vector Normal;
    };
    // Two opposite edges fall on the same line here, so distance alone cannot tell them apart. The
    // side reported must be the one facing the ray's start, with its normal pointing back towards
    // it.
    const Case cases[] = {
        {"flat, from above", 4, 0, Point(0, 5), Vector(0, -1), 2, Vector(0, 1)},
        {"flat, from below", 4, 0, Point(0, -5), Vector(0, 1), 3, Vector(0, -1)},
        {"thin, from the left", 0, 4, Point(-5, 0), Vector(1, 0), 0, Vector(-1, 0)},
        {"thin, from the right", 0, 4, Point(5, 0), Vector(-1, 0), 1, Vector(1, 0)},
    };
    for (const Case& c : cases)
    {
        Entity box("box", true);
        box.AddComponent(std::make_unique<Transform>(box, Point(0, 0)));
        box.AddComponent(std::make_unique<Collision>(box, c.Width, c.Height, true, 0.0f, 0.0f));
        Ray ray(c.Start, c.Direction, 10.0f, NoLimit);
        ASSERT_TRUE(ray.IsColliding(&box)) << c.Name;
        EXPECT_FLOAT_EQ(ray.Scale, 5.0f) << c.Name;
        EXPECT_EQ(ray.GetLastSide(), c.Side) << c.Name;
        EXPECT_FLOAT_EQ(ray.GetLastNormal().x, c.Normal.x) << c.Name;
        EXPECT_FLOAT_EQ(ray.GetLastNormal().y, c.Normal.y) << c.Name;
    }
}

TEST(RayTest, AnEntityWithoutABoxIsNeverHit)
{
    Entity bare("bare", true);
    // A Transform alone gives the entity a place but no extent to meet.
    bare.AddComponent(std::make_unique<Transform>(bare, Point(0, 0)));
    Ray ray(Point(-5, 0), Vector(1, 0), 10, NoLimit);
    EXPECT_FALSE(ray.IsColliding(&bare));
    EXPECT_FLOAT_EQ(ray.Scale, 10);
}

TEST(RayTest, TheNearerOfTwoBoxesWinsWhateverTheirOrder)
{
    const auto nearBox = MakeBox("near", Point(0, 0));
    const auto farBox = MakeBox("far", Point(6, 0));
    // Both orders are tried, because a search that stopped at the first box it met would pass with
    // one of them.
    for (const auto& list : {std::vector<Entity*>{nearBox.get(), farBox.get()},
                             std::vector<Entity*>{farBox.get(), nearBox.get()}})
    {
        Ray ray(Point(-5, 0), Vector(1, 0), 20, NoLimit);
        EXPECT_EQ(ray.GetFirstCollision(list, nullptr), nearBox.get());
        // The ray now ends at the hit: -5 + 4 = -1.
        EXPECT_FLOAT_EQ(ray.GetEnd().x, -1);
        // Without this the ray would still be 4 long and could not reach the far box, whose left
        // edge lies 10 away.
        ray.ResetScale();
        EXPECT_EQ(ray.GetFirstCollision(list, nearBox.get()), farBox.get()) << "the ignored one is never met";

        ray.ResetScale();
        // Hits come back nearest first whatever the list's order. The far box spans x from 5 to 7,
        // so its hit lies at 5.
        const std::vector<VantorEngine::RayHit> hits = ray.CheckCollisions(list, nullptr);
        ASSERT_EQ(hits.size(), 2u);
        EXPECT_EQ(hits[0].Entity, nearBox.get());
        EXPECT_FLOAT_EQ(hits[0].Distance, 4);
        EXPECT_EQ(hits[1].Entity, farBox.get());
        EXPECT_FLOAT_EQ(hits[1].Point.x, 5);
        EXPECT_FLOAT_EQ(ray.Scale, 20) << "left at full length";

        // With a limit of 1 the hit kept must be the nearest, even when the far box is listed
        // first.
        Ray single(Point(-5, 0), Vector(1, 0), 20, 1);
        const std::vector<VantorEngine::RayHit> nearest = single.CheckCollisions(list, nullptr);
        ASSERT_EQ(nearest.size(), 1u);
        EXPECT_EQ(nearest[0].Entity, nearBox.get());
    }
}

TEST(RayTest, ABoxHoldingTheStartIsFirstButNotAmongTheHits)
{
    const auto holder = MakeBox("holder", Point(0, 0));
    const auto beyond = MakeBox("beyond", Point(6, 0));
    const std::vector<Entity*> list{beyond.get(), holder.get()};
    // The start is the centre of the holder. GetFirstCollision reports that box, while
    // CheckCollisions passes over it and gives the box beyond.
    Ray ray(Point(0, 0), Vector(1, 0), 20, NoLimit);
    EXPECT_EQ(ray.GetFirstCollision(list, nullptr), holder.get());
    // The holder stopped the ray at length 0, so it has to be restored before it can reach the
    // other box.
    ray.ResetScale();
    const std::vector<VantorEngine::RayHit> hits = ray.CheckCollisions(list, nullptr);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Entity, beyond.get());
}

// The prepared search must agree with the hit list on every ray: boxes of
// all sizes scattered around a start, some holding it, some touching others,
// and rays through their corners as a light casts them.
namespace
{
// Boxes of all sizes scattered around the origin, some touching others.
struct ScatteredBoxes
{
    explicit ScatteredBoxes(int count)
    {
        using VantorEngine::RandomFloat;
        // The draws carry on from wherever the random sequence stands, so scenes built one after
        // another differ. The tests therefore compare two searches on the same scene and expect no
        // fixed positions.
        for (int i = 0; i < count; ++i)
        {
            auto box = std::make_unique<Entity>("box", true);
            const Point centre(std::round(RandomFloat(-20, 20)), RandomFloat(-20, 20));
            box->AddComponent(std::make_unique<Transform>(*box, centre));
            box->AddComponent(std::make_unique<Collision>(*box, RandomFloat(0.1f, 8), 2.0f, true, 0.0f, 0.0f));
            // The plain pointer is taken before the owner is moved away on the next line; it stays
            // valid because the entity itself does not move.
            List.push_back(box.get());
            Owned.push_back(std::move(box));
        }
    }

    // The boxes prepared for rays from start, in the list's order, as a cone
    // prepares its candidates.
    std::vector<VantorEngine::RayTarget> ListedTargetsFrom(const Point& start) const
    {
        // RayTarget::Of can come back empty, as the last test allows for. It is dereferenced
        // unchecked here, so the boxes in List must have a Transform and a Collision with finite
        // measures.
        std::vector<VantorEngine::RayTarget> targets;
        for (Entity* box : List)
            targets.push_back(*VantorEngine::RayTarget::Of(*box, start));
        return targets;
    }

    // The same, nearest first, as a light prepares its occluders.
    std::vector<VantorEngine::RayTarget> TargetsFrom(const Point& start) const
    {
        std::vector<VantorEngine::RayTarget> targets = ListedTargetsFrom(start);
        // A stable sort keeps boxes at equal distance in the list's order, so ties are settled the
        // same way each time.
        std::stable_sort(targets.begin(), targets.end(),
                         [](const auto& a, const auto& b) { return a.NearestDistance < b.NearestDistance; });
        return targets;
    }

    // Keeps the entities alive for the pointers in List. A test may also fill List with boxes
    // owned elsewhere, and then Owned stays empty.
    std::vector<std::unique_ptr<Entity>> Owned;
    std::vector<Entity*> List;
};
}

TEST(RayTest, TheNearestHitAmongTargetsIsTheFirstOfTheHitList)
{
    const ScatteredBoxes boxes(60);
    const std::vector<Entity*>& list = boxes.List;
    int raysThatHit = 0;
    for (const Point start : {Point(0, 0), Point(3.5f, -2), Point(-12, 7)})
    {
        const std::vector<VantorEngine::RayTarget> targets = boxes.TargetsFrom(start);
        for (const auto& target : targets)
            for (const auto& edge : target.Edges)
            {
                // Aimed at a corner but shifted by 0.0001 in x, so the ray passes just beside it,
                // where a small difference between the two searches would decide between hit and
                // miss.
                Ray listed(start, edge.From - start + Vector(0.0001f, 0), 9999, NoLimit);
                // Copied before the first search so that both begin with the same ray.
                Ray searched = listed;
                const std::vector<VantorEngine::RayHit> hits = listed.CheckCollisions(list, nullptr);
                VantorEngine::RayHit nearest{};
                ASSERT_EQ(searched.FindNearestHit(targets, nearest), !hits.empty());
                EXPECT_FLOAT_EQ(searched.Scale, 9999) << "left at full length";
                if (hits.empty())
                    continue;
                ++raysThatHit;
                // Exact equality, not a tolerance: the prepared edges must lead to the very same
                // numbers as the list walk.
                EXPECT_EQ(nearest.Distance, hits.front().Distance);
                EXPECT_EQ(nearest.Point.x, hits.front().Point.x);
                EXPECT_EQ(nearest.Point.y, hits.front().Point.y);
            }
    }
    // If most rays met nothing, the comparisons above would agree without proving much.
    EXPECT_GT(raysThatHit, 300) << "the scene must put boxes in the rays' way";
}

// Sorting the targets into sectors of direction must change no hit: rays a
// hair either side of every corner, as a light casts them, and rays all
// around, from starts among and inside the boxes of random scenes.
TEST(RayTest, TheTargetsOfARaysSectorGiveTheSameNearestHit)
{
    int raysThatHit = 0;
    for (int scene = 0; scene < 4; ++scene)
    {
        const ScatteredBoxes boxes(80);
        for (const Point start : {Point(0, 0), Point(3.5f, -2), Point(-12, 7), Point(19, 19)})
        {
            const std::vector<VantorEngine::RayTarget> targets = boxes.TargetsFrom(start);
            VantorEngine::RayTargetSectors sectors;
            // Sectors are sorted by direction as seen from one start, so they are rebuilt for each
            // start along with the targets.
            sectors.Build(targets, start);
            std::vector<Vector> directions;
            // The factor is pi / 180, turning whole degrees into the radians that Rotate takes.
            for (int degree = 0; degree < 360; ++degree)
                directions.push_back(Vector::Rotate(Vector(1, 0), static_cast<float>(degree) * 0.017453292f));
            for (const auto& target : targets)
                for (const auto& edge : target.Edges)
                {
                    const Vector toCorner = edge.From - start;
                    // At right angles to the corner's direction and a thousandth as long, which
                    // turns the ray by about 0.001 radians. For a corner at (10, 0) the side is
                    // (0, 0.01).
                    const Vector side = Vector(-toCorner.y, toCorner.x) * 0.001f;
                    directions.insert(directions.end(), {toCorner, toCorner + side, toCorner - side});
                }
            for (const Vector& direction : directions)
            {
                // A start that lies on a corner gives a direction of zero length, which points
                // nowhere.
                if (direction.x == 0.0f && direction.y == 0.0f)
                    continue;
                Ray plain(start, direction, 9999, NoLimit);
                Ray sectored = plain;
                VantorEngine::RayHit all{};
                VantorEngine::RayHit some{};
                const bool found = plain.FindNearestHit(targets, all);
                // The plain search looks through all targets and serves as the reference for the
                // one narrowed by sector.
                ASSERT_EQ(sectored.FindNearestHit(targets, sectors, some), found) << start << " " << direction;
                if (!found)
                    continue;
                ++raysThatHit;
                EXPECT_EQ(some.Distance, all.Distance);
                // Where two boxes are met at the same distance, both searches must also settle on
                // the same one.
                EXPECT_EQ(some.Entity, all.Entity);
                EXPECT_EQ(some.Point.x, all.Point.x);
                EXPECT_EQ(some.Point.y, all.Point.y);
            }
        }
    }
    EXPECT_GT(raysThatHit, 5000) << "the scenes must put boxes in the rays' way";
}

// A cone's rays ask for the first box as the plain walk over its candidates
// finds it, start inside a box and ties included, from prepared boxes.
namespace
{
// Targets and the sectors built from them for the same start, held together because a search takes
// both. The targets stay in the list's order, not sorted by distance, since that order decides
// ties.
struct PreparedBoxes
{
    PreparedBoxes(const ScatteredBoxes& boxes, const Point& start) : Targets(boxes.ListedTargetsFrom(start))
    {
        Sectors.Build(Targets, start);
    }

    std::vector<VantorEngine::RayTarget> Targets;
    VantorEngine::RayTargetSectors Sectors;
};
}

TEST(RayTest, OfBoxesMetEquallyNearTheFirstListedIsTheFirstCollision)
{
    // Two tiles side by side, met where they touch; then two boxes that both
    // hold the start.
    const auto left = MakeBox("left", Point(0, 0));
    // The left tile ends at x = 1 and the right one begins there, so a ray down from (1, 5) meets
    // both after 4.
    const auto right = MakeBox("right", Point(2, 0));
    const auto holder = MakeBox("holder", Point(6, 0));
    // The same size as the holder but shifted: it spans x from 5.5 to 7.5 and the holder 5 to 7,
    // so a start at x = 6 lies in both.
    const auto wider = MakeBox("wider", Point(6.5f, 0));
    struct Case
    {
        const char* Name;
        Point Start;
        Vector Direction;
        std::vector<Entity*> Listed;
    };
    const Case cases[] = {
        {"tiles, left first", Point(1, 5), Vector(0, -1), {left.get(), right.get()}},
        {"tiles, right first", Point(1, 5), Vector(0, -1), {right.get(), left.get()}},
        {"holders, one way", Point(6, 0), Vector(1, 1), {holder.get(), wider.get()}},
        {"holders, the other", Point(6, 0), Vector(1, 1), {wider.get(), holder.get()}},
    };
    for (const Case& c : cases)
    {
        // Built with no boxes of its own; the list is then set to the entities owned by this test.
        ScatteredBoxes boxes(0);
        boxes.List = c.Listed;
        const PreparedBoxes prepared(boxes, c.Start);
        Ray plain(c.Start, c.Direction, 10, 1);
        // Copied before GetFirstCollision shortens the plain ray, or the second search would start
        // from a ray already cut to the hit.
        Ray searched = plain;
        EXPECT_EQ(plain.GetFirstCollision(c.Listed, nullptr), c.Listed.front()) << c.Name;
        EXPECT_EQ(searched.FindFirstCollision(prepared.Targets, prepared.Sectors), c.Listed.front())
            << c.Name;
        EXPECT_FLOAT_EQ(searched.Scale, 10) << "left at full length";
    }
}

// Rays as a cone casts them, short and a hair either side of every corner,
// from starts among, beside and inside the boxes of random scenes, with rows
// of touching tiles whose shared corners tie.
TEST(RayTest, TheFirstCollisionAmongPreparedBoxesIsTheOneTheListGives)
{
    int raysThatHit = 0;
    int raysFromInside = 0;
    for (int scene = 0; scene < 4; ++scene)
    {
        ScatteredBoxes boxes(50);
        for (int tile = 0; tile < 12; ++tile)
        {
            // 7 and 12 share no factor, so tile * 7 % 12 gives each place from 0 to 11 once, in
            // the order 0, 7, 2, 9 and so on. Times 2 minus 11 puts the centres from -11 to 11,
            // two apart, so the tiles touch while neighbours in the row are not neighbours in the
            // list.
            boxes.Owned.push_back(MakeBox("tile", Point(static_cast<float>((tile * 7) % 12) * 2 - 11, -6)));
            boxes.List.push_back(boxes.Owned.back().get());
        }
        // The boxes are 2 high, so this start lies 0.0005 above the top edge of the fourth box:
        // just outside, where rounding matters most. The last start below is the centre of the
        // first box and so lies inside it.
        const Point beside = boxes.List[3]->GetComponent<Transform>()->Position + Vector(0, 1.0005f);
        for (const Point start : {Point(0, 0), Point(3.5f, -2), Point(-12, 7), beside,
                                  boxes.List[0]->GetComponent<Transform>()->Position})
        {
            const PreparedBoxes prepared(boxes, start);
            for (const auto& target : prepared.Targets)
                for (const auto& edge : target.Edges)
                    for (const float turn : {-0.00001f, 0.0f, 0.00001f})
                    {
                        // A turn of 0.00001 radians moves the ray about 0.0001 sideways at a
                        // distance of 10, and a turn of 0 aims straight at the corner, where
                        // touching tiles tie.
                        const Vector towards = Vector::Rotate(edge.From - start, turn);
                        if (towards.x == 0.0f && towards.y == 0.0f)
                            continue;
                        // At 12 long the ray falls short of some corners, so misses are compared
                        // as well; both searches then have to return null.
                        Ray plain(start, towards, 12, 1);
                        Ray searched = plain;
                        Entity* listed = plain.GetFirstCollision(boxes.List, nullptr);
                        ASSERT_EQ(searched.FindFirstCollision(prepared.Targets, prepared.Sectors), listed)
                            << start << " " << towards;
                        raysThatHit += listed ? 1 : 0;
                        // After GetFirstCollision a Scale of 0 marks a start inside the box that
                        // was found.
                        raysFromInside += listed && plain.Scale == 0.0f ? 1 : 0;
                    }
        }
    }
    EXPECT_GT(raysThatHit, 3000) << "the scenes must put boxes in the rays' way";
    EXPECT_GT(raysFromInside, 500) << "some starts must lie inside a box";
}

TEST(RayTest, ScaledVectorFallsBackWhenLengthsAreNegative)
{
    struct Case
    {
        float Length;
        float Scale;
        float Expected;
    };
    // A Scale of 3 is used as it is, a negative one gives way to the length of 10, and when both
    // are negative the vector gets a length of 99999.
    for (const Case& c : {Case{10, 3, 3}, Case{10, -1, 10}, Case{-2, -1, 99999}})
    {
        Ray ray(Point(0, 0), Vector(0, 1), c.Length, NoLimit);
        ray.Scale = c.Scale;
        EXPECT_FLOAT_EQ(ray.GetScaledVector().y, c.Expected) << c.Length << " " << c.Scale;
    }
}

// Rays and boxes lost out of all measure (a body flung to infinity, a NaN
// from a broken sum) meet nothing, whichever way the hit is searched for,
// and the search never reaches outside its tables.
TEST(RayTest, NothingThatIsNotFiniteIsMet)
{
    using Testing::Infinity;
    using Testing::NaN;
    struct Case
    {
        const char* Name;
        Point Start;
        Vector Direction;
        float Length;
        Point BoxAt;
        float BoxWidth;
        bool Met;
    };
    // The finite case comes first as a control: it shows that this setup does produce a hit, so
    // the misses below are due to the one value changed in each.
    const Case cases[] = {
        {"all finite", Point(0, 0), Vector(1, 0), 10, Point(5, 0), 2, true},
        {"a start at NaN", Point(NaN, 0), Vector(1, 0), 10, Point(5, 0), 2, false},
        {"a start at infinity", Point(-Infinity, 0), Vector(1, 0), 10, Point(5, 0), 2, false},
        {"a direction of NaN", Point(0, 0), Vector(NaN, 0), 10, Point(5, 0), 2, false},
        {"a direction of infinity", Point(0, 0), Vector(Infinity, 0), 10, Point(5, 0), 2, false},
        {"no direction", Point(0, 0), Vector(0, 0), 10, Point(5, 0), 2, false},
        {"an endless ray", Point(0, 0), Vector(1, 0), Infinity, Point(5, 0), 2, false},
        {"a box at NaN", Point(0, 0), Vector(1, 0), 10, Point(NaN, 0), 2, false},
        {"a box at infinity", Point(0, 0), Vector(1, 0), 10, Point(Infinity, 0), 2, false},
        {"a box of endless width", Point(0, 0), Vector(1, 0), 10, Point(5, 0), Infinity, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Entity box("box", true);
        box.AddComponent(std::make_unique<Transform>(box, c.BoxAt));
        box.AddComponent(std::make_unique<Collision>(box, c.BoxWidth, 2.0f, true, 0.0f, 0.0f));
        const std::vector<Entity*> list{&box};
        Ray ray(c.Start, c.Direction, c.Length, NoLimit);
        EXPECT_EQ(ray.GetFirstCollision(list, nullptr) != nullptr, c.Met);
        // The finite case has just been shortened to its hit. None of the searches after this one
        // shortens the ray, so one reset is enough.
        ray.ResetScale();
        EXPECT_EQ(ray.CheckCollisions(list, nullptr).size(), c.Met ? 1u : 0u);

        std::vector<VantorEngine::RayTarget> targets;
        // A box that yields no target leaves the list empty, and the sectors and both searches
        // must cope with that too.
        if (const auto target = VantorEngine::RayTarget::Of(box, c.Start))
            targets.push_back(*target);
        VantorEngine::RayTargetSectors sectors;
        // The start may itself be NaN or infinite here, so sorting by direction has to survive a
        // start from which no direction can be worked out.
        sectors.Build(targets, c.Start);
        VantorEngine::RayHit nearest{};
        EXPECT_EQ(ray.FindNearestHit(targets, sectors, nearest), c.Met);
        EXPECT_EQ(ray.FindFirstCollision(targets, sectors) != nullptr, c.Met);
    }
    // Sectors never built hold nothing.
    const VantorEngine::RayTargetSectors unbuilt;
    // Equal begin and end mean an empty range, so asking for a direction before Build gives
    // nothing to search.
    EXPECT_EQ(unbuilt.Along(Vector(1, 0)).begin(), unbuilt.Along(Vector(1, 0)).end());
}
