/*
 * Follows an entity through its life: drawing and freeing its ID, accepting and refusing
 * components, updating them, and going to JSON and back. Probe components write their updates and
 * deletions into a journal, so a test can compare the exact order of events and see who deleted
 * what. Saved and Read wrap the two directions of serialising. IDs come from one static pool
 * shared by the tests of the program, so a test that depends on the sequence restarts it first,
 * and one that draws IDs by hand gives them back.
 */
#include "engine/core/Entity.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Transform.h"
#include "engine/core/Serializer.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/JsonText.h"

using VantorEngine::Component;
using VantorEngine::ComponentType;
using VantorEngine::Entity;
using VantorEngine::EntityID;
using VantorEngine::Serializer;
namespace Types = VantorEngine::ComponentTypes;

namespace
{
// A component of any type bit that writes what happens to it into a journal.
class Probe : public Component
{
public:
    // The entity deletes its probes, and their destructors still write to the journal, so the
    // journal must be declared before the entity. The required mask is what the owner must already
    // hold for AddComponent to accept the probe.
    Probe(Entity& owner, ComponentType type, ComponentType required, std::vector<std::string>& journal,
          std::string name = "probe")
        : Component(owner, required), Type(type), Journal(journal), Name(std::move(name))
    {
    }
    ~Probe() override { Journal.push_back("delete " + Name); }

    ComponentType GetType() const override { return Type; }
    void Update() override
    {
        Journal.push_back("update " + Name);
        // The update is journalled before the action runs, so a deletion the action causes stands
        // after the update that caused it.
        if (OnUpdate)
            OnUpdate();
    }

    // Empty unless a test sets it; calling an empty std::function would throw, hence the check in
    // Update.
    std::function<void()> OnUpdate;

private:
    ComponentType Type;
    std::vector<std::string>& Journal;
    std::string Name;
};

Serializer Saved(Entity& entity)
{
    Serializer serializer;
    entity.Serialize(serializer);
    return serializer;
}

std::unique_ptr<Entity> Read(const std::string& text)
{
    // The new entity draws an ID at once, and Deserialize then replaces it with the stored one if
    // that is free.
    auto entity = std::make_unique<Entity>("", true);
    Serializer serializer = Testing::ParseJson(text);
    entity->Deserialize(serializer);
    return entity;
}
}

// The restart gives the generator of a fresh process, whatever other tests
// of this program drew before.
TEST(EntityIDs, AFreshProcessDrawsTheSameSequence)
{
    // A restart is refused while IDs are in use, as the end of this test shows, so an entity left
    // over from another test would stop this one here.
    ASSERT_TRUE(Entity::RestartIDs());
    std::vector<std::unique_ptr<Entity>> entities;
    std::vector<EntityID> ids;
    for (int i = 0; i < 5; ++i)
    {
        // The entities stay alive in the vector so that no ID goes back to the pool before the
        // sequence is complete.
        entities.push_back(std::make_unique<Entity>("", true));
        ids.push_back(entities.back()->GetID());
    }
    EXPECT_EQ(ids, (std::vector<EntityID>{1, 1316, 7556, 4587, 5328}));
    // An empty name is replaced by one built from the ID.
    EXPECT_EQ(entities[0]->GetName(), "[Entity 1]");
    EXPECT_EQ(entities[1]->GetName(), "[Entity 1316]");
    EXPECT_FALSE(Entity::RestartIDs());
}

TEST(EntityIDs, AGivenNameIsKept)
{
    Entity player("Player", true);
    EXPECT_EQ(player.GetName(), "Player");
    player.SetName("Fox");
    EXPECT_EQ(player.GetName(), "Fox");
}

TEST(EntityIDs, MaxIDGrowsOnceHalfIsUsed)
{
    // The count has to begin with an empty pool: the 5000 draws are meant to be half of the first
    // range, and IDs still held elsewhere would move the moment of growth.
    ASSERT_TRUE(Entity::RestartIDs());
    std::vector<EntityID> drawn;
    for (int i = 0; i < 5000; ++i)
        drawn.push_back(Entity::NextID());
    for (EntityID id : drawn)
        ASSERT_LE(id, 9999u);
    // One of the 20 draws above 9999 is enough, because a draw after the growth may still land in
    // the old range.
    bool beyondFirstLimit = false;
    for (int i = 0; i < 20; ++i)
    {
        drawn.push_back(Entity::NextID());
        beyondFirstLimit = beyondFirstLimit || drawn.back() > 9999u;
    }
    EXPECT_TRUE(beyondFirstLimit);
    // No entity owns these IDs, so nothing else would free them, and a later RestartIDs would be
    // refused.
    for (EntityID id : drawn)
        Entity::ReleaseID(id);
}

TEST(EntityIDs, DestroyingAnEntityFreesItsID)
{
    EntityID id = 0;
    {
        Entity first("", true);
        id = first.GetID();
    }
    // Had the ID still been taken, the reading would have drawn a different one.
    auto reread = Read(R"({"Entity": {"ID": )" + std::to_string(id) + "}}");
    EXPECT_EQ(reread->GetID(), id);
}

struct AddCase
{
    const char* Description;
    std::vector<ComponentType> Held;
    ComponentType Type;
    ComponentType Required;
    bool Accepted;
};

TEST(EntityComponents, AddComponentRefusesDuplicatesAndMissingRequirements)
{
    // In the last case Transform and Physics are held but Collision is missing, so two of three
    // required bits are still a refusal.
    const AddCase cases[] = {
        {"first component", {}, Types::Transform, 0, true},
        {"second of a type", {Types::Transform}, Types::Transform, 0, false},
        {"requirement missing", {}, Types::Collision, Types::Transform, false},
        {"requirement held", {Types::Transform}, Types::Collision, Types::Transform, true},
        {"one of two requirements", {Types::Transform, Types::Physics}, Types::MovingPlatform,
         Types::Transform | Types::Collision | Types::Physics, false},
    };
    for (const AddCase& c : cases)
    {
        SCOPED_TRACE(c.Description);
        std::vector<std::string> journal;
        Entity entity("", true);
        ComponentType held = 0;
        for (ComponentType type : c.Held)
        {
            // The probes of the setup require nothing, so they are accepted in whatever order a
            // case lists them.
            ASSERT_TRUE(entity.AddComponent(new Probe(entity, type, 0, journal, "held")));
            held |= type;
        }
        // AddComponent takes ownership even when it refuses: the refused probe is deleted during
        // the call, seen as "delete new", so a caller must not touch the pointer after a false.
        const bool accepted = entity.AddComponent(new Probe(entity, c.Type, c.Required, journal, "new"));
        EXPECT_EQ(accepted, c.Accepted);
        EXPECT_EQ(entity.GetComponentMask(), c.Accepted ? held | c.Type : held);
        const std::vector<std::string> refused{"delete new"};
        EXPECT_EQ(journal, c.Accepted ? std::vector<std::string>{} : refused);
    }
}

TEST(EntityComponents, HasComponentNeedsEveryBit)
{
    std::vector<std::string> journal;
    Entity entity("", true);
    entity.AddComponent(std::make_unique<VantorEngine::Components::Transform>(entity));
    entity.AddComponent(new Probe(entity, Types::Sprite, 0, journal));
    // Asking for no bits is true, since none of them can be missing.
    EXPECT_TRUE(entity.HasComponent(0));
    EXPECT_TRUE(entity.HasComponent(Types::Transform | Types::Sprite));
    // The Transform bit is held and the Model bit is not; a test for any shared bit would wrongly
    // pass here.
    EXPECT_FALSE(entity.HasComponent(Types::Transform | Types::Model));
}

TEST(EntityComponents, DeleteComponentClearsExactlyItsBit)
{
    std::vector<std::string> journal;
    Entity entity("", true);
    entity.AddComponent(new Probe(entity, Types::Transform, 0, journal, "transform"));
    entity.AddComponent(new Probe(entity, Types::Sprite, 0, journal, "sprite"));

    // Deleting a type the entity does not hold changes neither the mask nor the list.
    entity.DeleteComponent(Types::Model);
    EXPECT_EQ(entity.GetComponentMask(), Types::Transform | Types::Sprite);
    EXPECT_TRUE(journal.empty());

    entity.DeleteComponent(Types::Transform);
    EXPECT_EQ(entity.GetComponentMask(), Types::Sprite);
    EXPECT_EQ(journal, std::vector<std::string>{"delete transform"});
}

TEST(EntityComponents, GetComponentFindsByClassOrThrows)
{
    Entity entity("", true);
    // Without an argument a missing component gives null; with true the same search throws.
    EXPECT_EQ(entity.GetComponent<VantorEngine::Components::Transform>(), nullptr);
    try
    {
        entity.GetComponent<VantorEngine::Components::Transform>(true);
        FAIL() << "no exception";
    }
    catch (const VantorEngine::EntityException& error)
    {
        EXPECT_EQ(error.GetID(), entity.GetID());
        EXPECT_EQ(error.GetInfo(), "Error finding component.");
    }
    auto* transform = new VantorEngine::Components::Transform(entity, 2.0f, 3.0f);
    entity.AddComponent(transform);
    // The entity keeps the very object it was given, so the caller's pointer stays valid while the
    // component is held.
    EXPECT_EQ(entity.GetComponent<VantorEngine::Components::Transform>(true), transform);
}

TEST(EntityComponents, DestructionDeletesComponentsInListOrder)
{
    std::vector<std::string> journal;
    {
        Entity entity("", true);
        entity.AddComponent(new Probe(entity, Types::Transform, 0, journal, "a"));
        entity.AddComponent(new Probe(entity, Types::Sprite, 0, journal, "b"));
    }
    // The journal is read after the inner block, once the entity is gone and both deletions have
    // been written.
    EXPECT_EQ(journal, (std::vector<std::string>{"delete a", "delete b"}));
}

struct UpdateCase
{
    const char* Description;
    // What the acting component does during its update.
    std::function<void(Entity&, std::vector<std::string>&)> Action;
    // The whole journal of the first update, deletions included, in the order they must happen.
    std::vector<std::string> FirstPass;
    // Which of a, b and c acts.
    std::size_t Actor = 0;
};

TEST(EntityUpdate, SurvivesComponentsAddedOrDeletedDuringThePass)
{
    // The last case is the hardest: b deletes c and adds d, so the list is three long again when
    // the pass reaches the third place. There d stands where c stood, yet it must wait for the
    // next frame; a pass that only compared its index with the starting count of 3 would update
    // it.
    const UpdateCase cases[] = {
        {"nothing changes", [](Entity&, std::vector<std::string>&) {},
         {"update a", "update b", "update c"}},
        {"deletes the one behind it", [](Entity& e, std::vector<std::string>&) { e.DeleteComponent(Types::Sprite); },
         {"update a", "delete b", "update c"}},
        {"deletes the last", [](Entity& e, std::vector<std::string>&) { e.DeleteComponent(Types::Model); },
         {"update a", "delete c", "update b"}},
        {"adds one, which waits a frame",
         [](Entity& e, std::vector<std::string>& journal) { e.AddComponent(new Probe(e, Types::Light, 0, journal, "d")); },
         {"update a", "update b", "update c"}},
        {"the second deletes the first", [](Entity& e, std::vector<std::string>&) {
             // The deleted component stands before the acting one, so the removal must not shift c
             // out of the pass.
             e.DeleteComponent(Types::Transform);
         },
         {"update a", "update b", "delete a", "update c"}, 1},
        {"the second deletes the last and adds one",
         [](Entity& e, std::vector<std::string>& journal) {
             e.DeleteComponent(Types::Model);
             e.AddComponent(new Probe(e, Types::Light, 0, journal, "d"));
         },
         {"update a", "update b", "delete c"}, 1},
    };
    for (const UpdateCase& c : cases)
    {
        SCOPED_TRACE(c.Description);
        std::vector<std::string> journal;
        Entity entity("", true);
        Probe* probes[] = {new Probe(entity, Types::Transform, 0, journal, "a"),
                           new Probe(entity, Types::Sprite, 0, journal, "b"),
                           new Probe(entity, Types::Model, 0, journal, "c")};
        // The action holds references to the journal, the entity and the table row, all of which
        // outlive the update below.
        probes[c.Actor]->OnUpdate = [&entity, &journal, &c] { c.Action(entity, journal); };
        for (Probe* probe : probes)
            entity.AddComponent(probe);
        entity.Update();
        EXPECT_EQ(journal, c.FirstPass);
        // Clearing comes after the comparison because it writes further deletions into the
        // journal. It also removes a d that never got its first update.
        entity.ClearComponents();
        EXPECT_EQ(entity.GetComponentMask(), 0u);
    }
}

TEST(EntityJson, RoundTripKeepsIDNameAndComponents)
{
    Serializer saved;
    EntityID id = 0;
    {
        // The original has to be destroyed before the copy reads, or its ID would still be taken
        // and the copy would draw another.
        Entity original("Wisp", false);
        id = original.GetID();
        original.AddComponent(new VantorEngine::Components::Transform(original, 4.0f, -2.0f));
        saved = Saved(original);
    }
    EXPECT_EQ(saved.Root["Entity"]["ID"].asUInt(), id);
    // Read as 64 bits, because a component type may lie above the 32-bit range.
    EXPECT_EQ(saved.Root["Entity"]["Components"][0]["Type"].asUInt64(), Types::Transform);
    EXPECT_FALSE(saved.Root["Entity"].isMember("ShouldSerialize"));

    Entity copy("", true);
    copy.Deserialize(saved);
    EXPECT_EQ(copy.GetID(), id);
    EXPECT_EQ(copy.GetName(), "Wisp");
    auto* transform = copy.GetComponent<VantorEngine::Components::Transform>(true);
    EXPECT_FLOAT_EQ(transform->Position.x, 4.0f);
    EXPECT_FLOAT_EQ(transform->Position.y, -2.0f);
}

TEST(EntityJson, NoComponentsAreStoredAsNull)
{
    Entity bare("", true);
    Serializer saved = Saved(bare);
    // The key is written even without components, so a reader has to accept null where a list
    // would otherwise stand.
    ASSERT_TRUE(saved.Root["Entity"].isMember("Components"));
    EXPECT_TRUE(saved.Root["Entity"]["Components"].isNull());

    Entity copy("", true);
    copy.Deserialize(saved);
    EXPECT_EQ(copy.GetComponentMask(), 0u);
}

TEST(EntityJson, ATakenIDIsDrawnAfresh)
{
    const std::string text = R"({"Entity": {"ID": 42, "Name": "Owl"}})";
    auto first = Read(text);
    // Both entities are alive at once: 42 is free for the first and taken for the second, which
    // still gets its stored name.
    auto second = Read(text);
    EXPECT_EQ(first->GetID(), 42u);
    EXPECT_NE(second->GetID(), 42u);
    EXPECT_NE(second->GetID(), 0u);
    EXPECT_EQ(second->GetName(), "Owl");
}

TEST(EntityJson, MissingKeysReadAsZeroAndEmpty)
{
    auto entity = Read(R"({"Entity": {}})");
    // The missing ID reads as 0, and that 0 replaces the ID drawn at construction.
    EXPECT_EQ(entity->GetID(), 0u);
    EXPECT_EQ(entity->GetName(), "");
}

TEST(EntityJson, ComponentsThatCannotBeMadeAreSkipped)
{
    Testing::CapturedOutput output;
    // Each element ends differently: a type given as text cannot be read, 256 has no class, the
    // third becomes the Transform, and the fourth is refused as a duplicate without a line. That
    // leaves two lines and a ScaleX of 2, not the 0 the fourth element would have read.
    auto entity = Read(R"({"Entity": {"Components": [
        {"Type": "Transform"},
        {"Type": 256},
        {"Type": 1, "Transform": {"ScaleX": 2}},
        {"Type": 1}
    ]}})");
    EXPECT_EQ(entity->GetComponentMask(), Types::Transform);
    EXPECT_FLOAT_EQ(entity->GetComponent<VantorEngine::Components::Transform>(true)->ScaleX, 2.0f);
    const std::vector<std::string> lines = output.Lines();
    ASSERT_EQ(lines.size(), 2u);
    // A "Type" that cannot be read leaves the type out of the line.
    EXPECT_EQ(lines[0].rfind("Skipping unreadable component of entity ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "Unknown Type: 256");
}

// The line about a skipped component says where to look: the file, the
// entity by ID and name, and the component's type.
TEST(EntityJson, ASkippedComponentIsNamedWithItsEntityAndFile)
{
    Testing::CapturedOutput output;
    Serializer stored = Testing::ParseJson(R"({"Entity": {"ID": 77, "Name": "Fox", "Components": [
        {"Type": 1, "Transform": {"ScaleX": "wide"}}]}})");
    Entity entity("", true);
    entity.Deserialize(stored, "levels/Moor.json");
    Serializer blueprint = Testing::ParseJson(R"({"Entity": {"Name": "Wisp", "Components": [
        {"Type": 1, "Transform": {"ScaleX": []}}]}})");
    Entity spawned("", true);
    spawned.DeserializeBlueprint(blueprint, "blueprints/Wisp.json");
    // The first line already carries 77 and Fox, so the ID and the name must be read before the
    // components. The blueprint gives no ID, so the second line shows the one drawn at
    // construction.
    EXPECT_EQ(output.Lines(),
              (std::vector<std::string>{"Skipping unreadable component of type 1 of entity 77 \"Fox\" in "
                                        "levels/Moor.json: Value is not convertible to float.",
                                        "Skipping unreadable component of type 1 of entity " +
                                            std::to_string(spawned.GetID()) +
                                            " \"Wisp\" in blueprints/Wisp.json: Value is not convertible to float."}));
}

TEST(EntityJson, BlueprintKeepsTheDrawnID)
{
    Entity entity("", true);
    const EntityID drawn = entity.GetID();
    // The stored 7 is ignored here, whereas Deserialize would take it, so one blueprint can serve
    // several entities alive together.
    Serializer blueprint = Testing::ParseJson(R"({"Entity": {"ID": 7, "Name": "Balloon", "Components": [{"Type": 1}]}})");
    entity.DeserializeBlueprint(blueprint);
    EXPECT_EQ(entity.GetID(), drawn);
    EXPECT_EQ(entity.GetName(), "Balloon");
    EXPECT_TRUE(entity.HasComponent(Types::Transform));
}

struct OrderCase
{
    const char* Components;
    ComponentType Mask;
};

TEST(EntityJson, ARequirementMustBeListedFirst)
{
    // Components are added one by one in file order. With 8 first, Collision finds no Transform,
    // is refused and is not tried again, leaving mask 1; with 1 first both are held, giving 1 | 8
    // = 9.
    const OrderCase cases[] = {
        {R"([{"Type": 8}, {"Type": 1}])", Types::Transform},
        {R"([{"Type": 1}, {"Type": 8}])", Types::Transform | Types::Collision},
    };
    for (const OrderCase& c : cases)
    {
        SCOPED_TRACE(c.Components);
        auto entity = Read(std::string(R"({"Entity": {"Components": )") + c.Components + "}}");
        EXPECT_EQ(entity->GetComponentMask(), c.Mask);
    }
}
