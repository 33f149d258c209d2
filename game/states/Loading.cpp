#include "game/states/Loading.h"

#include "engine/modules/Engine.h"

using namespace VantorEngine;

Loading::Loading(const std::string& gameFile)
    : Screen("Loading"),
      GameFile(gameFile)
{
}

void Loading::Initialize()
{
    Assets = GlobalEngine->GetFileSystem().GetAllAssets();
    NextAsset = 0;
}

void Loading::Update()
{
    Screen::Update();
    if (NextAsset < Assets.size())
        GlobalEngine->GetFileSystem().LoadAsset(Assets[NextAsset++]);
    else
        GlobalEngine->GetGameStateManager().SetAction(Modules::NextState);
}

void Loading::Deinitialize()
{
    Screen::Deinitialize();
    Assets.clear();
}
