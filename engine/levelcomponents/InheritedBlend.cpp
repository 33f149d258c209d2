/*
 * Works out which blend mode is in force just before a given part of an entity is drawn, by
 * replaying the mode changes of the depth order. The first query after a Reset walks the whole
 * order and keeps the mode at each entry's start; later ones replay just the earlier parts of one
 * entity. Reset must come before each frame's queries, since it drops what was kept.
 */
#include "engine/levelcomponents/InheritedBlend.h"

#include "engine/components/Light.h"
#include "engine/components/Model.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/Sprite.h"
#include "engine/components/SpriteText.h"
#include "engine/components/Transform.h"
#include "engine/components/VisionCone.h"
#include "engine/core/Entity.h"
#include "engine/levelcomponents/Placement.h"
#include "engine/rendering/RenderState.h"

namespace VantorEngine::LevelComponents
{
void InheritedBlend::Reset(int atStart)
{
    AtStart = atStart;
    EntryStarts.clear();
}

int InheritedBlend::Before(const std::vector<DepthEntry>& order, std::size_t index, Part part)
{
    // The kept modes count as valid by their number alone, so the order and the parts' modes must
    // stay unchanged from one Reset to the next.
    if (EntryStarts.size() != order.size())
    {
        EntryStarts.clear();
        int inherited = AtStart;
        for (const DepthEntry& entry : order)
        {
            EntryStarts.push_back(inherited);
            // After stops short of the part it is given and no part follows Light, so the light's
            // own mode is applied separately.
            inherited = After(*entry.Item, Part::Light, inherited);
            if (const int light = ModeOf(*entry.Item, Part::Light); RenderState::NamesFunction(light))
                inherited = light;
        }
    }
    return index < order.size() ? After(*order[index].Item, part, EntryStarts[index]) : AtStart;
}

int InheritedBlend::After(const Entity& entity, Part until, int inherited)
{
    // Steps through the enum by value, so its members must stay consecutive and in drawing order.
    // With until at Model it asks Cone, then Sprite: a sprite mode that names a function wins over
    // the cone's 1.
    for (Part part = Part::Cone; part != until; part = static_cast<Part>(static_cast<int>(part) + 1))
        if (const int mode = ModeOf(entity, part); RenderState::NamesFunction(mode))
            inherited = mode;
    return inherited;
}

int InheritedBlend::ModeOf(const Entity& entity, Part part)
{
    // As the plain frame's drawing of an entity asks each part.
    switch (part)
    {
    case Part::Cone:
    {
        const auto* cone = entity.GetComponentByType<Components::VisionCone>(ComponentTypes::VisionCone);
        return cone && cone->Visible ? 1 : -1;
    }
    case Part::Sprite:
    {
        const auto* sprite = entity.GetComponentByType<Components::Sprite>(ComponentTypes::Sprite);
        return sprite && sprite->Visible ? sprite->BlendingMode : -1;
    }
    case Part::Model:
    {
        const auto* model = entity.GetComponentByType<Components::Model>(ComponentTypes::Model);
        const auto* transform = entity.GetComponentByType<Components::Transform>(ComponentTypes::Transform);
        Matrix placed;
        // A model without a Transform, with an empty mesh or with no placement sets no mode.
        const bool drawn = model && transform && model->Visible && !model->Mesh.empty() &&
                           Placement::OfModel(*model, *transform, placed);
        return drawn ? model->BlendingMode : -1;
    }
    case Part::Text:
        return entity.GetComponentByType<Components::SpriteText>(ComponentTypes::SpriteText) ? 1 : -1;
    case Part::Particles:
    {
        const auto* particles = entity.GetComponentByType<Components::ParticleSystem>(ComponentTypes::ParticleSystem);
        return particles ? particles->BlendingMode : -1;
    }
    case Part::Light:
    {
        const auto* light = entity.GetComponentByType<Components::Light>(ComponentTypes::Light);
        return light && light->Active ? light->LightMode : -1;
    }
    }
    return -1;
}
}
