#pragma once

namespace VantorEngine::Modules
{
// The kinds of folder the file system knows. The codes are stored in
// "Game.json", so they must keep their values.
enum AssetType : int
{
    Levels = 0,
    Blueprints = 1,
    Sounds = 2,
    Meshes = 3,
    Animations = 4,
    Images = 5,
    Fonts = 6,
    Documents = 7,
    Save = 8
};
}
