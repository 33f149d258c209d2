#pragma once

#include <string>

#include "engine/core/Component.h"

namespace VantorEngine
{
class Event;
}

namespace VantorEngine::Components
{
// A level exit. When the entity named TriggerObjectName starts touching the
// exit's box, the game slows to OnSwitchTimeScale, the screen fades to black
// over FadeOutTime seconds of real time, and then the State named LevelName
// takes over. Holds its "CollisionStarted" subscription for as long as it
// lives.
class ChangeLevelOnCollide : public Component
{
public:
    ChangeLevelOnCollide(Entity& owner, bool active = true, const std::string& levelName = "",
                         const std::string& triggerObjectName = "", const std::string& triggerSoundName = "",
                         float onSwitchTimeScale = 0.0f, float fadeOutTime = 3.0f);
    ~ChangeLevelOnCollide() override;

    ChangeLevelOnCollide(const ChangeLevelOnCollide&) = delete;
    ChangeLevelOnCollide& operator=(const ChangeLevelOnCollide&) = delete;

    void Serialize(Serializer& serializer) override;
    // Missing keys read as false, "" and 0: a file without "FadeOutTime"
    // switches at once.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // Subscribes to the "CollisionStarted" delivered to this entity.
    void Initialize() override;
    // Once triggered and while active: advances the fade by unscaled time and
    // darkens the current State's renderer overlay, then asks for LevelName
    // every frame from FadeOutTime on.
    void Update() override;

    // Prints a line for every partner; only the trigger entity, matched by
    // exact name, starts the exit and sets the time scale again each time.
    // An exit to a level the game does not have says so and leaves the
    // player in control: fading out to nowhere would end the game.
    void OnCollisionStarted(const Event* event);

    // Only the fade and the switch wait for it: a trigger still slows time.
    bool Active;
    std::string LevelName;
    std::string TriggerObjectName;
    // Kept for the file format; no sound plays.
    std::string TriggerSoundName;
    float OnSwitchTimeScale;
    float FadeOutTime;

private:
    // True, with a line naming the level and the file that asks for it,
    // when no State has the name LevelName.
    bool LeadsNowhere() const;
    void DarkenScreen() const;

    bool Triggered = false;
    // Real seconds since the trigger.
    float FadeElapsed = 0.0f;
};
}
