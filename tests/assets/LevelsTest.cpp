#include <algorithm>
#include <bitset>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "engine/components/Collision.h"
#include "engine/components/Health.h"
#include "engine/components/Light.h"
#include "engine/components/ParticleEmitter.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/Physics.h"
#include "engine/components/ScaleWithKeyboard.h"
#include "engine/components/Sprite.h"
#include "engine/components/SpriteText.h"
#include "engine/components/Transform.h"
#include "engine/components/TransformModeControls.h"
#include "engine/components/UsefulObject.h"
#include "engine/core/Entity.h"
#include "engine/core/Level.h"
#include "engine/modules/Engine.h"
#include "engine/modules/SoundManager.h"
#include "fuzz/SentEventsOnly.h"
#include "tests/support/Arrival.h"
#include "tests/support/Pace.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/ShippedGame.h"
#include "tests/support/SoundsPlaying.h"
#include "tests/support/SteppedLevel.h"
#include "tests/support/WindowFixture.h"

using VantorEngine::Entity;
using VantorEngine::Level;

namespace
{
using Testing::ShippedGame;

const std::string& Assets = ShippedGame::AssetFolder();

// Lines that mean a shipped file did not load as it was meant to.
const char* const FailureMarks[] = {"Unknown Type", "Skipping unreadable component", "Failed to load",
                                    "Skipping unreadable level component", "File not found", "will show nothing"};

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
    ShippedLevels() : WindowFixture(SmallWindow())
    {
        ShippedGame::LinkAssets(Folder.Path());
        // Nothing here looks at the picture: the frames need not be read back.
        GameWindow->SetBeforePresent(nullptr);
    }

    // Nothing here looks at the picture, and drawing costs by the pixel: a
    // small window leaves the frames to the game. Only a hidden window may
    // be this small.
    static VantorEngine::WindowProperties SmallWindow()
    {
        VantorEngine::WindowProperties properties = WindowedProperties();
        properties.XResolution = 160;
        properties.YResolution = 90;
        properties.Visible = false;
        return properties;
    }

    // Runs states from the first until the run ends, every frame lasting
    // frameTime.
    void Run(std::vector<VantorEngine::State*> states, double frameTime = FrameTime)
    {
        MakeEngine(std::move(states));
        Engine->GetFrameRateController().UseFixedFrameTime(frameTime);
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

    // Where the fox went, every half second (frames counted at 60 a second),
    // for tuning a route that fails, and the least health it was left with.
    static Testing::SteppedLevel::Step Tracker(std::string& track, float& leastHealth, int framesPerSecond)
    {
        return [&track, &leastHealth, framesPerSecond](Testing::SteppedLevel& level) {
            const int frame = level.GetFrame() * ShippedGame::RouteRate / framesPerSecond;
            Entity* fox = level.GetEntityByName("Player", false);
            if (!fox)
                return;
            if (auto* health = fox->GetComponent<VantorEngine::Components::Health>())
                leastHealth = std::min(leastHealth, health->CurrentHealth);
            auto* transform = fox->GetComponent<VantorEngine::Components::Transform>();
            if (transform && frame % 30 == 0)
                track += std::to_string(frame) + ": " + std::to_string(transform->Position.x) + ", " +
                         std::to_string(transform->Position.y) + "\n";
        };
    }

private:
    // Other tests' windows share the display: only the route is heard.
    Fuzzing::SentEventsOnly Filter;
};

TEST_F(ShippedLevels, EveryFileTheGameShipsLoadsWithoutComplaint)
{
    for (const std::string& file : ShippedGame::LevelFiles())
    {
        std::size_t entities = 0;
        Testing::SteppedLevel level(file, Testing::SteppedLevel::Repeat(2, nullptr));
        level.AfterFrame = [&entities](Testing::SteppedLevel& running) { entities = running.GetEntities().size(); };
        Run({&level});
        EXPECT_GT(entities, 0u) << file;
    }
    Level spawner(ShippedGame::LevelFiles().front());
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

Census Count(Testing::SteppedLevel& level)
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
    return ShippedGame::ShortName(info.param);
}

// Nothing is made without being let go again: after the first second the
// level holds as many entities, components and particles at every second.
// (Meshes, animations and pictures are loaded once, on first use.)
TEST_P(EachLevel, HoldsItsSizeOverSixHundredFrames)
{
    Census settled;
    Census last;
    int framesRun = 0;
    Testing::SteppedLevel level(GetParam(), Testing::SteppedLevel::Repeat(600, nullptr));
    level.AfterFrame = [&](Testing::SteppedLevel& running) {
        const int frame = running.GetFrame();
        framesRun = frame;
        if (frame == 60)
            settled = Count(running);
        if (frame > 60 && frame % 60 == 0)
        {
            last = Count(running);
            EXPECT_EQ(last, settled) << "at frame " << frame;
        }
    };
    Run({&level});
    EXPECT_EQ(framesRun, 600);
    EXPECT_GT(last.Entities, 0u);
}

// What the transform mode can drag and scale lies where it was put, at the
// size it was put, until the fox picks it.
TEST_P(EachLevel, TransformableThingsLieStillUntilPicked)
{
    struct Placed
    {
        VantorEngine::EntityID ID;
        VantorEngine::Point Position;
        float ScaleX;
        float ScaleY;
    };
    std::vector<Placed> placed;
    bool recorded = false;
    const auto transformable = [](Testing::SteppedLevel& running) {
        std::vector<Entity*> found;
        for (Entity* entity : running.GetEntities())
            if (entity->HasComponent(VantorEngine::ComponentTypes::ScaleWithKeyboard))
                found.push_back(entity);
        return found;
    };
    // Before the first frame: as the file lays them out.
    Testing::SteppedLevel level(GetParam(), Testing::SteppedLevel::Repeat(60, [&](Testing::SteppedLevel& running) {
        for (Entity* entity : recorded ? std::vector<Entity*>() : transformable(running))
        {
            const auto& transform = *entity->GetComponent<VantorEngine::Components::Transform>(true);
            placed.push_back({entity->GetID(), transform.Position, transform.ScaleX, transform.ScaleY});
        }
        recorded = true;
    }));
    std::vector<std::string> moved;
    level.AfterFrame = [&](Testing::SteppedLevel& running) {
        if (running.GetFrame() != 60)
            return;
        for (const Placed& thing : placed)
        {
            const auto& transform =
                *running.GetEntityByID(thing.ID, true)->GetComponent<VantorEngine::Components::Transform>(true);
            if (VantorEngine::Point::DistanceSquared(thing.Position, transform.Position) > 0.01f ||
                thing.ScaleX != transform.ScaleX || thing.ScaleY != transform.ScaleY)
                moved.push_back(std::to_string(thing.ID));
        }
    };
    Run({&level});
    EXPECT_EQ(moved, std::vector<std::string>());
}

// A stretch of the level, in world units.
struct Area
{
    float Left, Right, Bottom, Top;

    // Sharing an edge is not overlapping.
    bool Overlaps(const Area& other) const
    {
        return Left < other.Right && other.Left < Right && Bottom < other.Top && other.Bottom < Top;
    }

    Area ShrunkBy(float margin) const { return {Left + margin, Right - margin, Bottom + margin, Top - margin}; }
};

// Where a mesh or a sprite shows: the unit square its Transform scales.
Area DrawnArea(const VantorEngine::Components::Transform& transform)
{
    const float halfWidth = std::fabs(transform.ScaleX);
    const float halfHeight = std::fabs(transform.ScaleY);
    return {transform.Position.x - halfWidth, transform.Position.x + halfWidth, transform.Position.y - halfHeight,
            transform.Position.y + halfHeight};
}

// Where a sign's board shows: the picture's board fills the right half of
// the quad and a sliver, 40 of its 512 pixels, left of the middle.
Area BoardArea(const VantorEngine::Components::Transform& transform)
{
    Area board = DrawnArea(transform);
    board.Left = transform.Position.x - std::fabs(transform.ScaleX) * 40.0f / 512.0f;
    return board;
}

// No sign's board hides part of another's.
TEST_P(EachLevel, SignBoardsStandApart)
{
    std::vector<Area> boards;
    Testing::SteppedLevel level(GetParam(), Testing::SteppedLevel::Repeat(1, nullptr));
    level.AfterFrame = [&](Testing::SteppedLevel& running) {
        for (Entity* entity : running.GetEntities())
        {
            const auto* transform = entity->GetComponent<VantorEngine::Components::Transform>();
            if (entity->GetName() == "SignBoard" && transform)
                boards.push_back(BoardArea(*transform));
        }
    };
    Run({&level});
    for (std::size_t a = 0; a < boards.size(); ++a)
        for (std::size_t b = a + 1; b < boards.size(); ++b)
            EXPECT_FALSE(boards[a].Overlaps(boards[b]))
                << "the boards from " << boards[a].Left << " and from " << boards[b].Left << " overlap";
}

// No sign's board hides what the fox has to see beneath it: a watcher, an
// owl, or anything drawn that it meets (the ground, a shelf, a slab, a stone,
// thorns, a cairn), wherever they go while the level runs by itself for long
// enough that every slab swings both ways. A board's edge may graze a thing
// (a ledge's top line, the end of a slab at the top of its swing) by less
// than a quarter unit, which hides nothing.
TEST_P(EachLevel, SignBoardsHideNothingOfTheWay)
{
    using VantorEngine::Components::Transform;
    namespace Types = VantorEngine::ComponentTypes;
    constexpr float Graze = 0.25f;
    const auto drawnOver = [](const Transform& board, const Transform& thing) {
        return board.UILayer != thing.UILayer ? board.UILayer : board.ZOrder > thing.ZOrder;
    };
    const auto ofTheWay = [](const Entity& entity) {
        return entity.GetName() != "Player" &&
               (entity.HasComponent(Types::Model) || entity.HasComponent(Types::Sprite)) &&
               (entity.HasComponent(Types::Collision) || entity.HasComponent(Types::VisionCone));
    };
    std::set<std::string> hidden;
    Testing::SteppedLevel level(GetParam(), Testing::SteppedLevel::Repeat(12 * 60, nullptr));
    level.AfterFrame = [&](Testing::SteppedLevel& running) {
        std::vector<const Entity*> boards;
        for (const Entity* entity : running.GetEntities())
            if (entity->GetName() == "SignBoard" && entity->HasComponent(Types::Transform))
                boards.push_back(entity);
        for (const Entity* thing : running.GetEntities())
        {
            const auto* place = ofTheWay(*thing) ? thing->GetComponent<Transform>() : nullptr;
            for (const Entity* board : place ? boards : std::vector<const Entity*>())
            {
                const auto& over = *board->GetComponent<Transform>();
                if (drawnOver(over, *place) && BoardArea(over).ShrunkBy(Graze).Overlaps(DrawnArea(*place)))
                    hidden.insert("board " + std::to_string(board->GetID()) + " over " + thing->GetName() + " " +
                                  std::to_string(thing->GetID()));
            }
        }
    };
    Run({&level});
    EXPECT_EQ(hidden, std::set<std::string>());
}

// Each sign's board fades together with its words: carried along the level
// from well before its first sign to well past its last, at every place the
// fox leaves each board as opaque as the words on it.
TEST_P(EachLevel, SignBoardsFadeWithTheirWords)
{
    constexpr float From = -40.0f;
    constexpr float Step = 0.5f;
    constexpr int Frames = 320;
    Testing::SteppedLevel level(GetParam(), Testing::SteppedLevel::Repeat(Frames, [](Testing::SteppedLevel& running) {
        Entity* fox = running.GetEntityByName("Player", false);
        if (auto* transform = fox ? fox->GetComponent<VantorEngine::Components::Transform>() : nullptr)
            transform->Position.x = From + Step * static_cast<float>(running.GetFrame());
    }));
    level.AfterFrame = [](Testing::SteppedLevel& running) {
        // A sign is its post, its board and its words, one after the other.
        std::vector<float> boards;
        std::vector<float> words;
        for (Entity* entity : running.GetEntities())
        {
            if (const auto* sprite = entity->GetName() == "SignBoard"
                                         ? entity->GetComponent<VantorEngine::Components::Sprite>()
                                         : nullptr)
                boards.push_back(sprite->Color.GetA());
            if (const auto* text = entity->GetName() == "SignWords"
                                       ? entity->GetComponent<VantorEngine::Components::SpriteText>()
                                       : nullptr)
                words.push_back(text->Color.GetA());
        }
        ASSERT_EQ(boards.size(), words.size());
        for (std::size_t sign = 0; sign < boards.size(); ++sign)
            EXPECT_FLOAT_EQ(boards[sign], words[sign]) << "sign " << sign << ", frame " << running.GetFrame();
    };
    Run({&level});
}

INSTANTIATE_TEST_SUITE_P(Shipped, EachLevel, ::testing::ValuesIn(ShippedGame::LevelFiles()), TestName);

// Each shipped level at one frame rate, with its route's keys (where it has
// a route) pressed at the same moments in seconds.
class EachLevelAtFrameRate : public ShippedLevels,
                             public ::testing::WithParamInterface<std::tuple<std::string, int>>
{
};

std::string LevelAndRateName(const ::testing::TestParamInfo<std::tuple<std::string, int>>& info)
{
    return ShippedGame::ShortName(std::get<0>(info.param)) + "At" + std::to_string(std::get<1>(info.param)) +
           "FramesASecond";
}

// However long or short the frames, nothing in a level is carried out of
// all measure, and every frame runs to its end.
TEST_P(EachLevelAtFrameRate, KeepsEveryPositionFinite)
{
    const auto& [file, framesPerSecond] = GetParam();
    const std::string name = ShippedGame::LevelName(file);
    const std::vector<ShippedGame::RouteEvent> events = std::filesystem::exists(ShippedGame::RoutePath(name))
                                                            ? ShippedGame::ReadRoute(name)
                                                            : std::vector<ShippedGame::RouteEvent>();
    int framesRun = 0;
    std::string lost;
    Testing::SteppedLevel level(file, Testing::SteppedLevel::Repeat(600, ShippedGame::Player(events, framesPerSecond)));
    level.AfterFrame = [&](Testing::SteppedLevel& running) {
        framesRun = running.GetFrame();
        for (Entity* entity : running.GetEntities())
        {
            const auto* transform = entity->GetComponent<VantorEngine::Components::Transform>();
            const bool finite =
                !transform || (std::isfinite(transform->Position.x) && std::isfinite(transform->Position.y));
            if (!finite && lost.empty())
                lost = entity->GetName() + " at frame " + std::to_string(framesRun);
        }
    };
    Run({&level}, 1.0 / framesPerSecond);
    EXPECT_EQ(framesRun, 600);
    EXPECT_EQ(lost, "");
}

INSTANTIATE_TEST_SUITE_P(Shipped, EachLevelAtFrameRate,
                         ::testing::Combine(::testing::ValuesIn(ShippedGame::LevelFiles()),
                                            ::testing::Values(240, 60, 20, 10, 4)),
                         LevelAndRateName);

// A busy machine's frames: a first frame of 4 s (what a level makes on
// first use), then lengths from a sixtieth of a second to 3 s, over and over.
constexpr double LongFirstFrame = 4.0;
const double UnevenFrames[] = {1.0 / 60, 0.12, 1.0 / 60, 3.0,      0.2, 1.0 / 30, 0.5,  1.0 / 60,
                               1.0 / 60, 0.15, 1.2,      1.0 / 60, 0.3, 0.05,     0.125, 2.0};

// Lasts as long as the sequence says: a step sets how long its own frame
// runs, which is the time step of the frame after it.
void TimeFrame(int frame)
{
    const double seconds = frame == 1 ? LongFirstFrame : UnevenFrames[(frame - 2) % std::size(UnevenFrames)];
    VantorEngine::GlobalEngine->GetFrameRateController().UseFixedFrameTime(seconds);
}

// Edges of a box, y up.
using Edges = VantorEngine::Components::Collision::Box;

Edges EdgesOf(const VantorEngine::Components::Collision& box)
{
    return box.GetEdges();
}

// The boxes of a level that nothing moves and that stop bodies.
std::vector<Edges> FixedSolidBoxes(Testing::SteppedLevel& level)
{
    std::vector<Edges> boxes;
    for (Entity* entity : level.GetEntities())
    {
        const auto* box = entity->GetComponent<VantorEngine::Components::Collision>();
        if (box && box->ResolveCollisions && !entity->HasComponent(VantorEngine::ComponentTypes::Physics))
            boxes.push_back(EdgesOf(*box));
    }
    return boxes;
}

// Deeper than the clearance a body keeps on both axes.
bool Inside(const Edges& body, const Edges& solid)
{
    constexpr float Depth = 0.01f;
    return std::min(body.Right, solid.Right) - std::max(body.Left, solid.Left) > Depth &&
           std::min(body.Top, solid.Top) - std::max(body.Bottom, solid.Bottom) > Depth;
}

// Each shipped level played by its route on uneven frames, the keys pressed
// at the moments of game time the route gives: the fox stays out of every
// solid box, and when it falls below the world a death soon follows.
TEST_P(EachLevel, KeepsTheFoxInTheWorldOnUnevenFrames)
{
    const std::string name = ShippedGame::LevelName(GetParam());
    const auto player = ShippedGame::PlayerInGameTime(std::filesystem::exists(ShippedGame::RoutePath(name))
                                                          ? ShippedGame::ReadRoute(name)
                                                          : std::vector<ShippedGame::RouteEvent>());
    double played = 0.0;
    const auto step = [&](Testing::SteppedLevel& running) {
        TimeFrame(running.GetFrame());
        player(running);
        played += VantorEngine::GlobalEngine->GetFrameRateController().GetUnscaledMotionDt();
    };
    // A fall must have ended in a death by then.
    constexpr double LongestFall = 3.0;
    double fallingSince = -1.0;
    std::string fault;
    Testing::SteppedLevel level(GetParam(), Testing::SteppedLevel::Repeat(600, step));
    level.AfterFrame = [&](Testing::SteppedLevel& running) {
        Entity* fox = running.GetEntityByName("Player", false);
        const auto* box = fox ? fox->GetComponent<VantorEngine::Components::Collision>() : nullptr;
        const auto* health = fox ? fox->GetComponent<VantorEngine::Components::Health>() : nullptr;
        if (!box || !fault.empty() || (health && health->Dying))
        {
            fallingSince = -1.0;
            return;
        }
        const Edges body = EdgesOf(*box);
        const std::vector<Edges> solids = FixedSolidBoxes(running);
        const std::string at = " at frame " + std::to_string(running.GetFrame()) + ", x " +
                               std::to_string(body.Left) + ", y " + std::to_string(body.Bottom);
        float lowest = std::numeric_limits<float>::infinity();
        for (const Edges& solid : solids)
        {
            lowest = std::min(lowest, solid.Bottom);
            if (Inside(body, solid))
                fault = "inside a solid box" + at;
        }
        if (!(std::isfinite(body.Left) && std::isfinite(body.Bottom)))
            fault = "lost" + at;
        const bool below = body.Top < lowest;
        if (!below)
            fallingSince = -1.0;
        else if (fallingSince < 0.0)
            fallingSince = played;
        else if (played - fallingSince > LongestFall)
            fault = "below the world with no death" + at;
    };
    Run({&level});
    EXPECT_EQ(fault, "");
}

// Moor's first frame runs 4 s with the right key held: the next frame steps
// a quarter second only, and the fox walks up to the first stone and stops.
TEST_F(ShippedLevels, AFoxHurriedByALongFirstFrameStopsAtTheFirstStone)
{
    float foxRight = 0.0f;
    float stoneLeft = 0.0f;
    float leastHealth = 1.0e9f;
    std::vector<Testing::SteppedLevel::Step> steps(300, nullptr);
    steps[0] = [](Testing::SteppedLevel&) {
        VantorEngine::GlobalEngine->GetFrameRateController().UseFixedFrameTime(LongFirstFrame);
        PushKey(SDL_KEYDOWN, SDLK_d);
    };
    steps[1] = [](Testing::SteppedLevel&) { VantorEngine::GlobalEngine->GetFrameRateController().UseFixedFrameTime(FrameTime); };
    Testing::SteppedLevel level("levels/Moor.json", std::move(steps));
    level.AfterFrame = [&](Testing::SteppedLevel& running) {
        Entity* fox = running.GetEntityByName("Player", true);
        foxRight = EdgesOf(*fox->GetComponent<VantorEngine::Components::Collision>(true)).Right;
        stoneLeft = EdgesOf(*running.GetEntityByName("Stone", true)->GetComponent<VantorEngine::Components::Collision>(true)).Left;
        leastHealth = std::min(leastHealth, fox->GetComponent<VantorEngine::Components::Health>(true)->CurrentHealth);
    };
    Run({&level});
    EXPECT_LE(foxRight, stoneLeft);
    EXPECT_GT(foxRight, stoneLeft - 0.1f);
    EXPECT_GT(leastHealth, 0.0f);
}

// The scree's first stone, picked where it lies beside the fox and grown to
// its full size without being lifted: it grows up from the ground it lies on
// instead of sinking into it and falling through the world.
TEST_F(ShippedLevels, AStoneGrownWhereItLiesStaysOnTheGround)
{
    using Press = ShippedGame::RouteEvent;
    const VantorEngine::Point stone(10.0f, 0.6f);
    const std::vector<Press> route = {{11, Press::KeyDown, SDLK_d, {}},
                                      {111, Press::KeyUp, SDLK_d, {}},
                                      {160, Press::KeyDown, SDLK_SPACE, {}},
                                      {161, Press::KeyUp, SDLK_SPACE, {}},
                                      {170, Press::MouseDown, SDLK_UNKNOWN, stone},
                                      {172, Press::MouseUp, SDLK_UNKNOWN, stone},
                                      {180, Press::KeyDown, SDLK_r, {}},
                                      {300, Press::KeyUp, SDLK_r, {}}};
    std::string fault;
    Edges last{};
    float grownScale = 0.0f;
    Testing::SteppedLevel level("levels/Scree.json",
                                Testing::SteppedLevel::Repeat(400, ShippedGame::Player(route, ShippedGame::RouteRate)));
    level.AfterFrame = [&](Testing::SteppedLevel& running) {
        Entity* found = running.GetEntityByName("LooseStone", true);
        last = EdgesOf(*found->GetComponent<VantorEngine::Components::Collision>(true));
        grownScale = found->GetComponent<VantorEngine::Components::Transform>(true)->ScaleX;
        for (const Edges& solid : FixedSolidBoxes(running))
            if (fault.empty() && Inside(last, solid))
                fault = "inside a solid box at frame " + std::to_string(running.GetFrame()) + ", y " +
                        std::to_string(last.Bottom);
    };
    Run({&level});
    EXPECT_EQ(fault, "");
    EXPECT_FLOAT_EQ(grownScale, 1.2f) << "the stone was not grown";
    EXPECT_NEAR(last.Bottom, 0.0f, 0.01f) << "the stone does not lie on the ground";
    EXPECT_NEAR((last.Left + last.Right) * 0.5f, stone.x, 0.01f);
}

// Rise's lift with the stone and the fox standing on the stone, at every
// pace: the stone set on the lift, which carries both up and down its whole
// swing, or on the high ground's edge where it overhangs the lift's shaft,
// so that the lift comes up under it to the ground's top. Each stays on what
// held it, and nothing sinks into anything.
TEST_F(ShippedLevels, RisesLiftCarriesTheStoneWithTheFoxOnIt)
{
    constexpr VantorEngine::EntityID Lift = 135;
    constexpr VantorEngine::EntityID HighGround = 136;
    struct Placement
    {
        const char* Name;
        // Where the stone's box starts: the lift's middle or the high
        // ground's left edge.
        bool OnTheEdge;
        // What the figures recorded of its runs begin with.
        const char* Key;
    };
    const Placement placements[] = {{"on the lift", false, "OnTheLift"},
                                    {"on the high ground's edge", true, "OnTheEdge"}};
    const auto boxOf = [](Entity* entity) {
        return EdgesOf(*entity->GetComponent<VantorEngine::Components::Collision>(true));
    };
    const auto place = [](Entity* entity, float x, float y) {
        entity->GetComponent<VantorEngine::Components::Transform>(true)->Position = VantorEngine::Point(x, y);
    };
    for (const Placement& placement : placements)
    {
        for (const Testing::Pace& pace : Testing::Paces)
        {
            SCOPED_TRACE(std::string(placement.Name) + ", " + pace.Name);
            // The lift's whole swing and its rise under the overhang, whatever
            // the pace.
            std::vector<Testing::SteppedLevel::Step> steps(
                static_cast<std::size_t>(std::ceil(5.0 / (pace.FrameTime * pace.TimeScale))), nullptr);
            steps[0] = [&](Testing::SteppedLevel& running) {
                VantorEngine::GlobalEngine->GetFrameRateController().SetTimeScale(pace.TimeScale);
                const Edges lift = boxOf(running.GetEntityByID(Lift, true));
                const Edges ground = boxOf(running.GetEntityByID(HighGround, true));
                Entity* stone = running.GetEntityByName("LooseStone", true);
                Entity* fox = running.GetEntityByName("Player", true);
                const Edges stoneBox = boxOf(stone);
                const Edges foxBox = boxOf(fox);
                const float x = placement.OnTheEdge ? ground.Left + 0.3f : (lift.Left + lift.Right) * 0.5f;
                const float bottom = (placement.OnTheEdge ? ground.Top : lift.Top) + 0.001f;
                const float stoneTop = bottom + (stoneBox.Top - stoneBox.Bottom);
                place(stone, x, bottom + (stoneBox.Top - stoneBox.Bottom) * 0.5f);
                place(fox, x, stoneTop + 0.001f + (foxBox.Top - foxBox.Bottom) * 0.5f);
            };
            float low = std::numeric_limits<float>::infinity();
            float high = -low;
            float foxLow = low;
            float foxHigh = -low;
            float deepest = 0.0f;
            std::string fault;
            Testing::SteppedLevel level("levels/Rise.json", std::move(steps));
            level.AfterFrame = [&](Testing::SteppedLevel& running) {
                const Edges lift = boxOf(running.GetEntityByID(Lift, true));
                const Edges ground = boxOf(running.GetEntityByID(HighGround, true));
                const Edges stone = boxOf(running.GetEntityByName("LooseStone", true));
                const Edges fox = boxOf(running.GetEntityByName("Player", true));
                low = std::min(low, lift.Bottom);
                high = std::max(high, lift.Bottom);
                foxLow = std::min(foxLow, fox.Bottom);
                foxHigh = std::max(foxHigh, fox.Bottom);
                std::vector<Edges> solids = FixedSolidBoxes(running);
                solids.push_back(lift);
                solids.push_back(stone);
                for (const Edges& solid : solids)
                {
                    deepest = std::max(deepest, fox.Depth(solid));
                    if (&solid != &solids.back())
                        deepest = std::max(deepest, stone.Depth(solid));
                }
                // The stone rests on the higher of the lift and the ground
                // under it.
                float under = -std::numeric_limits<float>::infinity();
                for (const Edges& holder : {lift, ground})
                    if (holder.Left < stone.Right && stone.Left < holder.Right)
                        under = std::max(under, holder.Top);
                if (fault.empty() && !(std::abs(stone.Bottom - under) <= 0.01f && std::abs(fox.Bottom - stone.Top) <= 0.01f))
                    fault = "the stack came apart at frame " + std::to_string(running.GetFrame());
            };
            Run({&level}, pace.FrameTime);
            const std::string key = std::string(placement.Key) + pace.Key;
            RecordProperty(key + "LiftLow", std::to_string(low));
            RecordProperty(key + "LiftHigh", std::to_string(high));
            RecordProperty(key + "FoxLow", std::to_string(foxLow));
            RecordProperty(key + "FoxHigh", std::to_string(foxHigh));
            RecordProperty(key + "Deepest", std::to_string(deepest));
            EXPECT_EQ(fault, "");
            EXPECT_LE(deepest, 0.0005f);
            EXPECT_NEAR(high - low, 4.0f, 0.01f) << "low " << low << ", high " << high;
        }
    }
}

// The IDs of a level file's lifts: its platforms that go up and down.
std::vector<VantorEngine::EntityID> LiftsOf(const std::string& file)
{
    std::ifstream in(Assets + "/" + file);
    Json::Value level;
    in >> level;
    std::vector<VantorEngine::EntityID> lifts;
    for (const Json::Value& element : level["State"]["Entities"])
        for (const Json::Value& component : element["Entity"]["Components"])
            if (component.isMember("MovingPlatform") && component["MovingPlatform"]["Direction"].asInt() != 0)
                lifts.push_back(element["Entity"]["ID"].asUInt());
    return lifts;
}

// The fox jumps from each lift of a level, set on its middle wherever it is
// in its swing, as high as from where the level starts it, give or take the
// lift's way in one frame.
TEST_P(EachLevel, TheFoxJumpsFromEachLiftAsFromTheGround)
{
    const std::vector<VantorEngine::EntityID> lifts = LiftsOf(GetParam());
    if (lifts.empty())
        GTEST_SKIP() << "no lift";
    // A jump a phase: standing half a second, the press, then a second and a
    // half to rise and come down. The first from the start, one from each
    // lift.
    constexpr int Phase = 120;
    constexpr int Press = 30;
    std::vector<float> heights(lifts.size() + 1, 0.0f);
    float from = 0.0f;
    const auto foxOf = [](Testing::SteppedLevel& running) { return running.GetEntityByName("Player", true); };
    const auto bottomOf = [](Entity* entity) {
        return EdgesOf(*entity->GetComponent<VantorEngine::Components::Collision>(true)).Bottom;
    };
    std::vector<Testing::SteppedLevel::Step> steps(Phase * heights.size(), nullptr);
    for (std::size_t jump = 0; jump < heights.size(); ++jump)
    {
        if (jump > 0)
        {
            const VantorEngine::EntityID lift = lifts[jump - 1];
            steps[jump * Phase] = [&, lift](Testing::SteppedLevel& running) {
                const Edges top = EdgesOf(*running.GetEntityByID(lift, true)->GetComponent<VantorEngine::Components::Collision>(true));
                Entity* fox = foxOf(running);
                const Edges box = EdgesOf(*fox->GetComponent<VantorEngine::Components::Collision>(true));
                fox->GetComponent<VantorEngine::Components::Transform>(true)->Position = VantorEngine::Point(
                    (top.Left + top.Right) * 0.5f, top.Top + 0.001f + (box.Top - box.Bottom) * 0.5f);
                fox->GetComponent<VantorEngine::Components::Physics>(true)->Velocity = VantorEngine::Vector();
            };
        }
        steps[jump * Phase + Press] = [&](Testing::SteppedLevel& running) {
            from = bottomOf(foxOf(running));
            PushKey(SDL_KEYDOWN, SDLK_w);
            PushKey(SDL_KEYUP, SDLK_w);
        };
    }
    Testing::SteppedLevel level(GetParam(), std::move(steps));
    // Up to the top of the jump: a rising lift would carry the fox further
    // once it is back on it.
    bool rising = false;
    level.AfterFrame = [&](Testing::SteppedLevel& running) {
        const int frame = running.GetFrame() - 1;
        rising = frame % Phase == Press || (rising && frame % Phase > Press);
        Entity* fox = foxOf(running);
        if (!rising)
            return;
        float& height = heights[static_cast<std::size_t>(frame / Phase)];
        height = std::max(height, bottomOf(fox) - from);
        rising = fox->GetComponent<VantorEngine::Components::Physics>(true)->Velocity.y > 0.0f;
    };
    Run({&level});
    const float oneFrame = 2.0f * static_cast<float>(FrameTime);
    for (std::size_t lift = 0; lift < lifts.size(); ++lift)
        EXPECT_NEAR(heights[lift + 1], heights[0], oneFrame + 0.01f) << "lift " << lifts[lift];
    EXPECT_GT(heights[0], 2.0f);
}

// One change to the file of the watchers' hollow that throws the fox, or
// what moves it, out of all measure.
struct FileChange
{
    const char* Name;
    std::function<void(Json::Value& state)> Change;
};

std::ostream& operator<<(std::ostream& out, const FileChange& change)
{
    return out << change.Name;
}

// The fields of the named entity's component of that kind; the test fails
// when there is none.
Json::Value& FieldsOf(Json::Value& state, const std::string& entity, const std::string& kind)
{
    for (Json::Value& element : state["Entities"])
        if (element["Entity"]["Name"].asString() == entity)
            for (Json::Value& component : element["Entity"]["Components"])
                if (component.isMember(kind))
                    return component[kind];
    ADD_FAILURE() << entity << " has no " << kind;
    static Json::Value none;
    return none;
}

void RemoveComponent(Json::Value& state, const std::string& entity, const std::string& kind)
{
    for (Json::Value& element : state["Entities"])
        if (element["Entity"]["Name"].asString() == entity)
        {
            Json::Value& components = element["Entity"]["Components"];
            for (Json::ArrayIndex index = 0; index < components.size(); ++index)
                if (components[index].isMember(kind))
                    components.removeIndex(index, nullptr);
        }
}

Json::Value XY(double x, double y)
{
    Json::Value point;
    point["X"] = x;
    point["Y"] = y;
    return point;
}

const FileChange FileChanges[] = {
    {"FoxFarAway", [](Json::Value& state) { FieldsOf(state, "Player", "Transform")["Position"] = XY(1e30, -1e30); }},
    {"CrushingGravity",
     [](Json::Value& state) {
         for (Json::Value& component : state["LevelComponents"])
             if (component.isMember("Physics"))
                 component["Physics"]["Gravity"] = XY(0.0, -1e30);
     }},
    {"RacingPlatform",
     [](Json::Value& state) {
         FieldsOf(state, "Slab", "MovingPlatform")["AwaySpeed"] = 1e30;
         FieldsOf(state, "Slab", "MovingPlatform")["BackSpeed"] = 1e30;
     }},
    {"FoxFlungAway", [](Json::Value& state) { FieldsOf(state, "Player", "Physics")["Velocity"] = XY(1e30, 1e30); }},
    {"FoxDrivenAway",
     [](Json::Value& state) { FieldsOf(state, "Player", "Physics")["Acceleration"] = XY(1e30, -1e30); }},
    {"HeavyFox", [](Json::Value& state) { FieldsOf(state, "Player", "Physics")["Mass"] = 1e20; }},
    {"FoxMassOfTheWrongKind", [](Json::Value& state) { FieldsOf(state, "Player", "Physics")["Mass"] = "heavy"; }},
    {"FoxVelocityThatIsAnObject",
     [](Json::Value& state) {
         FieldsOf(state, "Player", "Physics")["Velocity"]["X"] = Json::Value(Json::objectValue);
     }},
    {"FoxBoxOfTheWrongKind", [](Json::Value& state) { FieldsOf(state, "Player", "Collision")["Width"] = "wide"; }},
    {"FoxWithoutPhysics", [](Json::Value& state) { RemoveComponent(state, "Player", "Physics"); }},
    {"FoxWithoutBox", [](Json::Value& state) { RemoveComponent(state, "Player", "Collision"); }},
    {"InventoryFollowedByNobody",
     [](Json::Value& state) { FieldsOf(state, "Player", "UsefulObjectInventory")["FollowName"] = "Nobody"; }},
};

class EachFileChange : public ShippedLevels, public ::testing::WithParamInterface<FileChange>
{
};

// However far such a number throws things, the level plays the first 300
// frames of its route at 15 a second, the fire jar picked up and thrown,
// without a fault.
TEST_P(EachFileChange, NeverStopsTheGame)
{
    Json::Value level;
    std::ifstream shipped(Assets + "/levels/Hollow.json");
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), shipped, &level, nullptr));
    GetParam().Change(level["State"]);
    std::ofstream("Changed.json") << Json::writeString(Json::StreamWriterBuilder(), level);

    int framesRun = 0;
    Testing::SteppedLevel changed(
        "Changed.json", Testing::SteppedLevel::Repeat(300, ShippedGame::Player(ShippedGame::ReadRoute("Hollow"), 15)));
    changed.AfterFrame = [&framesRun](Testing::SteppedLevel& running) { framesRun = running.GetFrame(); };
    Run({&changed}, 1.0 / 15);
    EXPECT_EQ(framesRun, 300);
}

INSTANTIATE_TEST_SUITE_P(Hollow, EachFileChange, ::testing::ValuesIn(FileChanges),
                         [](const ::testing::TestParamInfo<FileChange>& info) { return info.param.Name; });

// A fox that leaves the world, with no box to stand on or flung past the
// end of it or up into the sky, dies once it is a screen beyond the level's
// boxes and comes back at the level's start; a Player without its box is
// named with its file.
TEST_F(ShippedLevels, AFoxLostFromTheWorldDiesAndComesBack)
{
    struct Case
    {
        const char* Name;
        std::function<void(Json::Value& state)> Change;
        const char* Line;
    };
    const Case cases[] = {
        {"without a box", [](Json::Value& state) { RemoveComponent(state, "Player", "Collision"); },
         "Lost.json: the Player has no Collision"},
        // Past the last box, as nothing it meets on its way lets it through.
        {"flung off the end",
         [](Json::Value& state) {
             FieldsOf(state, "Player", "Transform")["Position"] = XY(200.0, 0.81);
             FieldsOf(state, "Player", "Physics")["Velocity"] = XY(1e20, 0.0);
         },
         nullptr},
        {"flung into the sky", [](Json::Value& state) { FieldsOf(state, "Player", "Physics")["Velocity"] = XY(0.0, 1e20); },
         nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        Json::Value level;
        std::ifstream shipped(Assets + "/levels/Moor.json");
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), shipped, &level, nullptr));
        c.Change(level["State"]);
        std::ofstream("Lost.json") << Json::writeString(Json::StreamWriterBuilder(), level);
        Output.Clear();

        bool died = false;
        bool back = false;
        Testing::SteppedLevel lost("Lost.json", Testing::SteppedLevel::Repeat(150, nullptr));
        lost.AfterFrame = [&](Testing::SteppedLevel& running) {
            Entity* fox = running.GetEntityByName("Player", true);
            const auto* health = fox->GetComponent<VantorEngine::Components::Health>(true);
            died = died || health->Dying;
            const float y = fox->GetComponent<VantorEngine::Components::Transform>(true)->Position.y;
            back = back || (died && !health->Dying && y > 0.0f);
        };
        Run({&lost}, 1.0 / 15);
        EXPECT_TRUE(died);
        EXPECT_TRUE(back);
        const auto printed = Output.Lines();
        if (c.Line)
        {
            EXPECT_NE(std::find(printed.begin(), printed.end(), c.Line), printed.end());
        }
    }
}

// A fire jar lying where the level's file put it, or null.
Entity* PlacedFireJar(Testing::SteppedLevel& level)
{
    for (Entity* entity : level.GetEntities())
    {
        const auto* item = entity->GetComponent<VantorEngine::Components::UsefulObject>();
        if (item && item->Category == VantorEngine::UsefulObjectCategories::Distraction)
            return entity;
    }
    return nullptr;
}

// Whether the thrown jar burns as the carried one does: light and sparks on.
bool Burns(const Entity& jar)
{
    const auto* light = jar.GetComponent<VantorEngine::Components::Light>();
    const auto* sparks = jar.GetComponent<VantorEngine::Components::ParticleEmitter>();
    return light && light->Active && sparks && sparks->Active &&
           jar.HasComponent(VantorEngine::ComponentTypes::ParticleSystem);
}

// How many of the entity's sparks are alive: an emitter that is on may still
// give none.
std::size_t LiveSparks(const Entity& entity)
{
    const auto* system = entity.GetComponent<VantorEngine::Components::ParticleSystem>();
    return system ? system->GetParticles().size() : 0;
}

// In every level with a fire jar, the jar dropped onto the fox is picked up,
// sparks over the fox's head, and thrown with e burns on every frame after,
// in flight and where it comes to rest, its sparks alive from the frame
// after the throw on.
TEST_F(ShippedLevels, AThrownFireJarKeepsItsFlame)
{
    constexpr int ThrowFrame = 20;
    constexpr int Frames = 150;
    std::vector<std::string> levelsWithJars;
    for (const std::string& file : ShippedGame::LevelFiles())
    {
        SCOPED_TRACE(file);
        bool hasJar = false;
        int thrownFrames = 0;
        int flyingFrames = 0;
        int darkFrames = 0;
        int sparklessFrames = 0;
        std::size_t carriedSparks = 0;
        bool resting = false;
        VantorEngine::Point last;
        std::vector<Testing::SteppedLevel::Step> steps(Frames, nullptr);
        steps[0] = [&hasJar](Testing::SteppedLevel& level) {
            Entity* jar = PlacedFireJar(level);
            Entity* fox = level.GetEntityByName("Player", false);
            hasJar = jar && fox;
            // Dropped from just above the fox's head.
            if (hasJar)
            {
                const VantorEngine::Point centre = fox->GetComponent<VantorEngine::Components::Transform>(true)->Position;
                jar->GetComponent<VantorEngine::Components::Transform>(true)->Position =
                    centre + VantorEngine::Vector(0.0f, 1.5f);
            }
        };
        steps[ThrowFrame] = [&carriedSparks](Testing::SteppedLevel& level) {
            if (const Entity* follower = level.GetEntityByName("FollowMesh", false))
                carriedSparks = LiveSparks(*follower);
            PushKey(SDL_KEYDOWN, SDLK_e);
            PushKey(SDL_KEYUP, SDLK_e);
        };
        Testing::SteppedLevel level(file, std::move(steps));
        level.AfterFrame = [&](Testing::SteppedLevel& running) {
            for (Entity* entity : running.GetEntities())
            {
                if (entity->GetName().rfind("Distraction", 0) != 0)
                    continue;
                const VantorEngine::Point at =
                    entity->GetComponent<VantorEngine::Components::Transform>(true)->Position;
                resting = thrownFrames > 0 && VantorEngine::Point::DistanceSquared(at, last) < 1.0e-8f;
                flyingFrames += thrownFrames > 0 && !resting;
                last = at;
                ++thrownFrames;
                darkFrames += !Burns(*entity);
                sparklessFrames += thrownFrames > 1 && LiveSparks(*entity) == 0;
            }
        };
        Run({&level});
        if (!hasJar)
            continue;
        levelsWithJars.push_back(ShippedGame::ShortName(file));
        EXPECT_EQ(thrownFrames, Frames - ThrowFrame) << "thrown once, on the frame of the press";
        EXPECT_GT(flyingFrames, 10);
        EXPECT_TRUE(resting);
        EXPECT_EQ(darkFrames, 0);
        EXPECT_EQ(sparklessFrames, 0);
        EXPECT_GT(carriedSparks, 0u);
    }
    EXPECT_FALSE(levelsWithJars.empty());
}

// The shipped levels heard through a sound layer that reads the game's own
// bank, on SDL's silent output.
class HeardLevels : public ShippedLevels
{
protected:
    ~HeardLevels() override
    {
        if (Engine)
            Engine->SoundManager = nullptr;
    }

    void RunHeard(std::vector<VantorEngine::State*> states)
    {
        MakeEngine(std::move(states));
        Engine->GetFrameRateController().UseFixedFrameTime(FrameTime);
        Sound = std::make_unique<VantorEngine::Modules::SoundManager>();
        Engine->SoundManager = Sound.get();
        RunMainLoop();
    }

    int Playing(const std::string& name) const { return Testing::SoundsPlaying(*Sound, name); }

private:
    Testing::ScopedVariable AudioDriver{"SDL_AUDIODRIVER", "dummy"};
    std::unique_ptr<VantorEngine::Modules::SoundManager> Sound;
};

// Whether a stone is being grown or shrunk: picked, with r or f held.
bool Scaling(Testing::SteppedLevel& level)
{
    for (Entity* entity : level.GetEntities())
    {
        const auto* scale = entity->GetComponent<VantorEngine::Components::ScaleWithKeyboard>();
        if (scale && scale->Active && (scale->UpHeld || scale->DownHeld))
            return true;
    }
    return false;
}

// Along the route of each level that takes the slow mode, to the last press
// of Space, r or f: the mode is heard exactly while it is on, and a stone's
// scaling exactly while a picked stone has r or f held.
TEST_F(HeardLevels, TheSlowModeAndTheScalingAreHeardWhileTheyLast)
{
    std::vector<std::string> levelsWithTheMode;
    for (const std::string& file : ShippedGame::LevelFiles())
    {
        const std::string name = ShippedGame::LevelName(file);
        if (!std::filesystem::exists(ShippedGame::RoutePath(name)))
            continue;
        const std::vector<ShippedGame::RouteEvent> route = ShippedGame::ReadRoute(name);
        int lastPress = 0;
        for (const ShippedGame::RouteEvent& event : route)
            if (event.Key == SDLK_SPACE || event.Key == SDLK_r || event.Key == SDLK_f)
                lastPress = std::max(lastPress, event.Frame);
        if (lastPress == 0)
            continue;
        SCOPED_TRACE(name);
        levelsWithTheMode.push_back(name);
        int modeFrames = 0;
        int scalingFrames = 0;
        std::string modeFault;
        std::string scalingFault;
        Testing::SteppedLevel level(
            file, Testing::SteppedLevel::Repeat(lastPress + 30, ShippedGame::Player(route, ShippedGame::RouteRate)));
        level.AfterFrame = [&](Testing::SteppedLevel& running) {
            const bool mode = running.GetEntityByName("Player", true)
                                  ->GetComponent<VantorEngine::Components::TransformModeControls>(true)
                                  ->InTransformMode;
            const bool scaling = Scaling(running);
            modeFrames += mode;
            scalingFrames += scaling;
            // The first fault of each kind says enough.
            const std::string frame = "frame " + std::to_string(running.GetFrame());
            if (modeFault.empty() && Playing("event_transform_mode01") != (mode ? 1 : 0))
                modeFault = frame + (mode ? ": the mode is not heard" : ": the mode is heard after it");
            if (scalingFault.empty() && Playing("event_transform_scale01") != (scaling ? 1 : 0))
                scalingFault = frame + (scaling ? ": the scaling is not heard" : ": the scaling is heard after it");
        };
        RunHeard({&level});
        EXPECT_GT(modeFrames, 0);
        EXPECT_GT(scalingFrames, 0);
        EXPECT_EQ(modeFault, "");
        EXPECT_EQ(scalingFault, "");
    }
    EXPECT_FALSE(levelsWithTheMode.empty());
}

// Each level but the last, played by its recorded route at 60, 45, 30 and 20
// frames a second (the presses at the same moments), is left by its exit;
// the level before the last runs on through both finales back to the title.
class EachRoute : public ShippedLevels, public ::testing::WithParamInterface<std::tuple<std::string, int>>
{
};

TEST_P(EachRoute, CrossesTheLevel)
{
    const auto& [file, framesPerSecond] = GetParam();
    const std::vector<std::string> files = ShippedGame::LevelFiles();
    const auto at = std::find(files.begin(), files.end(), file);
    ASSERT_TRUE(at != files.end() && at + 1 != files.end());
    const bool lastLevel = at + 2 == files.end();
    const std::string name = ShippedGame::LevelName(*at);
    // Long enough for a route of a minute and a half, and for the finales.
    const std::size_t frames = static_cast<std::size_t>(90 * framesPerSecond);
    std::string track;
    float leastHealth = 1.0e9f;
    Testing::SteppedLevel level(
        *at, Testing::SteppedLevel::Repeat(frames, ShippedGame::Player(ShippedGame::ReadRoute(name), framesPerSecond)));
    level.AfterFrame = Tracker(track, leastHealth, framesPerSecond);
    Testing::SteppedLevel finale(files.back(), Testing::SteppedLevel::Repeat(frames, nullptr));
    Testing::Arrival next(lastLevel ? "MainMenu" : ShippedGame::LevelName(*(at + 1)));
    if (lastLevel)
        Run({&level, &finale, &next}, 1.0 / framesPerSecond);
    else
        Run({&level, &next}, 1.0 / framesPerSecond);
    EXPECT_TRUE(next.Reached) << name << " is left for " << next.GetName() << "; the fox went\n" << track;
    EXPECT_GT(leastHealth, 0.0f) << "the fox died on the way\n" << track;
    EXPECT_EQ(FailureLines(), std::vector<std::string>());
}

std::vector<std::string> LevelsWithExits()
{
    std::vector<std::string> files = ShippedGame::LevelFiles();
    if (!files.empty())
        files.pop_back();
    return files;
}

INSTANTIATE_TEST_SUITE_P(Shipped, EachRoute,
                         ::testing::Combine(::testing::ValuesIn(LevelsWithExits()),
                                            ::testing::Values(ShippedGame::RouteRate, 30, 20, 45)),
                         LevelAndRateName);
}
