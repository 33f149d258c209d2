/*
 * Spreads asset loading over the frames of a moving screen: Initialize builds the scene and takes
 * the asset list, and Update works through that list. AssetIndex carries the progress from frame
 * to frame, as the count of assets loaded and the position of the next one. When it reaches the
 * size of the list, Update asks the game-state manager for the next state instead.
 */
#include "game/states/Loading.h"

#include "engine/components/Follow.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/modules/Engine.h"
#include "engine/modules/FileSystem.h"
#include "game/states/ScreenScenery.h"

using namespace VantorEngine;

Loading::Loading(const std::string& gameFile)
    : Screen("Loading"),
      GameFile(gameFile)
{
}

void Loading::Initialize()
{
    Screen::Initialize();
    BuildScene();
    Assets = GlobalEngine->GetFileSystem().GetAllAssets();
    // An empty list would divide by zero; without one, 40 assets give a BarStep of 20 / 40 = 0.5,
    // which brings the bar to BackBar's width with the last asset.
    if (!Assets.empty())
    {
        BarStep = BarLength / static_cast<float>(Assets.size());
        AngleStep = static_cast<float>(6.283185307179586 / static_cast<double>(Assets.size()));
    }
    AssetIndex = 0;
}

void Loading::BuildScene()
{
    ScreenScenery scenery(*this);
    scenery.NightBackdrop();

    const Point foxPosition(0.0f, 0.0f);
    scenery.RunningFox(foxPosition, 5.0f, false);
    const EntityID fox = GetEntityByName("Player", true)->GetID();

    // The wisp keeps the blueprint's speed here and starts right beside the fox.
    Entity& wisp = scenery.Wisp(Point(-25.0f, 0.0f), true);
    if (auto* follow = wisp.GetComponent<Components::Follow>())
    {
        follow->Offset.x = -2.0f;
        follow->Offset.y = 2.5f;
        follow->FollowEntityID = fox;
        // Starts the wisp at its offset from the fox, (-2, 2.5), instead of the spawn point (-25,
        // 0).
        if (auto* transform = wisp.GetComponent<Components::Transform>())
            transform->Position = Point(foxPosition.x + follow->Offset.x, foxPosition.y + follow->Offset.y);
    }

    scenery.AddModel("BackBar", Point(0.0f, -5.0f), BarLength, 1.0f, "1-1Block.json", Color(0.0f, 0.0f, 0.0f, 1.0f), 0);
    // Added after BackBar so that it is drawn over it; LoadNextAsset finds it by this name.
    scenery.AddModel("Bar", Point(0.0f, -5.0f), 0.0f, 1.0f, "1-1Block.json", Color(1.0f, 1.0f, 1.0f, 1.0f), 0);
}

void Loading::Update()
{
    UpdateSound();
    PollInput();
    UpdateAll();
    if (AssetIndex < Assets.size())
        LoadNextAsset();
    else
        GlobalEngine->GetGameStateManager().SetAction(Modules::NextState);
    Present();
}

void Loading::LoadNextAsset()
{
    if (Entity* bar = GetEntityByName("Bar", false))
        bar->GetComponent<Components::Transform>(true)->ScaleX += BarStep;
    const Modules::Asset asset = Assets[AssetIndex];
    GlobalEngine->GetFileSystem().LoadAsset(asset);
    Log::Line("Loaded " + asset.File);
    ++AssetIndex;
}
