/*
 * Plays a named sound event on an entity's first update and stops it when the component is
 * destroyed. The static calls all reach the sound manager through GetSoundManager and do nothing
 * when it is null, so callers need no check of their own. Sounds are addressed by name alone, and
 * no handle to a playing one is kept here.
 */
#include "engine/components/SoundEmitter.h"

#include "engine/core/Serializer.h"
#include "engine/modules/Engine.h"
#include "engine/modules/SoundManager.h"

namespace VantorEngine::Components
{
namespace
{
// Shared by Serialize and Deserialize, which must agree on the element's name.
const std::string Key = "SoundEmitter";
}

SoundEmitter::SoundEmitter(Entity& owner) : Component(owner, ComponentTypes::Transform)
{
}

SoundEmitter::~SoundEmitter()
{
    // Also asked for when no update has come yet and the sound was never started.
    if (PlaySoundOnStart)
        Stop(StartSound);
}

void SoundEmitter::Serialize(Serializer& serializer)
{
    serializer.WriteUint("Type", static_cast<unsigned>(GetType()));
    Serializer fields = serializer.GetChild(Key);
    fields.WriteUint("Type", static_cast<unsigned>(GetType()));
    fields.WriteString("startSound", StartSound);
    fields.WriteBool("playSoundOnStart", PlaySoundOnStart);
    serializer.Append(fields, Key);
}

void SoundEmitter::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild(Key);
    fields.ReadString("startSound", StartSound);
    fields.ReadBool("playSoundOnStart", PlaySoundOnStart);
}

ComponentType SoundEmitter::GetType() const
{
    return ComponentTypes::SoundEmitter;
}

void SoundEmitter::Update()
{
    if (!StartPending)
        return;
    // Cleared before PlaySoundOnStart is looked at, so switching that flag on after the first
    // update plays nothing.
    StartPending = false;
    if (PlaySoundOnStart)
        Play(StartSound);
}

Modules::SoundManager* SoundEmitter::GetSoundManager()
{
    // The engine is tested first because the destructor comes through here too, possibly when no
    // engine is left.
    return GlobalEngine ? GlobalEngine->GetSoundManager() : nullptr;
}

void SoundEmitter::Play(const std::string& name)
{
    Modules::SoundManager* sound = GetSoundManager();
    if (sound && !name.empty())
        sound->PlayEvent(name);
}

void SoundEmitter::Stop(const std::string& name)
{
    Modules::SoundManager* sound = GetSoundManager();
    if (sound && !name.empty())
        sound->StopEvent(name);
}

void SoundEmitter::SetPause(bool pause, const std::string& name)
{
    Modules::SoundManager* sound = GetSoundManager();
    if (!sound || name.empty())
        return;
    if (pause)
        sound->PauseEvent(name);
    else
        sound->ResumeEvent(name);
}

void SoundEmitter::SetVolume(float volume, const std::string& name)
{
    Modules::SoundManager* sound = GetSoundManager();
    if (sound && !name.empty())
        sound->SetEventVolume(volume, name);
}

void SoundEmitter::SetGameVolume(float level)
{
    // Acts on the game buses rather than on one event, so there is no name to check.
    if (Modules::SoundManager* sound = GetSoundManager())
        sound->SetGameBusesVolume(level);
}
}
