/*
 * Nudges the velocity, spin and size of a ParticleSystem's live particles once per update. Update
 * fetches the system from the parent entity each time, takes two time steps from the frame rate
 * controller and passes both with each particle to Accelerate, which draws fresh random offsets
 * and writes the results into the particle. The saved form holds the switch and the four plain
 * values.
 */
#include "engine/components/SimpleParticleDynamics.h"

#include <algorithm>

#include "engine/components/ParticleSystem.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "engine/math/Random.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
namespace
{
// A value within spread of 0.
float Spread(float spread)
{
    // A spread of 0 asks for a number between 0 and 0, so the random term drops out while the call
    // is still made.
    return RandomFloat(-spread, spread);
}
}

SimpleParticleDynamics::SimpleParticleDynamics(Entity& owner, bool active, const Vector& force,
                                               const Vector& forceRandom, float torque, float torqueRandom,
                                               float growth, float growthRandom, float drag, float dragRandom)
    : Component(owner, ComponentTypes::ParticleSystem),
      Active(active),
      Force(force),
      ForceRandom(forceRandom),
      Torque(torque),
      TorqueRandom(torqueRandom),
      Growth(growth),
      GrowthRandom(growthRandom),
      Drag(drag),
      DragRandom(dragRandom)
{
}

void SimpleParticleDynamics::Serialize(Serializer& serializer)
{
    // The type is written both beside the child element and inside it; Deserialize reads neither
    // back.
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("SimpleParticleDynamics");
    fields.WriteULongLong("Type", GetType());
    fields.WriteBool("Active", Active);
    fields.WriteVec("Force", Force);
    fields.WriteFloat("Torque", Torque);
    fields.WriteFloat("Growth", Growth);
    fields.WriteFloat("Drag", Drag);
    serializer.Append(fields, "SimpleParticleDynamics");
}

void SimpleParticleDynamics::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("SimpleParticleDynamics");
    fields.ReadBool("Active", Active);
    fields.ReadVec("Force", Force);
    fields.ReadFloat("Torque", Torque);
    fields.ReadFloat("Growth", Growth);
    fields.ReadFloat("Drag", Drag);
}

ComponentType SimpleParticleDynamics::GetType() const
{
    return ComponentTypes::SimpleParticleDynamics;
}

void SimpleParticleDynamics::Update()
{
    // The particle system may have been deleted from the entity since.
    const ParticleSystem* system = Parent->GetComponent<ParticleSystem>();
    // An inactive component leaves before any random number is drawn.
    if (!Active || !system)
        return;
    const Modules::FrameRateController& frames = GlobalEngine->GetFrameRateController();
    const auto motionDt = static_cast<float>(frames.GetMotionDt());
    const auto dt = static_cast<float>(frames.GetDt());
    for (Particle* particle : system->GetParticles())
        Accelerate(*particle, motionDt, dt);
}

void SimpleParticleDynamics::Accelerate(Particle& particle, float motionDt, float dt) const
{
    Vector& velocity = particle.Velocity;
    // Each draw has its own local because C++ leaves the order of calls within one expression
    // open; separate statements fix which number goes to which term.
    const float forceX = Spread(ForceRandom.x);
    const float dragX = Spread(DragRandom);
    // The drag works on the velocity from before this step. With velocity 10, Force 2, Drag 0.5,
    // no spreads and a step of 0.1, the change is 0.1 * (2 - 5) = -0.3, giving 9.7; left alone it
    // settles at Force / Drag = 4.
    velocity.x += motionDt * (Force.x + forceX - velocity.x * Drag - dragX * velocity.x);
    const float forceY = Spread(ForceRandom.y);
    const float dragY = Spread(DragRandom);
    velocity.y += motionDt * (Force.y + forceY - velocity.y * Drag - dragY * velocity.y);
    const float dragTurn = Spread(DragRandom);
    float& turn = particle.RotationalVelocity;
    turn += motionDt * (Torque - turn * Drag - dragTurn * turn);
    const float growth = Spread(GrowthRandom);
    // Shrinking stops at 0, so no size turns negative: 0.05 with growth -1 over 0.1 seconds would
    // give -0.05 and becomes 0.
    particle.Size = std::max(0.0f, particle.Size + dt * (Growth + growth));
}
}
