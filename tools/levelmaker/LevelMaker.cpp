// Builds the game's blueprints and levels with the engine's own components
// and writes them as the game reads them.
//
//   levelmaker <assets folder>
//
// writes <assets>/blueprints/* and <assets>/levels/*.

#include <memory>
#include <string>

#include "engine/components/Camera.h"
#include "engine/components/Light.h"
#include "engine/components/UsefulObject.h"
#include "engine/core/DebugFlags.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/levelcomponents/Collision.h"
#include "engine/levelcomponents/Light.h"
#include "engine/levelcomponents/Physics.h"
#include "engine/modules/Engine.h"
#include "engine/platform/Process.h"
#include "tools/levelmaker/EntityBuilder.h"
#include "tools/levelmaker/LevelBuilder.h"
#include "tools/levelmaker/MoorLevels.h"
#include "tools/levelmaker/MoorPieces.h"

namespace
{
using namespace VantorEngine;

// The fox the player steers on the how-to-play screen and in the test
// level, three and three quarter times the size of the moor's fox.
EntityBuilder Fox(const Point& position)
{
    MoorPieces::FoxBuild large;
    large.Position = position;
    large.Scale = 3.0f;
    large.ZOrder = 1;
    large.BlendingMode = 0;
    large.Acceleration = 150.0f;
    large.Drag = 6.0f;
    large.JumpSpeed = 50.0f;
    large.ThrowVector = Vector(30.0f, 20.0f);
    large.BalloonMass = 0.5f;
    large.BalloonJumpSpeed = 75.0f;
    EntityBuilder fox = MoorPieces::Fox(large);
    MoorPieces::FoxInventory(fox, large);
    return fox;
}

// What the fox carries floats above its head on this follower, which shows
// the carried item's mesh; a fire jar also lights its glow and sparks.
EntityBuilder FollowMesh()
{
    EntityBuilder follower("FollowMesh", Point(0.0f, 0.0f), 1.6f, 1.6f, 2);
    follower.Body().Model("", EntityBuilder::White, 0).Follow(Vector(-1.0f, 4.5f), 8.0f, 0.0f, 1.0f);
    follower.Light(Color(1.0f, 0.6f, 0.2f, 1.0f), 7.0f).Embers(Color(1.0f, 0.7f, 0.3f, 1.0f), 0.3f);
    follower.Get().GetComponent<Components::Light>(true)->Active = false;
    return follower;
}

// A balloon or a fire jar lying about: a solid body the fox picks up by
// touching it.
EntityBuilder Item(const std::string& name, const std::string& mesh, UsefulObjectCategory category)
{
    EntityBuilder item(name, Point(0.0f, 0.0f), 2.0f, 2.0f, 1);
    item.Body().Box(1.1f, 2.0f).Model(mesh, EntityBuilder::White, 0);
    item.Add(std::make_unique<Components::UsefulObject>(item.Get(), category));
    return item;
}

EntityBuilder FireJar()
{
    EntityBuilder jar = Item("FireJar", "Color.json", UsefulObjectCategories::Distraction);
    jar.Light(Color(1.0f, 0.55f, 0.2f, 1.0f), 6.0f);
    return jar;
}

void WriteBlueprints(const std::string& folder)
{
    WriteDocument(MoorPieces::Wisp(0).Blueprint(), folder + "/Wisp");
    WriteDocument(Fox(Point(0.0f, 0.0f)).Blueprint(), folder + "/Player");
    WriteDocument(FollowMesh().Blueprint(), folder + "/FollowMesh");
    WriteDocument(Item("Balloon", "Balloon.json", UsefulObjectCategories::Balloon).Blueprint(), folder + "/Balloon");
    WriteDocument(FireJar().Blueprint(), folder + "/FireJar");
}

// The collision test screen's level: a camera, the fox (5716, whose
// inventory the screen tunes), a floor and a crate for its ray to cross.
void WriteCollisionTest(const std::string& folder)
{
    LevelBuilder level("Collision Test");
    EntityBuilder camera("Camera", Point(0.0f, 0.0f));
    camera.Add(std::make_unique<Components::Camera>(camera.Get(), 0.0f, 1.0f, 50.0f, 1.0f));
    level.Add(camera, 1);
    level.Add(Fox(Point(-4.0f, 5.0f)), 5716);
    level.Add(EntityBuilder("Ground", Point(0.0f, -10.0f), 20.0f, 1.0f)
                  .Box(2.0f, 2.0f)
                  .Model("1-1Block.json", Color(0.35f, 0.4f, 0.3f, 1.0f)),
              2);
    level.Add(EntityBuilder("Crate", Point(0.0f, -5.0f)).Box(2.0f, 2.0f).Model("1-1Block.json",
                                                                             Color(0.55f, 0.4f, 0.25f, 1.0f)),
              3);

    level.AddLevelComponent(std::make_unique<LevelComponents::Physics>(level.Owner(), Vector(0.0f, -100.0f)));
    level.AddLevelComponent(std::make_unique<LevelComponents::Collision>(level.Owner(), 0.25f));
    level.AddLevelComponent(std::make_unique<LevelComponents::Light>(level.Owner(), Color(0.8f, 0.8f, 0.8f, 1.0f)));
    level.AddRenderer(1, Color(0.05f, 0.05f, 0.08f, 1.0f));
    level.Write(folder + "/Collision_Test");
}
}

int main(int argc, char** argv)
{
    VantorEngine::Platform::Process::IgnoreWriteFailureSignals();
    if (argc != 2)
    {
        Log::Line("usage: levelmaker <assets folder>");
        return 2;
    }
    // Level components subscribe to events as they are made, and components
    // let go of their subscriptions as they go: they need an engine.
    Engine engine({}, 60, DebugFlags());
    const std::string assets = argv[1];
    try
    {
        WriteBlueprints(assets + "/blueprints");
        WriteMoorLevels(assets);
        WriteCollisionTest(assets + "/levels");
    }
    catch (const Exception& failure)
    {
        Log::Line(failure.GetInfo());
        return 1;
    }
    return 0;
}
