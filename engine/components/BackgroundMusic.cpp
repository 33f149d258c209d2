/*
 * Plays one named sound event for as long as the component lives. The first Update starts it and
 * clears Start, and the destructor stops it by the same name, so MusicName must not change in
 * between.
 */
#include "engine/components/BackgroundMusic.h"

#include "engine/components/SoundEmitter.h"
#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/modules/SoundManager.h"

namespace VantorEngine::Components
{
namespace
{
// Shared by writing and reading, so the two cannot drift apart.
const std::string Key = "BackgroundMusic";
}

BackgroundMusic::BackgroundMusic(Entity& owner, const std::string& musicName)
    : Component(owner, 0), MusicName(musicName)
{
    Log::Line(MusicName);
}

BackgroundMusic::~BackgroundMusic()
{
    // There may be no sound manager, in which case there is nothing to stop.
    if (Modules::SoundManager* sound = SoundEmitter::GetSoundManager())
        sound->StopEvent(MusicName);
}

void BackgroundMusic::Serialize(Serializer& serializer)
{
    serializer.WriteUint("Type", static_cast<unsigned>(GetType()));
    Serializer fields = serializer.GetChild(Key);
    fields.WriteUint("Type", static_cast<unsigned>(GetType()));
    fields.WriteString("MusicName", MusicName);
    serializer.Append(fields, Key);
}

void BackgroundMusic::Deserialize(Serializer& serializer)
{
    serializer.ViewChild(Key).ReadString("MusicName", MusicName);
}

ComponentType BackgroundMusic::GetType() const
{
    return ComponentTypes::BackgroundMusic;
}

void BackgroundMusic::Update()
{
    if (!Start)
        return;
    // Played directly, not through the emitter's shortcut: an empty name is
    // still reported by the sound manager.
    if (Modules::SoundManager* sound = SoundEmitter::GetSoundManager())
    {
        sound->PlayEvent(MusicName);
        sound->SetEventVolume(1.0f, MusicName);
    }
    // Cleared even when no sound manager was found, so the start is not tried again.
    Start = false;
}
}
