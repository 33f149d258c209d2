#include "game/states/HowToPlay.h"

#include <memory>
#include <string>

#include "engine/components/Collision.h"
#include "engine/components/Follow.h"
#include "engine/components/Model.h"
#include "engine/components/Transform.h"
#include "engine/components/UsefulObject.h"
#include "engine/components/UsefulObjectInventory.h"
#include "engine/core/Entity.h"
#include "engine/levelcomponents/Collision.h"
#include "engine/levelcomponents/Physics.h"
#include "engine/levelcomponents/UsefulObject.h"
#include "engine/modules/AssetType.h"
#include "engine/modules/Engine.h"
#include "engine/modules/FileSystem.h"
#include "game/menus/LoadLevel.h"
#include "game/states/ScreenScenery.h"

using namespace VantorEngine;

namespace
{
// The key code of E.
constexpr int ThrowKey = 101;
// Far enough to stand for "without end" in either direction.
constexpr float Endless = 9999999.0f;

std::string Blueprint(const std::string& name)
{
    return GlobalEngine->GetFileSystem().GetPath(Modules::AssetType::Blueprints) + name;
}
}

HowToPlay::HowToPlay()
    : Screen("HowToPlay")
{
}

void HowToPlay::Initialize()
{
    Screen::Initialize();
    ScreenScenery scenery(*this);
    scenery.Camera();
    scenery.Light(Color(0.5f, 0.5f, 0.5f, 1.0f));
    AddGameplay();
    scenery.Background(-10);
    scenery.BackgroundMask(-9);
    AddFoxAndFollower();
    AddItems();
    AddBounds();
    // Over everything else.
    if (auto* wisp = scenery.Wisp(ScreenScenery::SubMenuPosition).GetComponent<Components::Transform>())
        wisp->ZOrder = 10000;
    scenery.Menu("Menu", ScreenScenery::SubMenuPosition, ScreenScenery::MenuStart::Open,
                 std::make_unique<MenuItems::LoadLevel>("Main Menu", "MainMenu"));
    scenery.AddPicture("HowToPlay", Point(0.0f, 0.0f), 30.0f, "HowToPlay.png", true, -8);
    scenery.Music("ambience_wind01");
}

void HowToPlay::AddGameplay()
{
    // Physics comes first, so gravity reaches the bodies the collision pass
    // moves in the same frame.
    AddLevelComponent(std::make_unique<LevelComponents::Physics>(*this, Vector(0.0f, -100.0f)));
    AddLevelComponent(std::make_unique<LevelComponents::Collision>(*this, 0.25f));
    AddLevelComponent(std::make_unique<LevelComponents::UsefulObject>(*this, "Balloon.json", ""));
    // A throw spawns the same blueprints as the items lying here.
    auto* usefulObjects = GetLevelComponent<LevelComponents::UsefulObject>(ComponentTypes::UsefulObject);
    usefulObjects->BalloonArchetypeName = "Balloon";
    usefulObjects->DistractionArchetypeName = "FireJar";
    // What the follower shows while the fox carries one.
    usefulObjects->BalloonMesh = "Balloon.json";
    usefulObjects->DistractionMesh = "Color.json";
}

void HowToPlay::AddFoxAndFollower()
{
    // The fox keeps its generated name: this screen has no "Player".
    Entity* fox = SpawnEntity(Blueprint("Player"), Point(0.0f, 0.0f), "");
    Entity* follower = SpawnEntity(Blueprint("FollowMesh"), Point(0.0f, 0.0f), "FollowMesh");
    if (auto* follow = follower->GetComponent<Components::Follow>())
        follow->FollowEntityID = fox->GetID();
    // Neither gravity nor the collision pass may move the follower.
    follower->DeleteComponent(ComponentTypes::Physics);
    auto* inventory = fox->GetComponent<Components::UsefulObjectInventory>(true);
    inventory->FollowName = "FollowMesh";
    inventory->ThrowKey = ThrowKey;
}

void HowToPlay::AddItems()
{
    Entity* balloon = SpawnEntity(Blueprint("Balloon"), Point(-15.0f, 0.0f), "");
    Entity* fireJar = SpawnEntity(Blueprint("FireJar"), Point(15.0f, 0.0f), "");
    // Each must be an item: a blueprint without one stops the game here.
    balloon->GetComponent<Components::UsefulObject>(true);
    fireJar->GetComponent<Components::UsefulObject>(true);
}

void HowToPlay::AddBounds()
{
    Entity& floor = AddWall("Floor", Point(0.0f, -10.0f), Endless, 1.0f, -7);
    floor.AddComponent(std::make_unique<Components::Model>(floor, false, false, false, "1-1Block.json", "",
                                                           Color(1.0f, 1.0f, 1.0f, 1.0f), 0, false, false, false,
                                                           false, 24.0f, 0u, ""));
    AddWall("Left", Point(-40.0f, 0.0f), 1.0f, Endless, 0);
    AddWall("Right", Point(40.0f, 0.0f), 1.0f, Endless, 0);
}

Entity& HowToPlay::AddWall(const std::string& name, const Point& position, float scaleX, float scaleY, int zOrder)
{
    Entity* wall = AddEntity(name);
    wall->AddComponent(std::make_unique<Components::Transform>(*wall, position, scaleX, scaleY, 0.0f, zOrder, false));
    wall->AddComponent(std::make_unique<Components::Collision>(*wall, 2.0f, 2.0f, true, 0.0f, 0.0f));
    return *wall;
}

void HowToPlay::Update()
{
    Screen::Update();
    DeleteMarkedEntities();
}
