/*
 * Tests the level component that holds a snapshot of its level as JSON and asks for the level to
 * be restored from it. The snapshot starts as the content of the level file and is taken anew when
 * "CheckpointActivated" is dispatched. Pressing p or calling LoadCheckpoint just sets
 * RestoreRequested; the next Level::Update rebuilds the level and clears the flag. The rebuild
 * replaces the component too, so a reference to it must not be kept across that update.
 */
#include "engine/levelcomponents/Checkpoint.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/KeyboardEvent.h"
#include "engine/core/Level.h"
#include "engine/core/Serializer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/JsonText.h"

using VantorEngine::Level;
using VantorEngine::Serializer;
namespace Types = VantorEngine::ComponentTypes;

namespace
{
// Fox's Transform names no position, so it starts at x 0, the value the restore test expects back.
const char* const MoorLevel = R"({"State": {"Name": "Moor", "Entities": [
    {"Entity": {"ID": 7, "Name": "Fox", "Components": [{"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}}]}}],
    "LevelComponents": [{"Type": 134217728, "Checkpoint": {"TriggerEntityID": 7}}]}})";

class CheckpointLevelComponentTest : public Testing::EngineFixture
{
protected:
    CheckpointLevelComponentTest()
    {
        Folder.WriteFile("Moor.json", MoorLevel);
        Moor = std::make_unique<Level>("Moor.json");
        Moor->Initialize();
        // Drops what loading printed, so that tests comparing output see just their own lines.
        Output.Clear();
    }

    // Looks the component up on each call, which keeps it valid after a restore has replaced the
    // old one.
    VantorEngine::LevelComponents::Checkpoint& Store() const
    {
        return *Moor->GetLevelComponent<VantorEngine::LevelComponents::Checkpoint>(Types::Checkpoint);
    }

    // Sends the event straight to the dispatcher. The key is a character code, so 'p' and 'P' are
    // different keys.
    void Press(int key) const
    {
        const VantorEngine::KeyboardEvent event("KeyDown", key, 1);
        Engine->GetEventDispatcher().Dispatch(&event, nullptr);
    }

    std::unique_ptr<Level> Moor;
};
}

TEST_F(CheckpointLevelComponentTest, ReadsItsTriggerAndStoresItWithoutTheSnapshot)
{
    EXPECT_EQ(Store().TriggerEntityID, 7u);
    Serializer stored;
    Store().Serialize(stored);
    EXPECT_EQ(Testing::JsonText(stored),
              Testing::JsonText(Testing::ParseJson(
                  R"({"Type": 134217728, "Checkpoint": {"TriggerEntityID": 7, "Type": 134217728}})")));

    // Without a "Checkpoint" object the trigger goes back to 0 instead of keeping the 7 read
    // before.
    Serializer empty = Testing::ParseJson(R"({"Type": 134217728})");
    Store().Deserialize(empty);
    EXPECT_EQ(Store().TriggerEntityID, 0u);
}

TEST_F(CheckpointLevelComponentTest, KeepsTheLevelAsReadUntilACheckpointIsActivated)
{
    EXPECT_EQ(Testing::JsonText(Store().Snapshot), Testing::JsonText(Testing::ParseJson(MoorLevel)));

    // Moves Fox away from the state in the file, so the match below can come only from a snapshot
    // taken at the event.
    Moor->GetEntityByID(7, true)->GetComponent<VantorEngine::Components::Transform>()->Position.x = 4.0f;
    const VantorEngine::Event activated("CheckpointActivated");
    Engine->GetEventDispatcher().Dispatch(&activated, nullptr);

    Serializer now;
    Moor->Serialize(now);
    // The two can match because the component leaves its snapshot out when serialized; otherwise
    // each new snapshot would contain the one before.
    EXPECT_EQ(Testing::JsonText(Store().Snapshot), Testing::JsonText(now));
    EXPECT_EQ(Store().GetSnapshot(), &Store().Snapshot);
}

TEST_F(CheckpointLevelComponentTest, PAndALoadAskForARestoreAndOtherKeysDoNot)
{
    Press('o');
    Press('P');
    EXPECT_FALSE(Moor->RestoreRequested);
    Press('p');
    EXPECT_TRUE(Moor->RestoreRequested);

    // Lowered by hand, as no update runs here, so that LoadCheckpoint has to raise it itself.
    Moor->RestoreRequested = false;
    Store().LoadCheckpoint();
    EXPECT_TRUE(Moor->RestoreRequested);
}

TEST_F(CheckpointLevelComponentTest, SaysSoEveryFrame)
{
    Moor->Update();
    EXPECT_EQ(LinesWithout({"Level Update"}),
              (std::vector<std::string>{"Updating level component", "Checkpoint Update"}));
}

TEST_F(CheckpointLevelComponentTest, ARestoredLevelKeepsTheStoreItWasRebuiltFrom)
{
    const VantorEngine::Event activated("CheckpointActivated");
    Engine->GetEventDispatcher().Dispatch(&activated, nullptr);
    const std::string stored = Testing::JsonText(Store().Snapshot);
    // Made after the snapshot with x at 0, so this move to 4 is what the restore must undo.
    Moor->GetEntityByID(7, true)->GetComponent<VantorEngine::Components::Transform>()->Position.x = 4.0f;
    Press('p');
    Moor->Update();

    EXPECT_EQ(Moor->GetEntityByID(7, true)->GetComponent<VantorEngine::Components::Transform>()->Position.x, 0.0f);
    // The rebuilt component must carry the activated snapshot on, so that a later restore returns
    // to the same checkpoint.
    EXPECT_EQ(Testing::JsonText(Store().Snapshot), stored);
    EXPECT_FALSE(Moor->RestoreRequested);
    // The old store's subscriptions went with it: one press, one request.
    Press('p');
    EXPECT_TRUE(Moor->RestoreRequested);
}
