#pragma once

#include <memory>
#include <string>

#include "engine/core/State.h"
#include "engine/core/WorldEdges.h"

namespace VantorEngine
{
class LevelComponent;
class Serializer;

// The State of one level file: rebuilt from the file on every Initialize (the
// first may use the document its constructor read), and running the level
// frame: sound, input, entities, level components with lighting and drawing
// held to the end, presenting, then a pending checkpoint restore and the
// deferred deletions. A level whose file is missing is skipped.
class Level : public State
{
public:
    // What the constructor keeps of the file it reads for the level's name.
    enum class Keep
    {
        // The name alone: the first Initialize reads the file again. For a
        // list of levels, played later if at all, whose documents would
        // otherwise all be held meanwhile.
        NameOnly,
        // The whole document, until the first Initialize builds from it: a
        // level played right after it is made is read and parsed once.
        DocumentForFirstInitialize
    };

    // Takes the level's name from the file; builds nothing yet. A file that
    // does not parse, or a name of the wrong kind, throws an Exception that
    // names the file.
    explicit Level(const std::string& file, Keep keep = Keep::NameOnly);
    ~Level() override;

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
    // Builds the level from the kept document, else from the file; false
    // when the file is missing.
    bool Build();

    std::string FilePath;
    // The document the constructor read, kept until the first Initialize.
    std::unique_ptr<Serializer> FirstDocument;
    // The file was not there at the last Initialize.
    bool Missing = false;
    WorldEdges Edges;
};
}
