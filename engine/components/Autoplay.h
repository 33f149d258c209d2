#pragma once

#include "engine/core/Component.h"

namespace VantorEngine::Components
{
class CharacterController;

// Plays the fox by itself: while active it presses and releases the
// character controller's direction keys and taps its jump key on timers with
// a random spread, through ordinary key events that every key listener hears.
class Autoplay : public Component
{
public:
    // Needs a character controller already on owner.
    Autoplay(Entity& owner, bool active, float leftToggleTime, float rightToggleTime, float jumpTime,
             float randomTime);

    // The settings only; the timers and the faked keys are not stored.
    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // Advances the timers and sends the key events that fall due; nothing
    // while inactive or without a controller.
    void Update() override;

    bool Active;
    // Seconds between two changes of each key, before the random spread.
    float LeftToggleTime;
    float RightToggleTime;
    float JumpTime;
    // Each timer restarts anywhere within this many seconds of zero.
    float RandomTime;
    float LeftTimer = 0.0f;
    float RightTimer = 0.0f;
    float JumpTimer = 0.0f;
    bool LeftPressed = false;
    bool RightPressed = false;

private:
    // Sends "KeyDown" (state 1) or "KeyUp" (state 0) for one of the
    // controller's keys.
    void SendKey(int CharacterController::*key, bool down);
    // Flips a faked direction key once its timer has run out.
    void ToggleWhenDue(float& timer, float toggleTime, bool& pressed, int CharacterController::*key);
    float RestartTime() const;
};
}
