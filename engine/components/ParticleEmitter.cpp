/*
 * Counts a timer down by the frame time and, when it runs out, fills particle records with
 * randomly varied values and hands them to the ParticleSystem of the same entity. Update decides
 * when to emit and Emit does the work. Emit can also be called directly; it then neither looks at
 * Active nor touches the timer. The Transform's position is read only at emission, as the centre
 * that Offset and the random spread are added to.
 */
#include "engine/components/ParticleEmitter.h"

#include <limits>

#include "engine/components/ParticleSystem.h"
#include "engine/components/Transform.h"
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
    // Called for a spread of 0 as well, so the number of draws does not depend on the field
    // values.
    return RandomFloat(-spread, spread);
}
}

ParticleEmitter::ParticleEmitter(Entity& owner, bool active, const Vector& emitterSize, const Vector& offset,
                                 std::uint32_t emitCount, float emitRate, float emitRandom, float size,
                                 float sizeRandom, float life, float lifeRandom, float rotation, float rotationRandom,
                                 const Vector& velocity, const Vector& velocityRandom, float rotationalVelocity,
                                 float rotationalVelocityRandom)
    : Component(owner, ComponentTypes::ParticleSystem),
      Active(active),
      EmitterSize(emitterSize),
      Offset(offset),
      EmitCount(emitCount),
      EmitRate(emitRate),
      EmitRandom(emitRandom),
      Size(size),
      SizeRandom(sizeRandom),
      Life(life),
      LifeRandom(lifeRandom),
      Rotation(rotation),
      RotationRandom(rotationRandom),
      Velocity(velocity),
      VelocityRandom(velocityRandom),
      RotationalVelocity(rotationalVelocity),
      RotationalVelocityRandom(rotationalVelocityRandom)
{
}

void ParticleEmitter::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("ParticleEmitter");
    fields.WriteULongLong("Type", GetType());
    fields.WriteBool("Active", Active);
    fields.WriteVec("EmitterSize", EmitterSize);
    fields.WriteVec("Offset", Offset);
    fields.WriteUint("EmitCount", EmitCount);
    fields.WriteFloat("EmitRate", EmitRate);
    fields.WriteFloat("EmitRandom", EmitRandom);
    fields.WriteFloat("Size", Size);
    fields.WriteFloat("SizeRandom", SizeRandom);
    fields.WriteFloat("Life", Life);
    fields.WriteFloat("LifeRandom", LifeRandom);
    fields.WriteFloat("Rotation", Rotation);
    fields.WriteFloat("RotationRandom", RotationRandom);
    fields.WriteVec("Velocity", Velocity);
    fields.WriteVec("VelocityRandom", VelocityRandom);
    fields.WriteFloat("RotationalVelocity", RotationalVelocity);
    fields.WriteFloat("RotationalVelocityRandom", RotationalVelocityRandom);
    serializer.Append(fields, "ParticleEmitter");
}

void ParticleEmitter::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("ParticleEmitter");
    fields.ReadBool("Active", Active);
    fields.ReadVec("EmitterSize", EmitterSize);
    fields.ReadVec("Offset", Offset);
    fields.ReadUint("EmitCount", EmitCount);
    fields.ReadFloat("EmitRate", EmitRate);
    fields.ReadFloat("EmitRandom", EmitRandom);
    fields.ReadFloat("Size", Size);
    fields.ReadFloat("SizeRandom", SizeRandom);
    fields.ReadFloat("Life", Life);
    fields.ReadFloat("LifeRandom", LifeRandom);
    fields.ReadFloat("Rotation", Rotation);
    fields.ReadFloat("RotationRandom", RotationRandom);
    fields.ReadVec("Velocity", Velocity);
    fields.ReadVec("VelocityRandom", VelocityRandom);
    fields.ReadFloat("RotationalVelocity", RotationalVelocity);
    fields.ReadFloat("RotationalVelocityRandom", RotationalVelocityRandom);
}

ComponentType ParticleEmitter::GetType() const
{
    return ComponentTypes::ParticleEmitter;
}

void ParticleEmitter::Update()
{
    // Leaving before the timer is touched freezes the countdown: an emitter switched on again
    // waits out the rest of its old interval.
    if (!Active)
        return;
    EmitTimer -= static_cast<float>(GlobalEngine->GetFrameRateController().GetDt());
    if (EmitTimer > 0.0f)
        return;
    // The particles' draws come before the draw for the next rate below; swapping the two would
    // change the random sequence.
    Emit(EmitCount);
    // Set, not added to: a rate above the frame rate still emits once per
    // update, and a rate of 0 never again.
    const float rate = EmitRate + Spread(EmitRandom);
    // Each wait gets its own rate: an EmitRate of 10 with an EmitRandom of 2 gives rates from 8 to
    // 12, so waits of about 0.125 down to 0.083 seconds. A negative rate leaves the timer below 0,
    // so the next active update emits again. Infinity stays infinity however much is subtracted,
    // so a new EmitRate alone does not restart the countdown.
    EmitTimer = rate == 0.0f ? std::numeric_limits<float>::infinity() : 1.0f / rate;
}

void ParticleEmitter::Emit(unsigned count)
{
    ParticleSystem* system = Parent->GetComponent<ParticleSystem>();
    const Transform* transform = Parent->GetComponent<Transform>();
    // Without either component nothing is spawned and no random number is drawn.
    if (!system || !transform)
        return;
    // One record serves the whole loop: SpawnParticle copies it, and every field is assigned again
    // on each pass. A field added to Particle has to be set in the loop too, or be meant to stay
    // at its default.
    Particle particle;
    for (unsigned i = 0; i < count; ++i)
    {
        particle.RotationalVelocity = RotationalVelocity + Spread(RotationalVelocityRandom);
        // Drawn into named values, y first, because C++ leaves the order in which function
        // arguments are evaluated open; two draws inside the Vector call could swap between
        // compilers.
        const float velocityY = Spread(VelocityRandom.y);
        const float velocityX = Spread(VelocityRandom.x);
        particle.Velocity = Velocity + Vector(velocityX, velocityY);
        particle.Rotation = Rotation + Spread(RotationRandom);
        particle.Size = Size + Spread(SizeRandom);
        // With the Transform at y = 10, an Offset.y of 1 and an EmitterSize.y of 3, particles
        // appear between 8 and 14. As with the velocity, y is drawn before x.
        particle.Position.y = transform->Position.y + Spread(EmitterSize.y) + Offset.y;
        particle.Position.x = transform->Position.x + Spread(EmitterSize.x) + Offset.x;
        // A LifeRandom larger than Life can draw 0 or less; such a particle still takes a record
        // until the system's next update removes it.
        particle.Life = Life + Spread(LifeRandom);
        // Copies the drawn life, not the base value, so that Life / MaxLife starts at 1 for every
        // particle.
        particle.MaxLife = particle.Life;
        particle.Color = system->Color;
        system->SpawnParticle(particle);
    }
}
}
