#pragma once

#include <string>

#include "engine/core/State.h"
#include "engine/core/WorldEdges.h"

namespace VantorEngine
{
class LevelComponent;

// The State of one level file: rebuilt from the file on every Initialize, and
// running the level frame: sound, input, entities, level components with
// lighting and drawing held to the end, presenting, then a pending
// checkpoint restore and the deferred deletions. A level whose file is
// missing is skipped.
class Level : public State
{
public:
    // Takes the level's name from the file; builds nothing yet.
    explicit Level(const std::string& file);

    void Load() override;
    void Initialize() override;
    void Update() override;
    void Deinitialize() override;
    void Unload() override;

    // The level file.
    std::string GetSource() const override;

private:
    // Runs every level component but the light and the renderer, which come
    // after, light first.
    void UpdateLevelComponents();
    // Rebuilds the level from the checkpoint's snapshot, when one was asked
    // for and there is a checkpoint.
    void CarryOutRestore();
    // Draws the first frame once, unseen, so that what it makes on first use
    // (textures, meshes, fonts, the driver's programs) is made during the
    // load and the first timed frame costs what the later ones do.
    void PrepareFirstFrame();
    // Goes on to the next State, or ends the game when there is no other.
    void LeaveMissingLevel();

    std::string FilePath;
    // The file was not there at the last Initialize.
    bool Missing = false;
    WorldEdges Edges;
};
}
