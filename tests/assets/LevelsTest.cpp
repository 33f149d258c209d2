#include <algorithm>
#include <bitset>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/components/ParticleSystem.h"
#include "engine/components/Transform.h"
#include "engine/core/ArraySerializer.h"
#include "engine/core/Entity.h"
#include "engine/core/Level.h"
#include "engine/core/Serializer.h"
#include "engine/modules/Engine.h"
#include "tests/support/WindowFixture.h"

using VantorEngine::Entity;
using VantorEngine::Level;
using VantorEngine::Serializer;

namespace
{
const std::string Assets = std::string(QUIETMOOR_SOURCE_DIR) + "/assets";
const std::string Routes = std::string(QUIETMOOR_SOURCE_DIR) + "/tests/assets/routes";

// Lines that mean a shipped file did not load as it was meant to.
const char* const FailureMarks[] = {"Unknown Type", "Skipping unreadable component", "Failed to load",
                                    "Skipping unreadable level component", "File not found"};

// One key going down or up at the start of a frame.
struct KeyPress
{
    int Frame;
    SDL_Keycode Key;
    bool Down;
};

// A route file holds one press a line, "frame key down|up", the key as the
// character it types; "#" starts a comment.
std::vector<KeyPress> ReadRoute(const std::string& path)
{
    std::vector<KeyPress> route;
    std::ifstream file(path);
    EXPECT_TRUE(file.good()) << path;
    std::string line;
    while (std::getline(file, line))
    {
        std::istringstream words(line.substr(0, line.find('#')));
        KeyPress press{};
        char key = 0;
        std::string direction;
        if (!(words >> press.Frame >> key >> direction))
            continue;
        press.Key = key;
        press.Down = direction == "down";
        route.push_back(press);
    }
    return route;
}

// A level that plays a route of key presses through the input module, one
// frame at a time, reports every frame it ran, and ends the run when its
// frames are spent.
class ScriptedLevel : public Level
{
public:
    using FrameWatcher = std::function<void(Level&, int)>;

    ScriptedLevel(const std::string& file, std::vector<KeyPress> route, int frameLimit, FrameWatcher watcher)
        : Level(file), Route(std::move(route)), FrameLimit(frameLimit), Watcher(std::move(watcher))
    {
    }

    void Update() override
    {
        for (const KeyPress& press : Route)
            if (press.Frame == Frame)
                Testing::EngineFixture::PushKey(press.Down ? SDL_KEYDOWN : SDL_KEYUP, press.Key);
        Level::Update();
        if (Watcher)
            Watcher(*this, Frame);
        if (++Frame >= FrameLimit)
            VantorEngine::GlobalEngine->GetGameStateManager().SetAction(VantorEngine::Modules::Quit);
    }

    int FramesRun() const { return Frame; }

private:
    std::vector<KeyPress> Route;
    int FrameLimit;
    FrameWatcher Watcher;
    int Frame = 0;
};

// Stands for the State a run should reach: arriving there ends the run.
class Arrival : public VantorEngine::State
{
public:
    explicit Arrival(const std::string& name) : State(name) {}
    void Load() override {}
    void Initialize() override { Reached = true; }
    void Update() override { VantorEngine::GlobalEngine->GetGameStateManager().SetAction(VantorEngine::Modules::Quit); }
    void Deinitialize() override {}
    void Unload() override {}

    bool Reached = false;
};

// The level files of Game.json, in playing order.
std::vector<std::string> LevelFiles()
{
    Serializer game;
    game.ReadFile(Assets + "/Game.json");
    VantorEngine::ArraySerializer levels(game.GetChild("Levels"));
    std::vector<std::string> files;
    for (unsigned index = 0; index < levels.Size(); ++index)
    {
        std::string file;
        levels[index].ReadString("File", file);
        files.push_back(file);
    }
    return files;
}

std::string LevelName(const std::string& file)
{
    Serializer level;
    EXPECT_TRUE(level.ReadFile(Assets + "/" + file)) << file;
    std::string name;
    level.GetChild("State").ReadString("Name", name);
    return name;
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Assets + "/" + folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The shipped game, run in a working folder that sees the real assets.
class ShippedLevels : public Testing::WindowFixture
{
protected:
    ShippedLevels()
    {
        for (const char* folder : {"levels", "blueprints", "sounds", "meshes", "animations", "images", "fonts"})
            std::filesystem::create_directory_symlink(Assets + "/" + folder, Folder.Path() + "/" + folder);
        // Nothing here looks at the picture: the frames need not be read back.
        GameWindow->SetBeforePresent(nullptr);
    }

    // Runs states from the first until the run ends.
    void Run(std::vector<VantorEngine::State*> states)
    {
        MakeEngine(std::move(states));
        RunMainLoop();
    }

    std::vector<std::string> FailureLines() const
    {
        std::vector<std::string> failures;
        for (const std::string& line : Output.Lines())
            for (const char* mark : FailureMarks)
                if (line.find(mark) != std::string::npos)
                    failures.push_back(line);
        return failures;
    }

    // Where the fox went, every half second, for tuning a route that fails.
    static ScriptedLevel::FrameWatcher Tracker(std::string& track)
    {
        return [&track](Level& level, int frame) {
            Entity* fox = level.GetEntityByName("Player", false);
            auto* transform = fox ? fox->GetComponent<VantorEngine::Components::Transform>() : nullptr;
            if (transform && frame % 30 == 0)
                track += std::to_string(frame) + ": " + std::to_string(transform->Position.x) + ", " +
                         std::to_string(transform->Position.y) + "\n";
        };
    }
};

TEST_F(ShippedLevels, EveryFileTheGameShipsLoadsWithoutComplaint)
{
    for (const std::string& file : LevelFiles())
    {
        std::size_t entities = 0;
        ScriptedLevel level(file, {}, 2, [&entities](Level& running, int) { entities = running.GetEntities().size(); });
        Run({&level});
        EXPECT_EQ(level.FramesRun(), 2) << file;
        EXPECT_GT(entities, 0u) << file;
    }
    Level spawner(LevelFiles().front());
    for (const std::string& blueprint : FilesIn("blueprints"))
    {
        Entity* spawned = spawner.SpawnEntity(VantorEngine::GlobalEngine->GetFileSystem().GetPath(1) + blueprint,
                                              VantorEngine::Point(0.0f, 0.0f), "");
        ASSERT_NE(spawned, nullptr) << blueprint;
        EXPECT_NE(spawned->GetComponentMask(), 0u) << blueprint;
    }
    auto& resources = VantorEngine::GlobalEngine->GetResourceManager();
    for (const std::string& mesh : FilesIn("meshes"))
        EXPECT_NE(resources.GetMesh(mesh), nullptr) << mesh;
    for (const std::string& animation : FilesIn("animations"))
        EXPECT_NE(resources.GetMeshAnimation(animation), nullptr) << animation;
    EXPECT_EQ(FailureLines(), std::vector<std::string>());
}

// What a level holds that could grow frame after frame.
struct Census
{
    std::size_t Entities = 0;
    std::size_t Components = 0;
    std::size_t Particles = 0;

    bool operator==(const Census& other) const
    {
        return Entities == other.Entities && Components == other.Components && Particles == other.Particles;
    }
};

Census Count(Level& level)
{
    Census census;
    for (Entity* entity : level.GetEntities())
    {
        ++census.Entities;
        census.Components += std::bitset<64>(entity->GetComponentMask()).count();
        if (auto* particles = entity->GetComponent<VantorEngine::Components::ParticleSystem>())
            census.Particles += particles->GetParticles().size();
    }
    return census;
}

std::ostream& operator<<(std::ostream& out, const Census& census)
{
    return out << census.Entities << " entities, " << census.Components << " components, " << census.Particles
               << " particles";
}

// Each shipped level in turn.
class EachLevel : public ShippedLevels, public ::testing::WithParamInterface<std::string>
{
};

std::string TestName(const ::testing::TestParamInfo<std::string>& info)
{
    return LevelName(info.param);
}

// Nothing is made without being let go again: after the first second the
// level holds as many entities, components and particles at every second.
// (Meshes, animations and pictures are loaded once, on first use.)
TEST_P(EachLevel, HoldsItsSizeOverSixHundredFrames)
{
    Census settled;
    Census last;
    ScriptedLevel level(GetParam(), {}, 600, [&](Level& running, int frame) {
        if (frame == 60)
            settled = Count(running);
        if (frame > 60 && frame % 60 == 59)
        {
            last = Count(running);
            EXPECT_EQ(last, settled) << "at frame " << frame;
        }
    });
    Run({&level});
    EXPECT_EQ(level.FramesRun(), 600);
    EXPECT_GT(last.Entities, 0u);
}

INSTANTIATE_TEST_SUITE_P(Shipped, EachLevel, ::testing::ValuesIn(LevelFiles()), TestName);

// Each level but the last, played by its recorded route, is left by its
// exit; the level before the last runs on through both finales back to the
// title.
class EachRoute : public EachLevel
{
};

TEST_P(EachRoute, CrossesTheLevel)
{
    const std::vector<std::string> files = LevelFiles();
    const auto at = std::find(files.begin(), files.end(), GetParam());
    ASSERT_TRUE(at != files.end() && at + 1 != files.end());
    const bool lastLevel = at + 2 == files.end();
    const std::string name = LevelName(*at);
    std::string track;
    ScriptedLevel level(*at, ReadRoute(Routes + "/" + name + ".route"), 60 * 40, Tracker(track));
    ScriptedLevel finale(files.back(), {}, 60 * 40, nullptr);
    Arrival next(lastLevel ? "MainMenu" : LevelName(*(at + 1)));
    if (lastLevel)
        Run({&level, &finale, &next});
    else
        Run({&level, &next});
    EXPECT_TRUE(next.Reached) << name << " is left for " << next.GetName() << "; the fox went\n" << track;
    EXPECT_EQ(Output.Text().find("character_fox_death01"), std::string::npos) << "the fox died on the way\n" << track;
    EXPECT_EQ(FailureLines(), std::vector<std::string>());
}

std::vector<std::string> LevelsWithExits()
{
    std::vector<std::string> files = LevelFiles();
    if (!files.empty())
        files.pop_back();
    return files;
}

INSTANTIATE_TEST_SUITE_P(Shipped, EachRoute, ::testing::ValuesIn(LevelsWithExits()), TestName);
}
