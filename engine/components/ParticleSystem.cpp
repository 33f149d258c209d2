/*
 * Hands out records of one fixed array through two lists of pointers, live and free, and ages and
 * moves the live ones on each update. Every record is in exactly one list: a spawn moves a node
 * from the free list to the live one, a death moves it back. GetParticles gives out the live list
 * itself, so callers may change the particles but must not add or remove nodes, or records would
 * be lost or used twice.
 */
#include "engine/components/ParticleSystem.h"

#include "engine/core/Serializer.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
ParticleSystem::ParticleSystem(Entity& owner, bool visible, int blendingMode, const VantorEngine::Color& color,
                               std::uint32_t maxParticles, const Vector& systemSize, const std::string& spriteSource)
    : Component(owner, ComponentTypes::Transform),
      Visible(visible),
      BlendingMode(blendingMode),
      Color(color),
      MaxParticles(maxParticles),
      SystemSize(systemSize),
      SpriteSource(spriteSource),
      Pool(std::make_unique<Particle[]>(maxParticles))
{
    // Filled in array order, so the first spawn uses Pool[0]. The array is never reallocated,
    // which keeps these addresses valid as long as the system lives.
    for (std::uint32_t i = 0; i < maxParticles; ++i)
        Free.push_back(&Pool[i]);
}

void ParticleSystem::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("ParticleSystem");
    fields.WriteBool("Visible", Visible);
    fields.WriteInt("BlendingMode", BlendingMode);
    // The colour writes its keys straight into the element of the system, not into a child of its
    // own; Deserialize reads them from the same place.
    Color.Serialize(fields);
    fields.WriteUint("MaxParticles", MaxParticles);
    fields.WriteVec("SystemSize", SystemSize);
    fields.WriteString("SpriteSource", SpriteSource);
    fields.WriteULongLong("Type", GetType());
    serializer.Append(fields, "ParticleSystem");
}

void ParticleSystem::Deserialize(Serializer& serializer)
{
    Serializer fields = serializer.ViewChild("ParticleSystem");
    fields.ReadBool("Visible", Visible);
    fields.ReadInt("BlendingMode", BlendingMode);
    Color.Deserialize(fields);
    fields.ReadUint("MaxParticles", MaxParticles);
    fields.ReadVec("SystemSize", SystemSize);
    fields.ReadString("SpriteSource", SpriteSource);
}

ComponentType ParticleSystem::GetType() const
{
    return ComponentTypes::ParticleSystem;
}

void ParticleSystem::Update()
{
    // Particles age in real time but move as bodies do, a bounded step a
    // frame.
    const Modules::FrameRateController& frames = GlobalEngine->GetFrameRateController();
    const auto dt = static_cast<float>(frames.GetDt());
    const auto motionDt = static_cast<float>(frames.GetMotionDt());
    for (auto it = Active.begin(); it != Active.end();)
    {
        // Steps on before the node can move: after the splice below, current belongs to the free
        // list, and advancing from it would walk through the dead records.
        const auto current = it++;
        Particle& particle = **current;
        particle.Life -= dt;
        if (particle.Life <= 0.0f)
        {
            Free.splice(Free.begin(), Active, current);
            continue;
        }
        particle.Position += particle.Velocity * motionDt;
        particle.Rotation += particle.RotationalVelocity * motionDt;
    }
}

std::list<Particle*>& ParticleSystem::GetParticles()
{
    return Active;
}

const std::list<Particle*>& ParticleSystem::GetParticles() const
{
    return Active;
}

void ParticleSystem::SpawnParticle(const Particle& particle)
{
    // Calling front() on an empty list is undefined, so a full pool has to leave here.
    if (Free.empty())
        return;
    *Free.front() = particle;
    // Comes after the copy, since the splice takes away the node that Free.front() refers to.
    // Adding at the end keeps the live list in order of spawning.
    Active.splice(Active.end(), Free, Free.begin());
}
}
