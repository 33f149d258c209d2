#pragma once

#include <string>
#include <vector>

#include "engine/modules/Asset.h"
#include "game/states/Screen.h"

// Loads every file of the asset folders, one per frame, while the fox runs
// in place, the wisp follows it and a white bar grows over a black one; then
// the next screen.
class Loading : public Screen
{
public:
    // gameFile is kept for reference; the asset list comes from the file system.
    explicit Loading(const std::string& gameFile);

    void Initialize() override;
    // The screen frame, then at most one asset loaded (or, once all are, the
    // next screen asked for), then the frame presented.
    void Update() override;

private:
    // Builds the running fox, the wisp beside it and the two bars.
    void BuildScene();
    // Grows the bar by one step, loads the next asset and says so.
    void LoadNextAsset();

    std::string GameFile;
    std::vector<VantorEngine::Modules::Asset> Assets;
    // Stored only: one turn shared out among the assets.
    float AngleStep = 0.0f;
    float BarLength = 20.0f;
    float BarStep = 0.0f;
    unsigned AssetIndex = 0;
};
