#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace VantorEngine
{
class Entity;
class Texture;

namespace LevelComponents
{
// Where in a frame's depth order the textures that text and particles draw
// are first clamped to their border. A texture keeps the edges its first
// sprite or light gives it, while text and particles sample it as they find
// it; the fast frame draws the layers one after another rather than entity
// after entity, so this tells text and particles what the depth order would
// have them find. Loads the textures it looks at; draws nothing.
class ClampOrder
{
public:
    // For the count entities of a frame in depth order, entityAt giving
    // each: the text and particle textures not yet clamped, and the first
    // sprite or light that clamps each.
    void Find(std::size_t count, const std::function<const Entity&(std::size_t)>& entityAt);
    // Whether the texture is clamped where the entity at index in the depth
    // order draws its text and particles.
    bool IsClampedAt(const Texture& texture, std::size_t index) const;
    // The textures that the depth order leaves clamped once every sprite and
    // light is drawn, but that are not clamped now; forgets this frame.
    std::vector<Texture*> TakeLeftUnclamped();

private:
    // A texture and where a sprite or light first clamps it: twice its
    // entity's index, plus one for a light, which an entity draws after its
    // text and particles; twice the entity count where nothing does.
    struct FirstClamp
    {
        Texture* Clamped;
        std::size_t Order;
    };

    static Texture* TextTexture(const Entity& entity);
    static Texture* ParticleTexture(const Entity& entity);

    std::vector<FirstClamp> FirstClamps;
    std::size_t Count = 0;
};
}
}
