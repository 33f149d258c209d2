/*
 * Builds small levels in a State and checks how they load, save, answer position queries and let
 * entities go. Levels come from JSON text or direct calls, and many checks compare entity names in
 * the order the State lists them. Deletion works at once or by marking, which waits for a separate
 * call. The State owns its entities, so after a deletion or restore an old pointer is only an
 * address to compare. Component updates may delete or add entities during a pass, and the later
 * tests fix which entities that pass still visits.
 */
#include "engine/core/State.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Collision.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/EntityNotFoundException.h"
#include "engine/core/LevelComponent.h"
#include "engine/core/Serializer.h"
#include "engine/levelcomponents/Physics.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/EmptyState.h"
#include "tests/support/FailingAllocations.h"
#include "tests/support/JsonText.h"
#include "tests/support/TemporaryFolder.h"

using VantorEngine::Entity;
using VantorEngine::Point;
using VantorEngine::Serializer;
using VantorEngine::Vector;
namespace Types = VantorEngine::ComponentTypes;

namespace
{
// The document it returns has the same outer form as a level file and can go straight back into
// Deserialize.
Serializer Saved(VantorEngine::State& state)
{
    Serializer document;
    state.Serialize(document);
    return document;
}

// Keeps the order of the list, so comparing the names also checks the order of the entities.
std::vector<std::string> Names(const std::vector<Entity*>& entities)
{
    std::vector<std::string> names;
    for (const Entity* entity : entities)
        names.push_back(entity->GetName());
    return names;
}

// The round trip compares this whole text with a fresh save, so it must hold each member a save
// writes, including the type number both beside and inside a component. An entity without
// components is saved with null. A field added to one of these components has to be added here
// too.
const char* const LevelDocument = R"({"State": {
    "Name": "Moor",
    "Entities": [
        {"Entity": {"ID": 4242, "Name": "Player", "Components": [
            {"Type": 1, "Transform": {"Position": {"X": 1.5, "Y": -2.0}, "ScaleX": 2.0, "ScaleY": 1.0,
                                      "Rotation": 0.5, "ZOrder": 3, "UILayer": false, "Type": 1}},
            {"Type": 4, "Physics": {"Mass": 2.0, "Velocity": {"X": 1.0, "Y": 0.0},
                                    "Acceleration": {"X": 0.0, "Y": 0.0}, "Force": {"X": 0.25, "Y": 0.0},
                                    "UnaffectedByTimeScaling": true, "UnaffectedByGravity": false, "Type": 4}},
            {"Type": 8, "Collision": {"Width": 1.0, "Height": 2.0, "OffsetX": 0.5, "OffsetY": 0.0,
                                      "ResolveCollisions": true, "Type": 8}}]}},
        {"Entity": {"ID": 77, "Name": "Marker", "Components": null}}],
    "LevelComponents": [
        {"Type": 4, "Physics": {"Gravity": {"X": 0.0, "Y": -10.0}, "Type": 4}},
        {"Type": 8, "Collision": {"Type": 8}}]}})";

// Entities with a box of the given size centred at (x, y), their collision
// offsets set far away: the queries must not apply them.
struct Box
{
    std::string Name;
    float X;
    float Y;
    // A negative size stands for a mirrored box and covers the same area as the positive one:
    // width -2 around x = -3 spans -4 to -2.
    float Width;
    float Height;
};

// Entities are added in the order given, which is also the order the queries return them in. With
// its offset of 100 applied, a box at x = 3 would sit at 103, out of reach of the radius and box
// queries.
void AddBoxes(VantorEngine::State& state, const std::vector<Box>& boxes)
{
    for (const Box& box : boxes)
    {
        Entity* entity = state.AddEntity(box.Name);
        entity->AddComponent(std::make_unique<VantorEngine::Components::Transform>(*entity, box.X, box.Y));
        entity->AddComponent(
            std::make_unique<VantorEngine::Components::Collision>(*entity, box.Width, box.Height, true, 100.0f, 100.0f));
    }
}
}

TEST(StateDocumentTest, LevelDocumentRoundTripsToAnEqualTree)
{
    Testing::EmptyState state;
    Serializer document = Testing::ParseJson(LevelDocument);
    state.Deserialize(document);

    EXPECT_EQ(state.GetName(), "Moor");
    // The next line indexes the list, so a wrong count has to end the test here.
    ASSERT_EQ(state.GetEntities().size(), 2u);
    // The number comes from the document and is not newly assigned on loading.
    EXPECT_EQ(state.GetEntities()[0]->GetID(), 4242u);
    // Both sides are turned from trees into text the same way, so the layout of the literal above
    // plays no part.
    EXPECT_EQ(Testing::JsonText(Saved(state)), Testing::JsonText(Testing::ParseJson(LevelDocument)));
}

TEST(StateDocumentTest, EntityMadeNotToBeSavedIsLeftOut)
{
    Testing::EmptyState state;
    state.AddEntity("Kept");
    state.AddEntity("Menu item", false);

    // Loading the saved document into a second State shows what a player of the level would get,
    // whatever form the save has.
    Serializer document = Saved(state);
    Testing::EmptyState reloaded;
    reloaded.Deserialize(document);

    EXPECT_EQ(Names(reloaded.GetEntities()), std::vector<std::string>{"Kept"});
}

TEST(StateDocumentTest, LevelComponentsWithoutAClassPrintTheirTypeAndAddNothing)
{
    struct Case
    {
        std::string Type;
        std::string Line;
    };
    // 34359738368 is 2 to the power 35, so printing it whole shows that types are read with more
    // than 32 bits. A type given as text counts as 0 and does not throw.
    const std::vector<Case> cases = {
        {"0", "Deserializing 0"},
        {"2", "Deserializing 2"},
        {"34359738368", "Deserializing 34359738368"},
        {"\"four\"", "Deserializing 0"},
    };
    for (const Case& c : cases)
    {
        Testing::EmptyState state;
        Testing::CapturedOutput output;
        Serializer document = Testing::ParseJson(R"({"State": {"LevelComponents": [{"Type": )" + c.Type + "}]}}");
        state.Deserialize(document);

        EXPECT_EQ(output.Lines(), std::vector<std::string>{c.Line}) << c.Type;
        EXPECT_TRUE(state.GetLevelComponents().empty()) << c.Type;
    }
}

TEST(StateDocumentTest, ALevelComponentWithAValueOfTheWrongKindIsSkippedAlone)
{
    Testing::EmptyState state;
    Testing::CapturedOutput output;
    // Gravity should be an object with X and Y, so the 7 makes the physics component unreadable.
    // The entity listed before it and the collision component after it must still load.
    Serializer document = Testing::ParseJson(R"({"State": {"Name": "Moor",
        "Entities": [{"Entity": {"ID": 5, "Name": "Player", "Components": null}}],
        "LevelComponents": [{"Type": 4, "Physics": {"Gravity": 7}}, {"Type": 8, "Collision": {}}]}})");
    state.Deserialize(document);

    EXPECT_EQ(Names(state.GetEntities()), std::vector<std::string>{"Player"});
    // The next line reads the first element, which exists only if exactly the one good component
    // was kept.
    ASSERT_EQ(state.GetLevelComponents().size(), 1u);
    EXPECT_EQ(state.GetLevelComponents()[0]->GetType(), Types::Collision);
    const std::vector<std::string> lines = output.Lines();
    // Other lines may be printed as well, and the end of this one is the error's own text, so only
    // the beginning is compared.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        // A State's source is its name; a level's, its file.
        return line.rfind("Skipping unreadable level component of type 4 in Moor: ", 0) == 0;
    })) << output.Text();
}

TEST(StateDocumentTest, FirstOfTwoLevelComponentsOfOneTypeIsKept)
{
    Testing::EmptyState state;
    Serializer document = Testing::ParseJson(R"({"State": {"LevelComponents": [
        {"Type": 4, "Physics": {"Gravity": {"X": 0.0, "Y": -3.0}}},
        {"Type": 4, "Physics": {"Gravity": {"X": 0.0, "Y": -7.0}}}]}})");
    state.Deserialize(document);

    // The second component, with gravity -7, is dropped and does not overwrite the first one's -3.
    ASSERT_EQ(state.GetLevelComponents().size(), 1u);
    auto* physics = state.GetLevelComponent<VantorEngine::LevelComponents::Physics>(Types::Physics);
    EXPECT_EQ(physics->GetGravity().y, -3.0f);
}

TEST(StateDocumentTest, SpawnKeepsTheGeneratedOrGivenNameAndPlacesTheEntity)
{
    Testing::TemporaryFolder folder;
    // The blueprint carries a name that must not be used, and its transform has no position, so
    // the place can come only from the spawn call.
    folder.WriteFile("Lantern.json", R"({"Entity": {"Name": "FromFile", "Components": [
        {"Type": 1, "Transform": {"ScaleX": 1.0, "ScaleY": 1.0}}]}})");
    Testing::EmptyState state;

    Entity* unnamed = state.SpawnEntity("Lantern.json", Point(3.0f, 4.0f), "");
    Entity* named = state.SpawnEntity("Lantern.json", Point(0.0f, 0.0f), "Lamp");

    // An empty name leaves the generated one in place, built from the ID: entity 12 would be
    // called "[Entity 12]".
    EXPECT_EQ(unnamed->GetName(), "[Entity " + std::to_string(unnamed->GetID()) + "]");
    EXPECT_EQ(named->GetName(), "Lamp");
    const Point& position = unnamed->GetComponent<VantorEngine::Components::Transform>()->Position;
    EXPECT_EQ(position.x, 3.0f);
    EXPECT_EQ(position.y, 4.0f);
}

TEST(StateDocumentTest, SpawnFromAMissingBlueprintGivesAnEmptyEntity)
{
    Testing::TemporaryFolder folder;
    Testing::CapturedOutput output;
    Testing::EmptyState state;

    // A missing file is reported but does not stop the spawn: the caller still gets an entity held
    // by the State.
    Entity* entity = state.SpawnEntity("Nothing.json", Point(1.0f, 1.0f), "Ghost");

    EXPECT_TRUE(output.Contains("File not found: Nothing.json"));
    // Without a blueprint there is no Transform either, so the requested position is stored
    // nowhere and callers must not expect that component.
    EXPECT_EQ(entity->GetComponentMask(), 0u);
    EXPECT_TRUE(state.HasEntity(entity));
}

TEST(StateQueryTest, RadiusTakesBoxesTheCircleTouches)
{
    Testing::EmptyState state;
    // For radius 2 around the origin, the first box begins at x = 2 and just touches, while the
    // second begins at 2.01. The near corner of "corner out" is (1.5, 1.5), about 2.12 away. That
    // of "corner in" is (1, 1), about 1.41 away.
    AddBoxes(state, {{"touching", 3.0f, 0.0f, 2.0f, 2.0f},
                     {"apart", 3.01f, 0.0f, 2.0f, 2.0f},
                     {"around", 0.0f, 0.0f, 1.0f, 1.0f},
                     {"corner out", 2.5f, 2.5f, 2.0f, 2.0f},
                     {"corner in", 2.0f, 2.0f, 2.0f, 2.0f},
                     {"mirrored", -3.0f, 0.0f, -2.0f, -2.0f}});

    EXPECT_EQ(Names(state.GetEntitiesInRadius(Point(0.0f, 0.0f), 2.0f)),
              (std::vector<std::string>{"touching", "around", "corner in", "mirrored"}));
    // A radius of 0 asks about a single point, and a point on a box's side still counts as
    // touching.
    EXPECT_EQ(Names(state.GetEntitiesInRadius(Point(2.0f, 0.0f), 0.0f)), (std::vector<std::string>{"touching"}));
}

TEST(StateQueryTest, BoxTakesOnlyStrictOverlaps)
{
    Testing::EmptyState state;
    // The query box spans -2 to 2 both ways. A box that begins exactly at 2 shares only a side and
    // is left out, unlike in the radius query, while the one that begins at 1.9 is taken.
    AddBoxes(state, {{"touching", 3.0f, 0.0f, 2.0f, 2.0f},
                     {"overlapping", 2.9f, 0.0f, 2.0f, 2.0f},
                     {"inside", 0.0f, 0.0f, 1.0f, 1.0f},
                     {"above", 0.0f, 3.0f, 2.0f, 2.0f}});

    EXPECT_EQ(Names(state.GetEntitiesInBox(Point(0.0f, 0.0f), 4.0f, 4.0f)),
              (std::vector<std::string>{"overlapping", "inside"}));
}

TEST(StateQueryTest, ConeTakesBoxesWithinItsRadiusAndAngle)
{
    Testing::EmptyState state;
    // "edge corner" crosses the cone's side: its corner (3.5, 2) lies at about 30 degrees and its
    // corner (2.5, 3) at about 50, with the side at 45.
    AddBoxes(state, {{"ahead", 3.0f, 0.0f, 1.0f, 1.0f},
                     {"behind", -3.0f, 0.0f, 1.0f, 1.0f},
                     {"edge corner", 3.0f, 2.5f, 1.0f, 1.0f},
                     {"above", 0.0f, 3.0f, 1.0f, 1.0f},
                     {"far ahead", 10.0f, 0.0f, 1.0f, 1.0f},
                     {"far behind", -10.0f, 0.0f, 0.1f, 0.1f},
                     {"far behind aside", -10.0f, 3.0f, 0.1f, 0.1f},
                     {"mirrored ahead", 3.0f, -1.5f, -1.0f, 1.0f}});
    // The angle is the cone's full opening, so a quarter turn reaches 45 degrees to each side of
    // the direction.
    const float quarterTurn = 1.5707964f;
    // This leaves out a wedge of 0.1 radians straight behind, 0.05 to each side. The tiny box at x
    // = -10 fits inside it and is missed, while the larger box at x = -3 sticks out of it and is
    // taken.
    const float allButAWedge = 2 * 3.1415927f - 0.1f;

    struct Case
    {
        float Radius;
        float Angle;
        std::vector<std::string> Expected;
    };
    // A radius of 0 means no limit on distance here, which is why "far ahead" appears in the
    // second row and not in the first.
    const std::vector<Case> cases = {
        {5.0f, quarterTurn, {"ahead", "edge corner", "mirrored ahead"}},
        {0.0f, quarterTurn, {"ahead", "edge corner", "far ahead", "mirrored ahead"}},
        {0.0f, allButAWedge,
         {"ahead", "behind", "edge corner", "above", "far ahead", "far behind aside", "mirrored ahead"}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Names(state.GetEntitiesInCone(Point(0.0f, 0.0f), c.Radius, Vector(1.0f, 0.0f), c.Angle)),
                  c.Expected)
            << "radius " << c.Radius << " angle " << c.Angle;
    }
}

TEST(StateQueryTest, LookupsThatFindNothingThrowTheirTexts)
{
    Testing::EmptyState state;
    struct Case
    {
        std::function<void()> Lookup;
        std::string Info;
    };
    // Passing true asks for an exception where false would give a null pointer. Coordinates are
    // printed without trailing zeros, and the last text applies because this State has no level
    // components.
    const std::vector<Case> cases = {
        {[&] { state.GetEntityByID(12, true); }, "Entity not found."},
        {[&] { state.GetEntityByName("Owl", true); }, "Entity Owl not found."},
        {[&] { state.GetEntityAtPosition(Point(1.0f, 2.0f), true); }, "No entity found at point (1,2)."},
        {[&] { state.GetEntityCollidingAtPosition(Point(1.5f, 2.0f), true); },
         "No entities found at point (1.5,2).  This is because there is no collision level component attached."},
    };
    for (const Case& c : cases)
    {
        try
        {
            c.Lookup();
            ADD_FAILURE() << "no throw for " << c.Info;
        }
        catch (const VantorEngine::EntityNotFoundException& e)
        {
            // The handler takes one exception type only. A different one would pass it by and fail
            // the test.
            EXPECT_EQ(e.GetInfo(), c.Info);
        }
    }
}

TEST(StateQueryTest, NearestEntityWithinReachIsFoundByPosition)
{
    Testing::EmptyState state;
    // The camera sits exactly at the point asked about and would win by distance, but this lookup
    // passes over an entity with that name. "nearer" and "tied" are both 0.5 away, and the one
    // added first is returned.
    AddBoxes(state, {{"LevelEditorCamera", 0.0f, 0.0f, 1.0f, 1.0f},
                     {"near", 1.0f, 0.0f, 1.0f, 1.0f},
                     {"nearer", 0.5f, 0.0f, 1.0f, 1.0f},
                     {"tied", -0.5f, 0.0f, 1.0f, 1.0f}});

    EXPECT_EQ(state.GetEntityAtPosition(Point(0.0f, 0.0f), false)->GetName(), "nearer");
    // The closest box centre is 4 units away, beyond the reach of the lookup, and with false that
    // gives null.
    EXPECT_EQ(state.GetEntityAtPosition(Point(5.0f, 0.0f), false), nullptr);
}

TEST(StateDeletionTest, EntityMarkedTwiceIsDeletedOnce)
{
    Testing::EmptyState state;
    Entity* doomed = state.AddEntity("doomed");
    state.AddEntity("kept");

    state.MarkEntityForDeletion(doomed);
    state.MarkEntityForDeletion(doomed);
    // A mark alone removes nothing: the entity stays held, and its pointer stays usable, until the
    // marked ones are deleted.
    EXPECT_TRUE(state.HasEntity(doomed));
    state.DeleteMarkedEntities();

    EXPECT_EQ(Names(state.GetEntities()), std::vector<std::string>{"kept"});
}

TEST(StateDeletionTest, MarksMadeBeforeARebuildDeleteNothing)
{
    Testing::EmptyState state;
    Serializer document = Testing::ParseJson(LevelDocument);
    state.Deserialize(document);
    // Marking does not change the list being walked here, so the loop may go over it directly.
    for (Entity* entity : state.GetEntities())
        state.MarkEntityForDeletion(entity);

    // Restoring replaces the entities, so the marked pointers now refer to freed ones. A mark that
    // outlived this could hit a new entity placed at the same address.
    state.Restore(document);
    state.DeleteMarkedEntities();

    EXPECT_EQ(Names(state.GetEntities()), (std::vector<std::string>{"Player", "Marker"}));
}

TEST(StateDeletionTest, ImmediateDeletionFindsByIDNameOrPointer)
{
    Testing::EmptyState state;
    Entity* byPointer = state.AddEntity("pointer");
    const VantorEngine::EntityID id = state.AddEntity("id")->GetID();
    state.AddEntity("name");
    // The mark is made first so that the immediate deletion below has to drop it. Otherwise the
    // later pass would meet a freed pointer.
    state.MarkEntityForDeletion(byPointer);

    EXPECT_TRUE(state.DeleteEntity(byPointer));
    EXPECT_TRUE(state.DeleteEntity(id));
    EXPECT_TRUE(state.DeleteEntity(std::string("name")));
    // The name was removed by the call before, and a deletion that finds nothing returns false
    // instead of throwing.
    EXPECT_FALSE(state.DeleteEntity(std::string("name")));
    // The new entity may get the memory of a deleted one, so a stale mark could take it away.
    state.AddEntity("later");
    state.DeleteMarkedEntities();

    EXPECT_EQ(Names(state.GetEntities()), std::vector<std::string>{"later"});
}

namespace
{
// Writes its entity's name into a journal on every update and runs a hook.
class Journalist : public VantorEngine::Component
{
public:
    // The journal is kept by reference and must outlive the component. The hook may be null, in
    // which case an update only records the name.
    Journalist(Entity& owner, std::vector<std::string>& journal, std::function<void()> hook)
        : Component(owner, 0), Journal(journal), Hook(std::move(hook))
    {
    }
    // Uses an existing type number. Each entity here carries a single component, so nothing else
    // on it can clash with that number.
    VantorEngine::ComponentType GetType() const override { return Types::Autoplay; }
    void Update() override
    {
        // The name is recorded before the hook runs, because the hook may delete the very entity
        // the name is read from.
        Journal.push_back(Parent->GetName());
        if (Hook)
            Hook();
    }

private:
    std::vector<std::string>& Journal;
    std::function<void()> Hook;
};
}

TEST(StateDeletionTest, EntityPassSurvivesDeletionsAndAdditionsDuringIt)
{
    Testing::EmptyState state;
    std::vector<std::string> journal;
    // The deleter's hook calls this lambda again during an update, so the lambda and the journal
    // have to stay in scope for as long as updates run.
    auto addJournalist = [&](const std::string& name, std::function<void()> hook) {
        Entity* entity = state.AddEntity(name);
        entity->AddComponent(std::make_unique<Journalist>(*entity, journal, std::move(hook)));
        return entity;
    };
    Entity* first = addJournalist("first", nullptr);
    addJournalist("deleter", [&] {
        // The entity before the current one goes away while the list is being walked. A plain
        // index would then step over "last".
        state.DeleteEntity(first);
        addJournalist("late", nullptr);
    });
    addJournalist("last", nullptr);

    state.UpdateAll();
    // "late" is missing because an entity added during a pass is first updated in the next one.
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "deleter", "last"}));

    journal.clear();
    // The hook holds this variable by reference and runs again in the second pass. Null keeps it
    // from passing the old address, which a newer entity might occupy by then.
    first = nullptr;
    state.UpdateAll();
    // The second run of the hook adds another "late", which again has to wait, so the name appears
    // once.
    EXPECT_EQ(journal, (std::vector<std::string>{"deleter", "last", "late"}));
}

TEST(StateDeletionTest, AnEntityDeletingItselfFromItsOwnUpdateGoesOnceTheUpdateReturns)
{
    Testing::EmptyState state;
    std::vector<std::string> journal;
    Entity* self = state.AddEntity("self");
    self->AddComponent(std::make_unique<Journalist>(*self, journal, [&] {
        // The deletion reports success at once, and the name can no longer be looked up even
        // within the same update. The object itself has to last until that update returns, since
        // its code is still running.
        EXPECT_TRUE(state.DeleteEntity(self));
        EXPECT_EQ(state.GetEntityByName("self", false), nullptr);
    }));
    Entity* after = state.AddEntity("after");
    after->AddComponent(std::make_unique<Journalist>(*after, journal, nullptr));

    state.UpdateAll();
    // The removal must not cost the next entity its turn in the same pass.
    EXPECT_EQ(journal, (std::vector<std::string>{"self", "after"}));

    journal.clear();
    state.UpdateAll();
    EXPECT_EQ(journal, std::vector<std::string>{"after"});
}

// The collision pass asks whether a partner it remembers is still held
// before it reaches through it: every way an entity goes must say no.
TEST(StateDeletionTest, AnEntityGoneByAnyWayIsNoLongerHeld)
{
    struct Case
    {
        const char* Name;
        std::function<void(VantorEngine::State&, Entity*)> Remove;
    };
    // Each row takes the entity away by a different route. A new way of removing entities in State
    // needs a row here as well.
    const std::vector<Case> cases = {
        {"deleted by pointer", [](VantorEngine::State& state, Entity* doomed) { state.DeleteEntity(doomed); }},
        {"deleted by ID", [](VantorEngine::State& state, Entity* doomed) { state.DeleteEntity(doomed->GetID()); }},
        {"deleted by name", [](VantorEngine::State& state, Entity*) { state.DeleteEntity(std::string("doomed")); }},
        {"marked and deleted",
         [](VantorEngine::State& state, Entity* doomed) {
             state.MarkEntityForDeletion(doomed);
             state.DeleteMarkedEntities();
         }},
        {"deleted from its own update",
         [](VantorEngine::State& state, Entity* doomed) {
             // The component refers to this local journal, which is sound only because the entity
             // is gone by the time UpdateAll returns.
             std::vector<std::string> journal;
             doomed->AddComponent(
                 std::make_unique<Journalist>(*doomed, journal, [&state, doomed] { state.DeleteEntity(doomed); }));
             state.UpdateAll();
         }},
        {"all deleted", [](VantorEngine::State& state, Entity*) { state.DeleteAllEntities(); }},
        {"replaced by a restore",
         [](VantorEngine::State& state, Entity*) {
             Serializer document = Testing::ParseJson(LevelDocument);
             state.Restore(document);
         }},
    };
    for (const Case& c : cases)
    {
        Testing::EmptyState state;
        state.AddEntity("kept");
        Entity* doomed = state.AddEntity("doomed");
        // Without this check a HasEntity that said no to everything would pass the part about the
        // removed entity.
        ASSERT_TRUE(state.HasEntity(doomed)) << c.Name;

        c.Remove(state, doomed);

        // Only the address is asked after: the entity is gone, though a new
        // one may have come at the same address.
        const std::vector<Entity*>& entities = state.GetEntities();
        const bool reused = std::find(entities.begin(), entities.end(), doomed) != entities.end();
        // The expected answer is no, except where one of the entities now listed sits at the old
        // address.
        EXPECT_EQ(state.HasEntity(doomed), reused) << c.Name;
        for (const Entity* held : entities)
            EXPECT_TRUE(state.HasEntity(held)) << c.Name << ": " << held->GetName();
    }
}

// Memory running out while an entity is added, at any allocation and with
// the lists at any fill, leaves the State as it was: every entity listed is
// held, and deleting them all frees each once.
TEST(StateDeletionTest, AnEntityIsAddedWholeOrNotAtAll)
{
    // The starting count decides whether the lists have room left. With storage that doubles, 1,
    // 2, 4 and 8 entities fill it and the next one forces it to grow, while 3 or 5 leave space.
    for (std::size_t before = 0; before <= 9; ++before)
    {
        bool ranOut = true;
        // Each round lets the failure strike one allocation later, until the addition gets through
        // and ends the loop. No fixed number of allocations has to be known.
        for (long count = 0; ranOut; ++count)
        {
            Testing::EmptyState state;
            for (std::size_t index = 0; index < before; ++index)
                state.AddEntity("Rock");
            // Set only after the first entities are in place, so that the failure falls within the
            // addition under test.
            Testing::FailAllocationAfter(count);
            try
            {
                EXPECT_EQ(state.AddEntity("Stone")->GetName(), "Stone");
                ranOut = false;
            }
            catch (const std::bad_alloc&)
            {
            }
            // Switched off before the strings and checks below, which allocate memory themselves.
            // Both outcomes of the attempt pass through here.
            Testing::FailAllocationAfter(-1);
            const std::vector<Entity*>& entities = state.GetEntities();
            const std::string at = std::to_string(before) + " before, allocation " + std::to_string(count);
            // A failed addition must leave the count as it was, and a successful one raises it by
            // exactly one.
            EXPECT_EQ(entities.size(), before + (ranOut ? 0 : 1)) << at;
            for (const Entity* held : entities)
                EXPECT_TRUE(state.HasEntity(held)) << at;
        }
    }
}

TEST(StateLevelComponentTest, DefaultsAddPhysicsThenCollisionAndDeletionTakesOnlyHeldOnes)
{
    struct Case
    {
        VantorEngine::ComponentType Mask;
        std::vector<VantorEngine::ComponentType> Held;
    };
    // The order of the result is fixed, physics before collision, and does not depend on how the
    // mask is put together. An empty mask adds nothing.
    const Case cases[] = {
        {0, {}},
        {Types::Collision | Types::Physics, {Types::Physics, Types::Collision}},
        {Types::Collision, {Types::Collision}},
    };
    for (const Case& c : cases)
    {
        Testing::EmptyState state;
        state.AddDefaultLevelComponents(c.Mask);
        std::vector<VantorEngine::ComponentType> types;
        for (const auto& levelComponent : state.GetLevelComponents())
            types.push_back(levelComponent->GetType());
        EXPECT_EQ(types, c.Held) << c.Mask;
    }

    Testing::EmptyState state;
    state.AddDefaultLevelComponents(Types::Physics);
    auto* physics = state.GetLevelComponent<VantorEngine::LevelComponents::Physics>(Types::Physics);
    ASSERT_NE(physics, nullptr);
    // Default physics comes with a downward gravity of 1, without any document to supply it.
    EXPECT_EQ(physics->GetGravity().y, -1.0f);
    Testing::EmptyState other;
    other.AddDefaultLevelComponents(Types::Physics);
    // This component has the right type but belongs to another State. Deletion goes by the pointer
    // and not by the type, so the State's own component stays.
    state.DeleteLevelComponent(other.GetLevelComponent(Types::Physics));
    EXPECT_EQ(state.GetLevelComponents().size(), 1u);
    // The pointer is not to be used after this call, because the State owned the component and has
    // let it go.
    state.DeleteLevelComponent(physics);
    EXPECT_TRUE(state.GetLevelComponents().empty());
}
