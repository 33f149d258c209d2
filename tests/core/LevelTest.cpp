/*
 * Drives levels from file to frame: building, updating, restoring, restarting, and failing on bad
 * files or lack of memory. LevelTest writes a level document into a test folder, and the helper
 * components either announce their turn, hold a snapshot, or change the level while its entities
 * are being updated. What a frame did is then read from the printed lines, the entity names and
 * the update counts. The last part repeats one complete run with a later allocation failing each
 * time, until the run no longer reaches the failing one.
 */
#include "engine/core/Level.h"

#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/components/Collision.h"
#include "engine/components/Transform.h"
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Exception.h"
#include "engine/core/LevelComponent.h"
#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/levelcomponents/Collision.h"
#include "engine/levelcomponents/Physics.h"
#include "engine/modules/EntryPoint.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FailingAllocations.h"
#include "tests/support/JsonText.h"
#include "tests/support/SteppedLevel.h"

using VantorEngine::Entity;
using VantorEngine::Level;
using VantorEngine::Serializer;
namespace Types = VantorEngine::ComponentTypes;

namespace
{
// The Player lists Collision before Transform, which it requires, so only the Transform survives
// loading; one test relies on that order. The fixed IDs let a test tell a restored entity from a
// newly drawn one.
const char* const MoorLevel = R"({"State": {"Name": "Moor", "Entities": [
    {"Entity": {"ID": 501, "Name": "Player", "Components": [
        {"Type": 8, "Collision": {"Width": 1.0, "Height": 1.0}},
        {"Type": 1, "Transform": {"ScaleX": 1.0, "ScaleY": 1.0}}]}},
    {"Entity": {"ID": 502, "Name": "Rock", "Components": null}}],
    "LevelComponents": [{"Type": 4, "Physics": {"Gravity": {"X": 0.0, "Y": -1.0}}}]}})";

// A level component that only says when it runs, standing in for the
// renderer and the light.
class Announcer : public VantorEngine::LevelComponent
{
public:
    // The mask of 0 matches no entity. The type is what matters, since the level decides by it
    // when the component runs in a frame.
    Announcer(VantorEngine::State& owner, VantorEngine::ComponentType type, std::string line)
        : LevelComponent(owner, 0), Type(type), Line(std::move(line))
    {
    }
    VantorEngine::ComponentType GetType() const override { return Type; }
    void Update(std::vector<Entity*>&) override { VantorEngine::Log::Line(Line); }

private:
    VantorEngine::ComponentType Type;
    std::string Line;
};

// Keeps a level document to restore, as the checkpoint does.
class SnapshotKeeper : public VantorEngine::LevelComponent
{
public:
    // The snapshot is copied, so the document passed in may be a temporary.
    SnapshotKeeper(VantorEngine::State& owner, const Serializer& snapshot)
        : LevelComponent(owner, Types::Checkpoint), Snapshot(snapshot)
    {
    }
    VantorEngine::ComponentType GetType() const override { return Types::Checkpoint; }
    void Update(std::vector<Entity*>&) override {}
    // Points into this component, so the result is valid only as long as the component lives.
    const Serializer* GetSnapshot() const override { return &Snapshot; }

private:
    Serializer Snapshot;
};

// Counts its updates; on its first one it can add an entity of its own kind
// to the level, or mark its own entity for deletion.
class Counter : public VantorEngine::Component
{
public:
    // The counter is shared by reference: a spawned child counts into the same number as its
    // parent, which gives the total over all entities.
    Counter(Entity& owner, VantorEngine::State& state, int& updates, bool spawn, bool markSelf)
        : Component(owner, 0), State(state), Updates(updates), Spawn(spawn), MarkSelf(markSelf)
    {
    }
    VantorEngine::ComponentType GetType() const override { return Types::Autoplay; }
    void Update() override
    {
        ++Updates;
        if (Spawn)
        {
            // Cleared before the child is made, so later updates of this component add nothing
            // more.
            Spawn = false;
            // The entity list grows here while the level is in the middle of its pass over it.
            Entity* child = State.AddEntity("child");
            child->AddComponent(std::make_unique<Counter>(*child, State, Updates, false, false));
        }
        // Marking only records the wish. This component is still running inside the entity, which
        // therefore has to stay alive until the pass is over.
        if (MarkSelf)
            State.MarkEntityForDeletion(Parent);
    }

private:
    VantorEngine::State& State;
    int& Updates;
    bool Spawn;
    bool MarkSelf;
};

// Names come in list order, so the tests also check the order of the entities.
std::vector<std::string> Names(VantorEngine::State& state)
{
    std::vector<std::string> names;
    for (const Entity* entity : state.GetEntities())
        names.push_back(entity->GetName());
    return names;
}

class LevelTest : public Testing::EngineFixture
{
protected:
    // A level read from text and initialised.
    std::unique_ptr<Level> LoadLevel(const std::string& text)
    {
        // The file name is the same for every call, so a test can overwrite Moor.json later to
        // change what a restart reads.
        Folder.WriteFile("Moor.json", text);
        auto level = std::make_unique<Level>("Moor.json");
        level->Initialize();
        // Drops the lines of loading, so that a test sees only what its own steps print.
        Output.Clear();
        return level;
    }
};
}

TEST_F(LevelTest, FrameRunsLevelComponentsInFileOrderWithLightAndRendererLast)
{
    std::unique_ptr<Level> level = LoadLevel(R"({"State": {"Name": "Moor"}})");
    // Renderer and light are added first on purpose: if the frame simply followed the list, they
    // would also run first.
    level->AddLevelComponent(std::make_unique<Announcer>(*level, Types::Renderer, "Renderer drawn"));
    level->AddLevelComponent(std::make_unique<Announcer>(*level, Types::Light, "Lights computed"));
    level->AddLevelComponent(std::make_unique<VantorEngine::LevelComponents::Physics>(*level, VantorEngine::Vector()));
    level->AddLevelComponent(std::make_unique<VantorEngine::LevelComponents::Collision>(*level, 0.25f));

    level->Update();

    // The pass walks the list as added and skips the renderer and the light, runs Physics and
    // Collision, and then comes back for the light and last of all the renderer, which thus draws
    // after everything has moved and been lit.
    const std::vector<std::string> expected = {"Level Update",     "Skipping Renderer",        "Skipping lighting",
                                               "Updating level component", "Physics Update",  "Updating level component",
                                               "Collision Update", "Lights computed",          "Renderer drawn"};
    EXPECT_EQ(Output.Lines(), expected);
}

TEST_F(LevelTest, RestoreAndDeletionsOfOneFrameLeaveTheRestoredEntities)
{
    std::unique_ptr<Level> level = LoadLevel(R"({"State": {"Name": "Moor", "Entities": [
        {"Entity": {"ID": 900, "Name": "Doomed"}}]}})");
    level->AddLevelComponent(std::make_unique<SnapshotKeeper>(*level, Testing::ParseJson(MoorLevel)));
    Engine->GetFrameRateController().SetTimeScale(0.5);
    // The marked entity belongs to the level that the restore replaces in the same frame. Its mark
    // must neither free it twice nor remove one of the restored entities.
    for (Entity* entity : level->GetEntities())
        level->MarkEntityForDeletion(entity);
    level->RestoreRequested = true;

    level->Update();

    EXPECT_EQ(Names(*level), (std::vector<std::string>{"Player", "Rock"}));
    // The restored Player has the ID stored in the snapshot, so the old entities must have freed
    // theirs by then.
    EXPECT_EQ(level->GetEntityByName("Player", true)->GetID(), 501u);
    EXPECT_FALSE(level->RestoreRequested);
    // A restore keeps the time scale, whereas a restart sets it back to 1.
    EXPECT_EQ(Engine->GetFrameRateController().GetTimeScale(), 0.5);
}

TEST_F(LevelTest, RestoreWithoutACheckpointIsDropped)
{
    std::unique_ptr<Level> level = LoadLevel(MoorLevel);
    // No component offers a snapshot here, so the request has nothing to act on. It must still be
    // cleared, or it would stay pending for later frames.
    level->RestoreRequested = true;

    level->Update();

    EXPECT_EQ(Names(*level), (std::vector<std::string>{"Player", "Rock"}));
    EXPECT_FALSE(level->RestoreRequested);
}

TEST_F(LevelTest, RestartRereadsTheFileAndResetsTheTimeScale)
{
    std::unique_ptr<Level> level = LoadLevel(MoorLevel);
    Engine->GetFrameRateController().SetTimeScale(0.25);
    // Ends the level but keeps the object, which the second Initialize then fills again.
    level->Deinitialize();
    EXPECT_TRUE(level->GetEntities().empty());
    EXPECT_TRUE(level->GetLevelComponents().empty());

    // The file is changed between the two builds, so finding Owl proves that it was read again and
    // not taken from memory.
    Folder.WriteFile("Moor.json", R"({"State": {"Name": "Moor", "Entities": [{"Entity": {"Name": "Owl"}}]}})");
    level->Initialize();

    EXPECT_EQ(Names(*level), std::vector<std::string>{"Owl"});
    EXPECT_EQ(Engine->GetFrameRateController().GetTimeScale(), 1.0);
}

// A level played right after it is made is built the first time from the
// reading its constructor made for the name, and read again on a restart; a
// level of a list, played later, reads its file again for each build.
TEST_F(LevelTest, OnlyALevelThatKeepsItsFirstReadingIsBuiltFromIt)
{
    struct Case
    {
        Level::Keep Keep;
        std::vector<std::string> FirstBuild;
    };
    const Case cases[] = {
        {Level::Keep::DocumentForFirstInitialize, {"Player", "Rock"}},
        {Level::Keep::NameOnly, {"Owl"}},
    };
    for (const Case& c : cases)
    {
        Folder.WriteFile("Moor.json", MoorLevel);
        Level level("Moor.json", c.Keep);
        // Overwritten between construction and the first build, so the names show which reading
        // the build used: Player and Rock come from the constructor's, Owl from a new one.
        Folder.WriteFile("Moor.json", R"({"State": {"Name": "Moor", "Entities": [{"Entity": {"Name": "Owl"}}]}})");

        level.Initialize();
        EXPECT_EQ(Names(level), c.FirstBuild);
        // The kept document serves one build only, so after this both kinds of level read the file
        // and find Owl.
        level.Deinitialize();
        level.Initialize();
        EXPECT_EQ(Names(level), std::vector<std::string>{"Owl"});
    }
}

TEST_F(LevelTest, ComponentsListedBeforeWhatTheyRequireAreRefused)
{
    std::unique_ptr<Level> level = LoadLevel(MoorLevel);

    const Entity* player = level->GetEntityByName("Player", true);
    // The refusal costs only the component: the Player is still made and keeps the Transform
    // listed after it.
    EXPECT_TRUE(player->HasComponent(Types::Transform));
    EXPECT_FALSE(player->HasComponent(Types::Collision));
}

TEST_F(LevelTest, BrokenOrMissingFilesNeverCrash)
{
    // The colon after Name is missing, so the text is not JSON and the constructor throws.
    Folder.WriteFile("Broken.json", R"({"State": {"Name" "Moor"}})");
    EXPECT_THROW(Level("Broken.json"), VantorEngine::Exception);

    // A missing file is no exception: the level prints a line, has an empty name, and can still be
    // initialised and updated as an empty one.
    Level missing("Missing.json");
    EXPECT_TRUE(Output.Contains("File not found: Missing.json"));
    EXPECT_EQ(missing.GetName(), "");
    missing.Initialize();
    missing.Update();
    EXPECT_TRUE(missing.GetEntities().empty());
}

TEST_F(LevelTest, EntitiesAddedDuringTheEntityPassWaitForTheNextFrame)
{
    std::unique_ptr<Level> level = LoadLevel(R"({"State": {"Name": "Moor"}})");
    // Declared before the entities are made, because their components hold a reference to it for
    // as long as the level runs.
    int updates = 0;
    Entity* parent = level->AddEntity("parent");
    parent->AddComponent(std::make_unique<Counter>(*parent, *level, updates, true, false));
    Entity* mayfly = level->AddEntity("mayfly");
    mayfly->AddComponent(std::make_unique<Counter>(*mayfly, *level, updates, false, true));

    level->Update();
    // Two updates, from parent and mayfly. The child was added during this pass and is not counted
    // yet.
    EXPECT_EQ(updates, 2);
    // The mayfly is gone by the end of the frame in which it marked itself, having finished its
    // own update first.
    EXPECT_EQ(Names(*level), (std::vector<std::string>{"parent", "child"}));

    level->Update();
    // The second frame adds one update each from parent and child: 2 + 2 = 4. Had the mayfly
    // survived, it would be 5.
    EXPECT_EQ(updates, 4);
}

TEST_F(LevelTest, AValueOfTheWrongKindStopsTheLevelNamingItsFile)
{
    struct Case
    {
        const char* Name;
        const char* Text;
    };
    const Case cases[] = {
        {"the level's name", R"({"State": {"Name": [5]}})"},
        {"an entity's name", R"({"State": {"Name": "Moor", "Entities": [{"Entity": {"Name": []}}]}})"},
    };
    for (const Case& c : cases)
    {
        for (const Level::Keep keep : {Level::Keep::NameOnly, Level::Keep::DocumentForFirstInitialize})
        {
            Folder.WriteFile("Moor.json", c.Text);
            try
            {
                // Construction and Initialize share the try block because the wrong value may be
                // met in either, depending on what is read when. Both ways must give the same
                // prefix with the file name.
                Level level("Moor.json", keep);
                level.Initialize();
                ADD_FAILURE() << c.Name << ": no failure";
            }
            catch (const VantorEngine::Exception& failure)
            {
                EXPECT_EQ(failure.GetInfo().rfind("Moor.json: ", 0), 0u) << c.Name << ": " << failure.GetInfo();
            }
        }
    }
}

TEST_F(LevelTest, AMissingFileIsNamedAndItsFirstFrameGoesOnOrEndsTheGame)
{
    struct Case
    {
        const char* Name;
        bool GlenFollows;
    };
    const Case cases[] = {{"another State follows", true}, {"the only State", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Folder.WriteFile("Glen.json", R"({"State": {"Name": "Glen"}})");
        // Thirty steps are planned for the missing level, so a frame count of 1 below shows that
        // it was left early and did not just run out of steps.
        Testing::SteppedLevel gone("Gone.json", Testing::SteppedLevel::Repeat(30, nullptr));
        Testing::SteppedLevel glen("Glen.json", {});
        std::vector<VantorEngine::State*> states = {&gone};
        if (c.GlenFollows)
            states.push_back(&glen);
        MakeEngine(states);
        // Cleared after the engine is made, so the lines looked for below must come from the main
        // loop itself.
        Output.Clear();

        RunMainLoop();

        EXPECT_EQ(gone.GetFrame(), 1);
        // Glen runs its single frame only if it is in the list; otherwise the main loop ends with
        // the missing level.
        EXPECT_EQ(glen.GetFrame(), c.GlenFollows ? 1 : 0);
        EXPECT_TRUE(Output.Contains("File not found: Gone.json"));
        EXPECT_TRUE(Output.Contains("Skipping Gone.json: the level file is missing"));
    }
}

namespace
{
// Two crates stacked on a lift, under gravity.
const char* const StackedLevel = R"({"State": {"Name": "Stacked", "Entities": [
    {"Entity": {"ID": 601, "Name": "Lift", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": 0.0, "Y": 0.0}, "ScaleX": 1.0, "ScaleY": 1.0}},
        {"Type": 8, "Collision": {"Width": 3.0, "Height": 1.0, "ResolveCollisions": true}},
        {"Type": 4, "Physics": {"Mass": 1.0}},
        {"Type": 2147483648, "MovingPlatform": {"AwaySpeed": 2.0, "BackSpeed": 2.0, "MaxMove": 5.0,
            "PauseTimer": 1.0, "AffectedFieldHeight": 0.25, "Direction": 1, "CurrentAction": 1,
            "NextAction": 2}}]}},
    {"Entity": {"ID": 602, "Name": "Lower", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": 0.0, "Y": 1.001}, "ScaleX": 1.0, "ScaleY": 1.0}},
        {"Type": 8, "Collision": {"Width": 1.0, "Height": 1.0, "ResolveCollisions": true}},
        {"Type": 4, "Physics": {"Mass": 1.0}}]}},
    {"Entity": {"ID": 603, "Name": "Upper", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": 0.1, "Y": 2.002}, "ScaleX": 1.0, "ScaleY": 1.0}},
        {"Type": 8, "Collision": {"Width": 1.0, "Height": 1.0, "ResolveCollisions": true}},
        {"Type": 4, "Physics": {"Mass": 1.0}}]}}],
    "LevelComponents": [{"Type": 4, "Physics": {"Gravity": {"X": 0.0, "Y": -10.0}}},
                        {"Type": 8, "Collision": {}}]}})";

// A third crate, dropped onto the stack.
const char* const CrateBlueprint = R"({"Entity": {"Name": "Crate", "Components": [
    {"Type": 1, "Transform": {"Position": {"X": 0.0, "Y": 0.0}, "ScaleX": 1.0, "ScaleY": 1.0}},
    {"Type": 8, "Collision": {"Width": 1.0, "Height": 1.0, "ResolveCollisions": true}},
    {"Type": 4, "Physics": {"Mass": 1.0}}]}})";

// What one run of the stacked level left: the lines it printed, the entities
// of its last frame, and whether memory was failed on the way.
struct StackedRun
{
    // True when the last guarded stage ended without a reported failure.
    bool Whole = false;
    // True when the chosen allocation was reached and failed, even if the game carried on
    // regardless; the test loop ends on the first false.
    bool Failed = false;
    std::vector<std::string> Lines;
    // Replaced after each frame, so it ends up with the names of the last one, and stays empty if
    // none was finished.
    std::vector<std::string> LastFrame;
    // Names of listed entities that the level says it does not hold, each followed by a space.
    // Empty is the wanted result.
    std::string Unheld;
};

class LevelMemoryTest : public LevelTest
{
protected:
    // The files are written once, before any allocation is made to fail, and each run reads the
    // same two.
    LevelMemoryTest()
    {
        Folder.WriteFile("Stacked.json", StackedLevel);
        Folder.WriteFile("Crate.json", CrateBlueprint);
    }

    // Reads the level as the game reads the levels, then runs it as the game
    // does, a crate spawned in its first frame, the allocation after count
    // failing (none for -1). Lines go to a file: a string stream would take
    // memory for them and could fail in the game's place.
    StackedRun Run(long count)
    {
        StackedRun run;
        // Made beforehand, so that only the game's allocations are failed.
        std::vector<Testing::SteppedLevel::Step> steps = {
            [](Testing::SteppedLevel& stacked) {
                // Spawning reads the blueprint file during a running frame, so a failure in here
                // has to name Crate.json and not the level.
                stacked.SpawnEntity("Crate.json", VantorEngine::Point(0.0f, 3.5f), "Crate");
            },
            nullptr};
        // Optional, so that the constructor can run inside ReportFailure below. If it throws, the
        // value stays empty and the second stage is skipped.
        std::optional<Testing::SteppedLevel> level;
        {
            // Opened before the countdown starts. The surrounding block closes and thereby flushes
            // the file before it is read back.
            std::ofstream printed("Printed.txt");
            VantorEngine::Log::SetStream(&printed);
            Testing::FailAllocationAfter(count);
            run.Whole = VantorEngine::ReportFailure(
                "reading the levels", [&level, &steps] { level.emplace("Stacked.json", std::move(steps)); });
            // The countdown is paused while the engine is set up and resumed with what is left, so
            // one number covers both stages. If reading takes 120 allocations, a count of 130
            // leaves 10 for the running. If the failure already happened, left is -1, and passing
            // that on lets everything succeed.
            long left = Testing::AllocationsBeforeFailure();
            Testing::FailAllocationAfter(-1);
            if (level)
            {
                level->AfterFrame = [&run](Testing::SteppedLevel& stacked) { run.LastFrame = Names(stacked); };
                MakeEngine({&*level});
                Engine->GetGameStateManager().Initialize();
                Testing::FailAllocationAfter(left);
                run.Whole = VantorEngine::ReportFailure("running the game",
                                                        [this] { Engine->GetGameStateManager().Run(); });
                left = Testing::AllocationsBeforeFailure();
                Testing::FailAllocationAfter(-1);
                // Checked after the countdown is switched off, since building the names takes
                // memory, and before the level is destroyed.
                for (Entity* entity : level->GetEntities())
                    run.Unheld += level->HasEntity(entity) ? "" : entity->GetName() + " ";
                // The engine goes before the level it runs.
                MakeEngine({});
            }
            // A countdown that has fired reads -1, the same value that means none was set, so the
            // plain run with count -1 has to be excluded.
            run.Failed = count >= 0 && left == -1;
            // The log holds only a pointer to the stream, which is destroyed at the end of this
            // block.
            VantorEngine::Log::SetStream(nullptr);
        }
        std::ifstream printed("Printed.txt");
        for (std::string line; std::getline(printed, line);)
            run.Lines.push_back(line);
        return run;
    }
};
}

// Memory may run out at any allocation of reading a level, building it,
// spawning into it or running its frames: the game then ends with one line
// that says so and names the file, never one of a malformed file, and the
// level lists only entities it holds (and, under the address sanitizer, frees
// each once).
TEST_F(LevelMemoryTest, RunningOutAnywhereEndsWithOneLineNamingTheFile)
{
    // The undisturbed run is the yardstick: its lines and last frame are what the failing runs are
    // compared with. The asserts stop the test if even this run goes wrong.
    const StackedRun whole = Run(-1);
    ASSERT_TRUE(whole.Whole);
    ASSERT_EQ(whole.LastFrame, (std::vector<std::string>{"Lift", "Lower", "Upper", "Crate"}));
    const std::set<std::string> wholeLines(whole.Lines.begin(), whole.Lines.end());
    // The possible last lines: reading can fail only on the level file, while running can fail on
    // the level or on the blueprint it spawns.
    const std::set<std::string> memoryLines = {
        "Out of memory while reading the levels: Stacked.json", "Out of memory while running the game: Stacked.json",
        "Out of memory while running the game: Crate.json"};
    long count = 0;
    // Starts with the very first allocation failing and moves on by one each time. It stops at the
    // first run that finishes before its count is used up, so the test needs no fixed number of
    // allocations.
    for (StackedRun run = Run(count); run.Failed; run = Run(++count))
    {
        SCOPED_TRACE("allocation " + std::to_string(count));
        EXPECT_EQ(run.Unheld, "");
        if (run.Whole)
        {
            // The failure fell where nothing needed the memory at once.
            EXPECT_EQ(run.LastFrame, whole.LastFrame);
            // A run that went through has no failure line at its end, so the checks below do not
            // apply to it.
            continue;
        }
        ASSERT_FALSE(run.Lines.empty());
        EXPECT_EQ(memoryLines.count(run.Lines.back()), 1u) << run.Lines.back();
        // With the memory line removed, each remaining line must also occur in the undisturbed
        // run. A second memory line, or one calling the file malformed, would therefore be caught.
        run.Lines.pop_back();
        for (const std::string& line : run.Lines)
            EXPECT_EQ(wholeLines.count(line), 1u) << line;
    }
}
