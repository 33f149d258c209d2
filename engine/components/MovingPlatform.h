#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace VantorEngine::Components
{
// Swings its entity back and forth along one axis around where it started,
// MaxMove either way, with a pause at each end. It only sets the body's
// velocity; the collision pass moves the platform and carries its riders.
// The legs take the motion step that bodies take, and each ends exactly at
// its end, however long the frame; the pauses keep real time. A leg the
// collision pass cuts short ends where the platform stopped.
class MovingPlatform : public Component
{
public:
    // The legs: 0 pause, 1 away (left or down), 2 back (right or up).
    enum Action : std::uint8_t
    {
        Pause = 0,
        Away = 1,
        Back = 2,
    };

    // Needs a Transform, a collision box and a physics body already on owner.
    // A new platform first moves away.
    MovingPlatform(Entity& owner, float awaySpeed, float backSpeed, float affectedFieldHeight, float maxMove,
                   float pauseTimer, std::uint8_t direction);

    // The progress is stored too, so a checkpoint restores a platform
    // mid-swing.
    void Serialize(Serializer& serializer) override;
    // An element without either action starts moving away.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // One step of the current action; an unknown action does nothing.
    void Update() override;

    void UpdateAway(float dt);
    void UpdateBack(float dt);
    void UpdatePause(float dt);

    // The current action's velocity, times this frame's time step when
    // timesDt is set.
    Vector GetVelocity(bool timesDt) const;

    // 0 is the x axis; anything else counts as the y axis.
    bool IsHorizontal() const;

    // The collision pass moved the platform shortBy less than this frame's
    // step of its leg (a body was in the way, or a rider would not fit): the
    // leg ends where it stopped, the platform pauses and then turns back, and
    // the ends of its swing stay where they were. A velocity that no leg set
    // (an unknown action's) is left alone.
    void StopShort(float shortBy);

    float AwaySpeed;
    float BackSpeed;
    // Half the swing.
    float MaxMove;
    // Seconds of each pause.
    float PauseTimer;
    std::uint8_t Direction;
    // How far from the platform's top a body's bottom may lie to be carried.
    float AffectedFieldHeight;
    std::uint8_t CurrentAction = Away;
    std::uint8_t NextAction = Away;
    // Distance covered on the current leg.
    float Moved = 0.0f;
    float CurrentPauseTimer = 0.0f;

private:
    // Sets the velocity on the axis, sign giving the way, and ends the leg
    // at MaxMove: its last step's velocity covers only what is left of it.
    // Numbers out of measure are held as LegStep holds them.
    void UpdateLeg(float speed, float sign, float dt, Action next);
};
}
