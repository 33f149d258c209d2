/*
 * Stores a list of colours and, on each update, overwrites the colour of every live particle in
 * the entity's ParticleSystem with a mix of two neighbouring entries. The place in the list comes
 * from Life against MaxLife, so whoever spawns a particle has to fill in both. Nothing is
 * remembered between updates: the colour is worked out anew each time.
 */
#include "engine/components/ParticleColorAnimator.h"

#include <algorithm>
#include <string>

#include "engine/components/ParticleSystem.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/math/Interpolation.h"

namespace VantorEngine::Components
{
namespace
{
// Far more than any effect uses.
constexpr unsigned MaxColors = 1024;

// Saving and loading both build their keys here, so the names match: index 0 is "Color0".
std::string ColorKey(std::size_t index)
{
    return "Color" + std::to_string(index);
}

// Alpha is mixed like the other channels, so a list can also fade a particle out.
Color Blend(const Color& from, const Color& to, float t)
{
    using Interpolation::Linear;
    return Color(Linear(from.GetR(), to.GetR(), t), Linear(from.GetG(), to.GetG(), t),
                 Linear(from.GetB(), to.GetB(), t), Linear(from.GetA(), to.GetA(), t));
}
}

ParticleColorAnimator::ParticleColorAnimator(Entity& owner, bool active)
    : Component(owner, ComponentTypes::ParticleSystem), Active(active)
{
}

void ParticleColorAnimator::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("ParticleColorAnimator");
    fields.WriteULongLong("Type", GetType());
    fields.WriteBool("Active", Active);
    fields.WriteUint("ColorCount", static_cast<unsigned>(Colors.size()));
    for (std::size_t i = 0; i < Colors.size(); ++i)
    {
        Serializer color = fields.GetChild(ColorKey(i));
        Colors[i].Serialize(color);
        fields.Append(color, ColorKey(i));
    }
    serializer.Append(fields, "ParticleColorAnimator");
}

void ParticleColorAnimator::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("ParticleColorAnimator");
    fields.ReadBool("Active", Active);
    // Without this a second load would append to the colours of the first.
    Colors.clear();
    unsigned count = 0;
    fields.ReadUint("ColorCount", count);
    // Missing colours read as zeros; a broken file's huge count must not
    // become a huge list of them.
    count = std::min(count, MaxColors);
    for (unsigned i = 0; i < count; ++i)
    {
        Serializer stored = fields.ViewChild(ColorKey(i));
        Color color;
        color.Deserialize(stored);
        Colors.push_back(color);
    }
    Log::Line("Loaded color animator with " + std::to_string(Colors.size()) + " colors");
}

ComponentType ParticleColorAnimator::GetType() const
{
    return ComponentTypes::ParticleColorAnimator;
}

void ParticleColorAnimator::Update()
{
    // The particle system may have been deleted from the entity since.
    const ParticleSystem* system = Parent->GetComponent<ParticleSystem>();
    // An empty list must not reach Recolor, where size() - 1 would wrap around to a huge number.
    if (!Active || Colors.empty() || !system)
        return;
    for (Particle* particle : system->GetParticles())
        Recolor(*particle);
}

void ParticleColorAnimator::Recolor(Particle& particle) const
{
    // With a single colour this is 0, no position passes the check below, and particles keep the
    // colour they have.
    const float last = static_cast<float>(Colors.size() - 1);
    // With three colours, a MaxLife of 4 and a Life of 1, this is (1 - 0.25) * 2 = 1.5: halfway
    // between Colors[1] and Colors[2].
    const float position = (1.0f - particle.Life / particle.MaxLife) * last;
    // Also false for a position that is not a number (a MaxLife of 0), which
    // must never be turned into an index.
    if (!(position >= 0.0f && position < last))
        return;
    // The position is below last, so index + 1 is at most the last valid index.
    const std::size_t index = static_cast<std::size_t>(position);
    particle.Color = Blend(Colors[index], Colors[index + 1], position - static_cast<float>(index));
}
}
