/*
 * Ranks sprites, lights, text and particles on one scale of draw positions, two per entity, to
 * tell which textures would already be clamped at a given entity. Find builds the list for a
 * frame, IsClampedAt reads it, and TakeLeftUnclamped reports from it and empties it.
 */
#include "engine/levelcomponents/ClampOrder.h"

#include <algorithm>

#include "engine/components/Light.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/Sprite.h"
#include "engine/components/SpriteText.h"
#include "engine/core/Entity.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Texture.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::LevelComponents
{
namespace
{
Modules::ResourceManager& Resources()
{
    return GlobalEngine->GetResourceManager();
}
}

void ClampOrder::Find(std::size_t count, const std::function<const Entity&(std::size_t)>& entityAt)
{
    FirstClamps.clear();
    Count = count;
    // Each texture is listed once, starting at count * 2, past every real position: with 3
    // entities that is 6, while the last light sits at 5.
    for (std::size_t index = 0; index < count; ++index)
        for (Texture* texture : {TextTexture(entityAt(index)), ParticleTexture(entityAt(index))})
            if (texture && !texture->GetSampling().ClampToBorder &&
                std::none_of(FirstClamps.begin(), FirstClamps.end(),
                             [texture](const FirstClamp& clamp) { return clamp.Clamped == texture; }))
                FirstClamps.push_back({texture, count * 2});
    // Nearly always nothing is left to find: every such texture that a
    // sprite or light uses was clamped in an earlier frame.
    if (FirstClamps.empty())
        return;
    // Needs its own pass, since the sprite that clamps a texture may come before or after the text
    // using it.
    for (std::size_t index = 0; index < count; ++index)
    {
        const Entity& entity = entityAt(index);
        const auto* sprite = entity.GetComponentByType<Components::Sprite>(ComponentTypes::Sprite);
        const auto* light = entity.GetComponentByType<Components::Light>(ComponentTypes::Light);
        for (FirstClamp& clamp : FirstClamps)
        {
            if (sprite && sprite->Visible && sprite->GetTextureRegion().GetTextureName() == clamp.Clamped->GetName())
                clamp.Order = std::min(clamp.Order, 2 * index);
            if (light && light->Active && light->LightTexture == clamp.Clamped->GetName())
                clamp.Order = std::min(clamp.Order, 2 * index + 1);
        }
    }
}

bool ClampOrder::IsClampedAt(const Texture& texture, std::size_t index) const
{
    const auto clamp = std::find_if(FirstClamps.begin(), FirstClamps.end(),
                                    [&texture](const FirstClamp& c) { return c.Clamped == &texture; });
    // Unlisted textures have no pending clamp, so their present sampling is the answer.
    if (clamp == FirstClamps.end())
        return texture.GetSampling().ClampToBorder;
    // A sprite at index 3 has order 6, so text there (6 < 7) finds the texture clamped. A light at
    // 3 has order 7, which counts only from index 4 on (7 < 9).
    return clamp->Order < 2 * index + 1;
}

std::vector<Texture*> ClampOrder::TakeLeftUnclamped()
{
    std::vector<Texture*> left;
    // Drops textures that nothing clamps, and reads the sampling again because drawing may have
    // clamped some since Find.
    for (const FirstClamp& clamp : FirstClamps)
        if (clamp.Order < Count * 2 && !clamp.Clamped->GetSampling().ClampToBorder)
            left.push_back(clamp.Clamped);
    FirstClamps.clear();
    return left;
}

Texture* ClampOrder::TextTexture(const Entity& entity)
{
    const auto* text = entity.GetComponentByType<Components::SpriteText>(ComponentTypes::SpriteText);
    // Missing or empty text gives null, which Find skips. Only the font's first page is
    // considered.
    const Font* font = text && !text->Text.empty() ? Resources().GetFont(text->Font) : nullptr;
    return font && font->GetPageCount() > 0 ? Resources().GetTexture(font->GetPageName(0)) : nullptr;
}

Texture* ClampOrder::ParticleTexture(const Entity& entity)
{
    const auto* system = entity.GetComponentByType<Components::ParticleSystem>(ComponentTypes::ParticleSystem);
    return system && !system->SpriteSource.empty() ? Resources().GetTexture(system->SpriteSource) : nullptr;
}
}
