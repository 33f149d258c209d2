#include "engine/components/MovingPlatform.h"

#include "engine/components/Physics.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "engine/math/LegStep.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
namespace
{
std::uint8_t ReadByte(const Serializer& fields, const std::string& name)
{
    int value = 0;
    fields.ReadInt(name, value);
    return static_cast<std::uint8_t>(value);
}

float FrameDt()
{
    return static_cast<float>(GlobalEngine->GetFrameRateController().GetMotionDt());
}
}

MovingPlatform::MovingPlatform(Entity& owner, float awaySpeed, float backSpeed, float affectedFieldHeight,
                               float maxMove, float pauseTimer, std::uint8_t direction)
    : Component(owner, ComponentTypes::Transform | ComponentTypes::Collision | ComponentTypes::Physics),
      AwaySpeed(awaySpeed), BackSpeed(backSpeed), MaxMove(maxMove), PauseTimer(pauseTimer), Direction(direction),
      AffectedFieldHeight(affectedFieldHeight)
{
}

void MovingPlatform::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("MovingPlatform");
    fields.WriteFloat("MaxMove", MaxMove);
    fields.WriteFloat("AwaySpeed", AwaySpeed);
    fields.WriteFloat("BackSpeed", BackSpeed);
    fields.WriteFloat("AffectedFieldHeight", AffectedFieldHeight);
    fields.WriteFloat("PauseTimer", PauseTimer);
    fields.WriteInt("Direction", Direction);
    fields.WriteInt("CurrentAction", CurrentAction);
    fields.WriteInt("NextAction", NextAction);
    fields.WriteFloat("Moved", Moved);
    fields.WriteFloat("CurrentPauseTimer", CurrentPauseTimer);
    fields.WriteULongLong("Type", GetType());
    serializer.Append(fields, "MovingPlatform");
}

void MovingPlatform::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("MovingPlatform");
    fields.ReadFloat("MaxMove", MaxMove);
    fields.ReadFloat("AwaySpeed", AwaySpeed);
    fields.ReadFloat("BackSpeed", BackSpeed);
    fields.ReadFloat("AffectedFieldHeight", AffectedFieldHeight);
    fields.ReadFloat("PauseTimer", PauseTimer);
    Direction = ReadByte(fields, "Direction");
    CurrentAction = ReadByte(fields, "CurrentAction");
    NextAction = ReadByte(fields, "NextAction");
    fields.ReadFloat("Moved", Moved);
    fields.ReadFloat("CurrentPauseTimer", CurrentPauseTimer);
    // A pause that leads into another pause would stand still for ever.
    if (CurrentAction == Pause && NextAction == Pause)
        CurrentAction = NextAction = Away;
}

ComponentType MovingPlatform::GetType() const
{
    return ComponentTypes::MovingPlatform;
}

void MovingPlatform::Update()
{
    const float dt = FrameDt();
    switch (CurrentAction)
    {
    case Pause:
        // A pause keeps real time; only the legs step as bodies do.
        UpdatePause(static_cast<float>(GlobalEngine->GetFrameRateController().GetDt()));
        break;
    case Away:
        UpdateAway(dt);
        break;
    case Back:
        UpdateBack(dt);
        break;
    default:
        break;
    }
}

void MovingPlatform::UpdateAway(float dt)
{
    UpdateLeg(AwaySpeed, -1.0f, dt, Back);
}

void MovingPlatform::UpdateBack(float dt)
{
    UpdateLeg(BackSpeed, 1.0f, dt, Away);
}

void MovingPlatform::UpdatePause(float dt)
{
    CurrentPauseTimer += dt;
    if (auto* body = Parent->GetComponent<Physics>())
        body->Velocity = Vector();
    // A length that is no number ends the pause rather than making it last
    // for ever.
    if (!(CurrentPauseTimer < PauseTimer))
    {
        CurrentAction = NextAction;
        CurrentPauseTimer = 0.0f;
        NextAction = Pause;
    }
}

Vector MovingPlatform::GetVelocity(bool timesDt) const
{
    float speed = 0.0f;
    if (CurrentAction == Away)
        speed = -AwaySpeed;
    else if (CurrentAction == Back)
        speed = BackSpeed;
    if (timesDt)
        speed *= FrameDt();
    return IsHorizontal() ? Vector(speed, 0.0f) : Vector(0.0f, speed);
}

bool MovingPlatform::IsHorizontal() const
{
    return Direction == 0;
}

void MovingPlatform::StopShort(float shortBy)
{
    const bool endedThisFrame = CurrentAction == Pause;
    if (!endedThisFrame && CurrentAction != Away && CurrentAction != Back)
        return;
    // Where the platform stopped along its leg; a leg that ended in this
    // step has already set Moved to minus its length.
    const float covered = (endedThisFrame ? -Moved : Moved) - shortBy;
    // The platform stands at start - Moved on the way away and at
    // start + Moved on the way back, so the leg back starts from here.
    Moved = -covered;
    CurrentPauseTimer = 0.0f;
    if (endedThisFrame)
        return;
    NextAction = CurrentAction == Away ? Back : Away;
    CurrentAction = Pause;
}

void MovingPlatform::UpdateLeg(float speed, float sign, float dt, Action next)
{
    const LegStep step = LegStep::Take(Moved, speed * dt, MaxMove);
    // The collision pass moves the platform, and its riders with it, by its
    // velocity times the step: the step that reaches the leg's end goes just
    // as fast as takes it there, so the next leg starts at that end exactly,
    // and one that goes nowhere (no time, or a speed that is no positive
    // number) stands still.
    const bool exact = step.Ends || step.Distance == 0.0f;
    const float legSpeed = exact ? (dt > 0.0f ? step.Distance / dt : 0.0f) : speed;
    if (auto* body = Parent->GetComponent<Physics>())
        (IsHorizontal() ? body->Velocity.x : body->Velocity.y) = sign * legSpeed;
    if (!step.Ends)
        return;
    CurrentAction = Pause;
    NextAction = next;
}
}
