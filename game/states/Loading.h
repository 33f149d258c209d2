#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/modules/Asset.h"
#include "game/states/Screen.h"

// Loads every listed asset, one per frame, then moves on.
class Loading : public Screen
{
public:
    // gameFile is kept for reference; the asset list comes from the file system.
    explicit Loading(const std::string& gameFile);

    void Initialize() override;
    void Update() override;
    void Deinitialize() override;

private:
    std::string GameFile;
    std::vector<VantorEngine::Modules::Asset> Assets;
    std::size_t NextAsset = 0;
};
