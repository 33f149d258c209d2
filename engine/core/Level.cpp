/*
 * Plays one level from its file: the constructor reads the name, Initialize builds the content
 * through Build, Update runs a frame and Deinitialize deletes what was built. FirstDocument can
 * carry the parsed file from the constructor to the first Build. Missing, set by Initialize, turns
 * the next Update into leaving the level. Restoring and deleting come last in a frame, when the
 * passes over entities and level components are done.
 */
#include "engine/core/Level.h"

#include <memory>
#include <new>

#include "engine/components/Camera.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/LevelComponent.h"
#include "engine/core/Log.h"
#include "engine/core/OutOfMemory.h"
#include "engine/core/Serializer.h"
#include "engine/graphics/Window.h"
#include "engine/levelcomponents/Light.h"
#include "engine/levelcomponents/Renderer.h"
#include "engine/modules/Engine.h"
#include "engine/modules/SoundManager.h"

namespace VantorEngine
{
namespace
{
// What a level needs to show anything that it lacks, as "no renderer, no
// camera, ..."; empty when it has all of it.
std::string WhatTheLevelLacks(Level& level)
{
    std::string lacking;
    const auto lack = [&lacking](const char* what) { lacking += (lacking.empty() ? "" : ", ") + std::string(what); };
    const auto* renderer = level.GetLevelComponent<LevelComponents::Renderer>(ComponentTypes::Renderer);
    // The camera is looked up through the renderer, so a level without one reports both: "no
    // renderer, no camera".
    const Entity* camera = renderer ? level.GetEntityByID(renderer->GetCurrentCamera(), false) : nullptr;
    if (!renderer)
        lack("no renderer");
    if (!camera || !camera->GetComponent<Components::Camera>() || !camera->GetComponent<Components::Transform>())
        lack("no camera");
    if (level.GetEntities().empty())
        lack("no entities");
    return lacking;
}
}

// The whole constructor is tried, so memory running out names the file also
// before it is opened.
Level::Level(const std::string& file, Keep keep)
try : State("Generic State Name"), FilePath(file)
{
    auto document = std::make_unique<Serializer>();
    const bool found = document->ReadFile(FilePath);
    Serializer::ReadNamingFile(FilePath, *document, [this](const Serializer& read) {
        std::string name;
        read.ViewChild("State").ReadString("Name", name);
        SetName(name);
    });
    // A file that was not found leaves FirstDocument null, so the first Build looks for it again.
    if (found && keep == Keep::DocumentForFirstInitialize)
        FirstDocument = std::move(document);
}
catch (const std::bad_alloc& failure)
{
    // The members are already destroyed when a constructor's handler runs, so the file is named
    // from the parameter and not from FilePath.
    OutOfMemory::Rethrow(failure, file);
}

// Defined where Serializer's full definition is included, which FirstDocument's unique_ptr needs
// to delete it.
Level::~Level() = default;

void Level::Load()
{
}

void Level::Initialize()
{
    // A missing file leaves the level empty; its first frame moves on.
    Missing = !Build();
    if (Missing)
        Log::Line("Skipping " + FilePath + ": the level file is missing");
    else if (const std::string lacking = WhatTheLevelLacks(*this); !lacking.empty())
        Log::Line(FilePath + " will show nothing: " + lacking);
    WorldEdges::ReportIncompletePlayer(*this, FilePath);
    // Has to follow Build, since it measures the level that was built.
    Edges.Measure(*this);
    PrepareFirstFrame();
    // The frame rate controller belongs to the engine and outlives the level, so a time scale left
    // by an earlier one ends here.
    GlobalEngine->GetFrameRateController().SetTimeScale(1.0);
    SetCursorVisible(false);
}

void Level::Update()
{
    if (Missing)
    {
        LeaveMissingLevel();
        return;
    }
    Log::Line("Level Update");
    // The sound manager and the window may be absent; the rest of the frame runs without them.
    if (Modules::SoundManager* sound = GlobalEngine->GetSoundManager())
        sound->Update();
    GlobalEngine->GetInput().Poll();
    UpdateEntities();
    // Runs after the entities, so the level components work on what the entities did this frame.
    UpdateLevelComponents();
    Edges.Check(*this);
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

std::string Level::GetSource() const
{
    return FilePath;
}

bool Level::Build()
{
    const auto build = [this](Serializer& document) { Deserialize(document); };
    if (!FirstDocument)
        return Serializer::ReadFileThen(FilePath, build);
    // Gone once built from: a restart reads the file again, as ever.
    const std::unique_ptr<Serializer> document = std::move(FirstDocument);
    // A kept document means the constructor found the file, so this path always counts as built.
    Serializer::ReadNamingFile(FilePath, *document, build);
    return true;
}

void Level::LeaveMissingLevel()
{
    // An empty level has no way out of its own. The choice waits for the
    // first frame: the game-state manager sets Continue after Initialize.
    Modules::GameStateManager& manager = GlobalEngine->GetGameStateManager();
    // A count of 1 gives Quit, 2 or more gives NextState.
    manager.SetAction(manager.GetStateCount() > 1 ? Modules::NextState : Modules::Quit);
}

void Level::UpdateLevelComponents()
{
    LevelComponent* light = nullptr;
    LevelComponent* renderer = nullptr;
    const auto& levelComponents = GetLevelComponents();
    // The count is taken once, so level components appended during the pass wait for the next
    // frame. The second test ends the loop when the list has shrunk: with 5 at the start and 3
    // left, it stops at index 3.
    for (std::size_t i = 0, count = levelComponents.size(); i < count && i < levelComponents.size(); ++i)
    {
        LevelComponent* levelComponent = levelComponents[i].get();
        switch (levelComponent->GetType())
        {
        case ComponentTypes::Light:
            // Only put off, whatever the log says: the light and the renderer are updated after
            // the loop. Of several lights, the last in the list is the one remembered.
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

void Level::PrepareFirstFrame()
{
    auto* renderer = GetLevelComponent<LevelComponents::Renderer>(ComponentTypes::Renderer);
    if (!renderer || !GlobalEngine->GetWindow())
        return;
    // Light first, then renderer, the same order as in a played frame.
    if (auto* light = GetLevelComponent<LevelComponents::Light>(ComponentTypes::Light))
        light->Prepare(GetEntities());
    renderer->Prepare(GetEntities());
}

void Level::CarryOutRestore()
{
    if (!RestoreRequested)
        return;
    // Cleared before the checks below, so a request without a checkpoint or snapshot is dropped
    // and not tried again every frame.
    RestoreRequested = false;
    const LevelComponent* checkpoint = GetLevelComponent(ComponentTypes::Checkpoint);
    const Serializer* snapshot = checkpoint ? checkpoint->GetSnapshot() : nullptr;
    if (!snapshot)
        return;
    // The restore deletes the checkpoint that holds the snapshot.
    Serializer copy = *snapshot;
    Restore(copy);
    // The restore has rebuilt the level, so what Initialize measured no longer applies.
    Edges.Measure(*this);
}
}
