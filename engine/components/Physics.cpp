/*
 * Holds a body's motion values and offers the small steps by which other code moves it; Update
 * itself is empty. A caller gathers Acceleration, turns it into speed with IntegrateVelocity and
 * takes the displacement from GetScaledVelocity. ClearForces has to come after IntegrateVelocity,
 * or the gathered acceleration is lost.
 */
#include "engine/components/Physics.h"

#include "engine/core/Serializer.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
Physics::Physics(Entity& owner, float mass, const Vector& velocity, const Vector& acceleration, const Vector& force,
                 bool unaffectedByTimeScaling, bool unaffectedByGravity)
    : Component(owner, ComponentTypes::Transform), Mass(mass), Velocity(velocity), Acceleration(acceleration),
      Force(force), UnaffectedByTimeScaling(unaffectedByTimeScaling), UnaffectedByGravity(unaffectedByGravity)
{
}

void Physics::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("Physics");
    fields.WriteFloat("Mass", Mass);
    fields.WriteVec("Velocity", Velocity);
    fields.WriteVec("Acceleration", Acceleration);
    fields.WriteVec("Force", Force);
    fields.WriteBool("UnaffectedByTimeScaling", UnaffectedByTimeScaling);
    fields.WriteBool("UnaffectedByGravity", UnaffectedByGravity);
    fields.WriteULongLong("Type", GetType());
    serializer.Append(fields, "Physics");
}

void Physics::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("Physics");
    fields.ReadFloat("Mass", Mass);
    fields.ReadVec("Velocity", Velocity);
    fields.ReadVec("Acceleration", Acceleration);
    fields.ReadVec("Force", Force);
    fields.ReadBool("UnaffectedByTimeScaling", UnaffectedByTimeScaling);
    fields.ReadBool("UnaffectedByGravity", UnaffectedByGravity);
}

ComponentType Physics::GetType() const
{
    return ComponentTypes::Physics;
}

void Physics::Update()
{
}

Vector Physics::GetScaledVelocity() const
{
    // A displacement, not a speed: a velocity of 8 over a step of 0.25 gives 2. The position is
    // left to the caller.
    return Velocity * GetVelocityDt();
}

float Physics::GetVelocityDt() const
{
    const Modules::FrameRateController& frames = GlobalEngine->GetFrameRateController();
    // The flag is read on each call, so a change applies to the next step taken.
    return static_cast<float>(UnaffectedByTimeScaling ? frames.GetUnscaledMotionDt() : frames.GetMotionDt());
}

// Neither Mass nor Force enters here; only what was put into Acceleration counts. Acceleration is
// not cleared, so a second call in the same frame adds it again.
void Physics::IntegrateVelocity()
{
    Velocity += Acceleration * GetVelocityDt();
}

void Physics::ClearForces()
{
    // Left standing, this frame's acceleration would be added again in the next one. Velocity is
    // kept, so the body coasts on.
    Acceleration = Vector();
    Force = Vector();
}
}
