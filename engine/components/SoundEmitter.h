#pragma once

#include <string>

#include "engine/core/Component.h"

namespace VantorEngine::Modules
{
class SoundManager;
}

namespace VantorEngine::Components
{
// Gives an entity a sound event that starts with it, and carries the
// shortcuts through which components and screens play, stop, pause and set
// the volume of sound events by name. The shortcuts ignore an empty name, so
// a component whose sound is left empty stays silent.
class SoundEmitter : public Component
{
public:
    explicit SoundEmitter(Entity& owner);
    // Stops the start sound when it was played on start and is still kept.
    ~SoundEmitter() override;

    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // The first update plays the start sound; later ones do nothing.
    void Update() override;

    static void Play(const std::string& name);
    static void Stop(const std::string& name);
    static void SetPause(bool pause, const std::string& name);
    static void SetVolume(float volume, const std::string& name);
    static void SetGameVolume(float level);

    // The engine's sound manager; null outside a run, when nothing can play.
    static Modules::SoundManager* GetSoundManager();

    bool PlaySoundOnStart = true;
    std::string StartSound;

private:
    // Fields are read after construction, so the start sound waits for the
    // first update.
    bool StartPending = true;
};
}
