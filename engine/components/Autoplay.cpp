/*
 * Simulates a player by dispatching key events on timers. Update adds the frame time to three
 * timers; a direction timer that falls due flips its key through ToggleWhenDue, while the jump
 * timer sends a press and a release at once. Both paths end in SendKey, which takes the key code
 * from the owner's CharacterController, so changed bindings are followed.
 */
#include "engine/components/Autoplay.h"

#include "engine/components/CharacterController.h"
#include "engine/core/Entity.h"
#include "engine/core/KeyboardEvent.h"
#include "engine/core/Serializer.h"
#include "engine/math/Random.h"
#include "engine/modules/Engine.h"
#include "engine/modules/EventDispatcher.h"

namespace VantorEngine::Components
{
Autoplay::Autoplay(Entity& owner, bool active, float leftToggleTime, float rightToggleTime, float jumpTime,
                   float randomTime)
    : Component(owner, ComponentTypes::CharacterController), Active(active), LeftToggleTime(leftToggleTime),
      RightToggleTime(rightToggleTime), JumpTime(jumpTime), RandomTime(randomTime)
{
}

void Autoplay::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    // The child's name and its field names must match those in Deserialize, or saved settings are
    // not found again.
    Serializer fields = serializer.GetChild("Autoplay");
    fields.WriteBool("Active", Active);
    fields.WriteFloat("LeftToggleTime", LeftToggleTime);
    fields.WriteFloat("RightToggleTime", RightToggleTime);
    fields.WriteFloat("JumpTime", JumpTime);
    fields.WriteFloat("RandomTime", RandomTime);
    serializer.Append(fields, "Autoplay");
}

void Autoplay::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("Autoplay");
    fields.ReadBool("Active", Active);
    fields.ReadFloat("LeftToggleTime", LeftToggleTime);
    fields.ReadFloat("RightToggleTime", RightToggleTime);
    fields.ReadFloat("JumpTime", JumpTime);
    fields.ReadFloat("RandomTime", RandomTime);
}

ComponentType Autoplay::GetType() const
{
    return ComponentTypes::Autoplay;
}

void Autoplay::Update()
{
    // The timers stand still here, so they later go on from where they stopped.
    if (!Active || !Parent->HasComponent(ComponentTypes::CharacterController))
        return;
    const float dt = static_cast<float>(GlobalEngine->GetFrameRateController().GetDt());
    LeftTimer += dt;
    RightTimer += dt;
    JumpTimer += dt;
    ToggleWhenDue(LeftTimer, LeftToggleTime, LeftPressed, &CharacterController::LeftKey);
    ToggleWhenDue(RightTimer, RightToggleTime, RightPressed, &CharacterController::RightKey);
    if (JumpTimer >= JumpTime)
    {
        // Down and up go out in the same update, so unlike the direction keys this one needs no
        // pressed flag.
        SendKey(&CharacterController::JumpKey, true);
        SendKey(&CharacterController::JumpKey, false);
        JumpTimer = RestartTime();
    }
}

void Autoplay::SendKey(int CharacterController::*key, bool down)
{
    // The key is read as each event is made: a listener of the one before
    // may have changed it, or removed the controller.
    const CharacterController* controller = Parent->GetComponent<CharacterController>();
    if (!controller)
        return;
    const KeyboardEvent event(down ? "KeyDown" : "KeyUp", controller->*key, down ? 1 : 0);
    GlobalEngine->GetEventDispatcher().Dispatch(&event, this);
}

void Autoplay::ToggleWhenDue(float& timer, float toggleTime, bool& pressed, int CharacterController::*key)
{
    if (timer < toggleTime)
        return;
    // The flags begin false, so the first event is a press, the next a release. The flag flips and
    // the timer restarts even if SendKey finds no controller.
    pressed = !pressed;
    SendKey(key, pressed);
    timer = RestartTime();
}

float Autoplay::RestartTime() const
{
    // With a toggle time of 2 and a RandomTime of 0.5, the timer restarts between -0.5 and 0.5, so
    // the next event is due after 1.5 to 2.5 seconds. Time past the due moment is dropped.
    return RandomFloat(-RandomTime, RandomTime);
}
}
