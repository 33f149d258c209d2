#include "engine/core/Level.h"

#include <exception>
#include <memory>

#include "engine/core/Exception.h"
#include "engine/core/LevelComponent.h"
#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/graphics/Window.h"
#include "engine/modules/Engine.h"
#include "engine/modules/SoundManager.h"

namespace VantorEngine
{
namespace
{
// Reads the level file and hands it to read. A value of the wrong kind stops
// the game as a syntax error does, and like it names the file, so the one
// line the game leaves behind says where to look.
template <typename Read>
void ReadLevelFile(const std::string& path, Read read)
{
    Serializer document;
    document.ReadFile(path);
    try
    {
        read(document);
    }
    catch (const std::exception& failure)
    {
        throw Exception(path + ": " + failure.what());
    }
}
}

Level::Level(const std::string& file) : State("Generic State Name"), FilePath(file)
{
    ReadLevelFile(FilePath, [this](const Serializer& document) {
        std::string name;
        document.ViewChild("State").ReadString("Name", name);
        SetName(name);
    });
}

void Level::Load()
{
}

void Level::Initialize()
{
    // A missing file has been reported and leaves the level empty.
    ReadLevelFile(FilePath, [this](Serializer& document) { Deserialize(document); });
    GlobalEngine->GetFrameRateController().SetTimeScale(1.0);
    SetCursorVisible(false);
}

void Level::Update()
{
    Log::Line("Level Update");
    if (Modules::SoundManager* sound = GlobalEngine->GetSoundManager())
        sound->Update();
    GlobalEngine->GetInput().Poll();
    UpdateEntities();
    UpdateLevelComponents();
    DrawDebugCollision();
    if (Window* window = GlobalEngine->GetWindow())
        window->UpdateGameWindow();
    CarryOutRestore();
    DeleteMarkedEntities();
}

void Level::Deinitialize()
{
    DeleteAllEntities();
    DeleteAllLevelComponents();
    SetCursorVisible(true);
}

void Level::Unload()
{
}

void Level::UpdateLevelComponents()
{
    LevelComponent* light = nullptr;
    LevelComponent* renderer = nullptr;
    const auto& levelComponents = GetLevelComponents();
    for (std::size_t i = 0, count = levelComponents.size(); i < count && i < levelComponents.size(); ++i)
    {
        LevelComponent* levelComponent = levelComponents[i].get();
        switch (levelComponent->GetType())
        {
        case ComponentTypes::Light:
            Log::Line("Skipping lighting");
            light = levelComponent;
            break;
        case ComponentTypes::Renderer:
            Log::Line("Skipping Renderer");
            renderer = levelComponent;
            break;
        default:
            Log::Line("Updating level component");
            levelComponent->Update(GetEntities());
        }
    }
    if (light)
        light->Update(GetEntities());
    if (renderer)
        renderer->Update(GetEntities());
}

void Level::CarryOutRestore()
{
    if (!RestoreRequested)
        return;
    RestoreRequested = false;
    const LevelComponent* checkpoint = GetLevelComponent(ComponentTypes::Checkpoint);
    const Serializer* snapshot = checkpoint ? checkpoint->GetSnapshot() : nullptr;
    if (!snapshot)
        return;
    // The restore deletes the checkpoint that holds the snapshot.
    Serializer copy = *snapshot;
    Restore(copy);
}
}
