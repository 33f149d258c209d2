/*
 * Load reads the level and then adds to it, with AddShown as the shared base for the follower and
 * the boxes. Components are built as unique_ptr and handed to their entity, so the code here keeps
 * only borrowed pointers and references. Initialize and Deinitialize form a pair around the
 * ambience. In between, Update runs one frame in a fixed order, with the ray cast after the
 * entities have moved and before the picture is shown.
 */
#include "game/states/TovinState.h"

#include <limits>
#include <memory>
#include <string>

#include "engine/components/Collision.h"
#include "engine/components/Follow.h"
#include "engine/components/Model.h"
#include "engine/components/Physics.h"
#include "engine/components/SoundEmitter.h"
#include "engine/components/Transform.h"
#include "engine/components/UsefulObject.h"
#include "engine/components/UsefulObjectInventory.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "engine/levelcomponents/Renderer.h"
#include "engine/levelcomponents/UsefulObject.h"
#include "engine/math/Ray.h"
#include "engine/modules/AssetType.h"
#include "engine/modules/Engine.h"
#include "engine/modules/FileSystem.h"

using namespace VantorEngine;

namespace
{
const char* const Ambience = "ambience_forest_night01";
// The entity of the test level that carries the inventory.
constexpr EntityID Carrier = 5716;
const Color White(1.0f, 1.0f, 1.0f, 1.0f);

// Adds neither a separator nor an extension: the name goes straight onto the end of what GetPath
// returns.
std::string InFolder(Modules::AssetType type, const std::string& name)
{
    return GlobalEngine->GetFileSystem().GetPath(type) + name;
}
}

TovinState::TovinState()
    : Screen("Tovin's State")
{
}

void TovinState::Load()
{
    // A missing file still empties the State and leaves it nameless.
    Serializer level;
    // Reading comes first because Deserialize empties the State: anything added before it would be
    // lost.
    level.ReadFile(InFolder(Modules::AssetType::Levels, "Collision_Test"));
    Deserialize(level);

    // "balloon" is also the name AddBalloonBlueprint saves under, so the two must change together.
    AddLevelComponent(std::make_unique<LevelComponents::UsefulObject>(*this, "balloon", "distraction"));
    // Ownership went to the State in the call above, so the component is fetched back to set its
    // meshes.
    auto* usefulObjects = GetLevelComponent<LevelComponents::UsefulObject>(ComponentTypes::UsefulObject);
    usefulObjects->BalloonMesh = "Balloon.json";
    usefulObjects->DistractionMesh = "Color.json";

    AddFollower();
    TuneInventory();
    AddBalloonBlueprint();
    AddBox("Ceiling", Point(0.0f, 15.0f), 20.0f, 1.0f, true);
    AddBox("LeftWall", Point(-10.0f, 0.0f), 1.0f, 20.0f, true);
    AddBox("RightWall", Point(10.0f, 0.0f), 1.0f, 20.0f, false);
}

void TovinState::AddFollower()
{
    Entity& follower = AddShown("Follow", Point(0.0f, 10.0f), 5.0f, 5.0f, "", White);
    follower.AddComponent(std::make_unique<Components::Follow>(follower, true, 0.0f, 1.0f, Carrier,
                                                               Vector(0.0f, 2.0f), 10.0f));
}

void TovinState::TuneInventory()
{
    Entity* carrier = GetEntityByID(Carrier, false);
    // With no entity 5716, as after a missing level file, or no inventory on it, the tuning is
    // skipped and Load goes on.
    if (auto* inventory = carrier ? carrier->GetComponent<Components::UsefulObjectInventory>() : nullptr)
    {
        inventory->BalloonJumpSpeed = 100.0f;
        inventory->NormalJumpSpeed = 50.0f;
    }
}

void TovinState::AddBalloonBlueprint()
{
    // The entity is not only a template: it stays in the scene at y 30, above the ceiling at y 15.
    // A component added after SaveToFile would be missing from the blueprint.
    Entity* object = AddEntity("Object");
    object->AddComponent(std::make_unique<Components::Transform>(*object, Point(0.0f, 30.0f), 1.0f, 1.0f, 0.0f, 0, false));
    object->AddComponent(std::make_unique<Components::Physics>(*object, 1.0f));
    object->AddComponent(std::make_unique<Components::Collision>(*object, 2.0f, 2.0f, false));
    object->AddComponent(std::make_unique<Components::Model>(*object, true, false, false, "1-1Block.json", "",
                                                             Color(1.0f, 0.0f, 0.0f, 1.0f), 0, false, false, false,
                                                             false, 24.0f, 0u, ""));
    auto item = std::make_unique<Components::UsefulObject>(*object, UsefulObjectCategories::Balloon);
    // Called while item still owns the component, since the move below leaves item null.
    item->Initialize();
    object->AddComponent(std::move(item));
    // The blueprint the useful objects above throw as a balloon, rewritten
    // from this very entity on every load.
    object->SaveToFile(InFolder(Modules::AssetType::Blueprints, "balloon"));
}

// A mesh reaches one scale to each side of its position: the ceiling at (0, 15) with scales 20 and
// 1 is drawn from x -20 to 20 and y 14 to 16.
void TovinState::AddBox(const std::string& name, const Point& position, float scaleX, float scaleY, bool solid)
{
    Entity& box = AddShown(name, position, scaleX, scaleY, "1-1Block.json", White);
    // Drawn first, boxed after: the Model stays the entity's second component.
    box.AddComponent(std::make_unique<Components::Collision>(box, 2.0f, 2.0f, solid));
}

Entity& TovinState::AddShown(const std::string& name, const Point& position, float scaleX, float scaleY,
                             const std::string& mesh, const Color& color)
{
    Entity* entity = AddEntity(name);
    entity->AddComponent(std::make_unique<Components::Transform>(*entity, position, scaleX, scaleY, 0.0f, 0, false));
    entity->AddComponent(std::make_unique<Components::Model>(*entity, true, false, false, mesh, "", color, 0, false,
                                                             false, false, false, 24.0f, 0u, ""));
    // The reference lets a caller append its own components after these two, as AddBox and
    // AddFollower do.
    return *entity;
}

void TovinState::Initialize()
{
    Screen::Initialize();
    // Played through the class, not an entity's component, so Deinitialize has to stop it by the
    // same name.
    Components::SoundEmitter::Play(Ambience);
}

void TovinState::Update()
{
    UpdateSound();
    PollInput();
    UpdateAll();
    // Needs the positions UpdateAll has just produced, and must precede Present to be seen in this
    // frame.
    DrawRay();
    DrawDebugCollision();
    Present();
    // Last, so entities marked during the update still exist while the ray is cast and the boxes
    // are drawn.
    DeleteMarkedEntities();
}

void TovinState::DrawRay()
{
    auto* renderer = GetLevelComponent<LevelComponents::Renderer>(ComponentTypes::Renderer);
    // The hits are used for drawing alone, so without a renderer the cast is skipped too.
    if (!renderer)
        return;
    // Start and direction are the same every frame, so a change in the hits comes from the
    // entities.
    Ray ray(Point(-5.0f, 0.0f), Vector(1.0f, -1.0f), 20.0f, std::numeric_limits<unsigned>::max());
    const std::vector<RayHit> hits = ray.CheckCollisions(GetEntities(), nullptr);
    renderer->SetDrawingColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    renderer->DrawArrow(ray.GetStart(), ray.GetScaledVector());
    for (const RayHit& hit : hits)
        renderer->DrawRectangleFilled(hit.Point, 1.0f, 1.0f, 0.0f, 0);
}

void TovinState::Deinitialize()
{
    Screen::Deinitialize();
    Components::SoundEmitter::Stop(Ambience);
}
