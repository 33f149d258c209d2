/*
 * Feeds raw bytes to the engine's file loaders by way of one file in the working directory. Each
 * entry point gives Guarded its bytes and a lambda; Guarded writes the file, then runs the lambda,
 * which loads it either by name or through ReadDocument. The file is overwritten by every call, so
 * readers must not run side by side in one folder. AllReaders pairs the entry points with names
 * for callers that choose one at run time.
 */
#include "fuzz/FileReaders.h"

#include <fstream>
#include <memory>

#include <SDL.h>
#include <json/json.h>

#include "engine/core/Entity.h"
#include "engine/core/Exception.h"
#include "engine/core/Level.h"
#include "engine/core/Serializer.h"
#include "engine/graphics/BitmapFontReader.h"
#include "engine/graphics/WindowProperties.h"
#include "engine/modules/EntryPoint.h"
#include "engine/modules/FileSystem.h"
#include "engine/modules/ResourceManager.h"
#include "engine/modules/Engine.h"
#include "engine/platform/SoundSample.h"
#include "engine/platform/SoundSystem.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshAnimation.h"

namespace Fuzzing
{
namespace
{
const char* const InputFile = "fuzz-input";

void Save(const std::uint8_t* data, std::size_t size)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the read opens the file. Opening it truncates, so a short input keeps no tail of a longer
    // one before it.
    std::ofstream(InputFile, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Runs a read the way the game meets it: failures the game reports and
// survives are caught here, everything else reaches the fuzzer.
template <typename Read>
void Guarded(const std::uint8_t* data, std::size_t size, Read read)
{
    Save(data, size);
    try
    {
        // What the lambda builds is local to it, so a throw destroys it before the handlers below
        // run.
        read();
    }
    catch (const VantorEngine::Exception&)
    {
    }
    catch (const Json::Exception&)
    {
    }
}

// Called inside the guarded lambdas, so whatever the parse throws meets Guarded's handlers.
VantorEngine::Serializer ReadDocument()
{
    VantorEngine::Serializer document;
    document.ReadFile(InputFile);
    return document;
}
}

void ReadLevel(const std::uint8_t* data, std::size_t size)
{
    Guarded(data, size, [] {
        VantorEngine::Level level(InputFile);
        level.Initialize();
        // The saved copy is thrown away: writing it makes the level's saving code run on fuzzed
        // values, while the level is still initialized.
        VantorEngine::Serializer saved;
        level.Serialize(saved);
        level.Deinitialize();
    });
}

void ReadBlueprint(const std::uint8_t* data, std::size_t size)
{
    Guarded(data, size, [] {
        VantorEngine::Serializer document = ReadDocument();
        VantorEngine::Entity entity("", true);
        entity.DeserializeBlueprint(document);
    });
}

void ReadGameFile(const std::uint8_t* data, std::size_t size)
{
    Guarded(data, size, [] {
        VantorEngine::Modules::FileSystem::ReadAssetList(InputFile);
        // Reached only if the asset list was read without a throw; both loaders get the same
        // bytes.
        VantorEngine::StateList levels;
        VantorEngine::LoadLevelList(InputFile, levels);
    });
}

void ReadWindowConfig(const std::uint8_t* data, std::size_t size)
{
    Guarded(data, size, [] {
        VantorEngine::WindowProperties properties;
        properties.Load(InputFile);
    });
}

void ReadMesh(const std::uint8_t* data, std::size_t size)
{
    Guarded(data, size, [] {
        VantorEngine::Serializer document = ReadDocument();
        VantorEngine::Mesh mesh;
        mesh.Deserialize(document);
    });
}

void ReadMeshAnimation(const std::uint8_t* data, std::size_t size)
{
    Guarded(data, size, [] {
        VantorEngine::Serializer document = ReadDocument();
        VantorEngine::MeshAnimation animation;
        animation.Deserialize(document);
    });
}

void ReadFont(const std::uint8_t* data, std::size_t size)
{
    Guarded(data, size, [] {
        // The manager belongs to the running engine and outlives this call, so the font is
        // unloaded under the name it was loaded by.
        VantorEngine::Modules::ResourceManager& resources = VantorEngine::GlobalEngine->GetResourceManager();
        resources.LoadFont(InputFile);
        resources.UnloadFont(InputFile);
    });
}

void ReadPicture(const std::uint8_t* data, std::size_t size)
{
    Guarded(data, size, [] {
        VantorEngine::Modules::ResourceManager& resources = VantorEngine::GlobalEngine->GetResourceManager();
        resources.LoadTexture(InputFile);
        resources.UnloadTexture(InputFile);
    });
}

void ReadSoundBank(const std::uint8_t* data, std::size_t size)
{
    // A bank's sound lines open the audio output: the dummy driver takes it
    // on every machine, sound card or not, so the files they name are still
    // decoded.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    Guarded(data, size, [] {
        // Owned by the lambda, so the system is gone before the driver hint is reset below.
        std::unique_ptr<VantorEngine::Platform::SoundSystem> system;
        VantorEngine::Platform::SoundSystem::Create(system, VantorEngine::Platform::SoundSystem::HeaderVersion);
        system->Initialize(16);
        VantorEngine::Platform::SoundBank* bank = nullptr;
        system->LoadBankFile(InputFile, bank);
    });
    // Runs after a reported failure too, since Guarded swallows those, so the dummy driver is not
    // forced on sound opened later.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

void ReadSoundFile(const std::uint8_t* data, std::size_t size)
{
    Guarded(data, size, [] { VantorEngine::Platform::SoundSample::Load(InputFile); });
}

const std::vector<NamedReader>& AllReaders()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<NamedReader> readers = {
        {"level", ReadLevel},
        {"blueprint", ReadBlueprint},
        {"gamefile", ReadGameFile},
        {"windowconfig", ReadWindowConfig},
        {"mesh", ReadMesh},
        {"meshanimation", ReadMeshAnimation},
        {"font", ReadFont},
        {"picture", ReadPicture},
        {"soundbank", ReadSoundBank},
        {"soundfile", ReadSoundFile},
    };
    return readers;
}
}
