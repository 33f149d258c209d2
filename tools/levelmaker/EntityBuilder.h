#pragma once

#include <memory>
#include <string>

#include "engine/core/Entity.h"
#include "engine/math/Color.h"
#include "engine/math/Point.h"
#include "engine/math/Vector.h"

namespace VantorEngine
{
class Serializer;
}

// Builds one entity of a level or blueprint a component at a time, with the
// engine's own classes, so every file is written in exactly the form the
// game reads. Each call adds one component and returns the builder.
class EntityBuilder
{
public:
    EntityBuilder(const std::string& name, const VantorEngine::Point& position, float scaleX = 1.0f,
                  float scaleY = 1.0f, int zOrder = 0);

    EntityBuilder& Model(const std::string& mesh, const VantorEngine::Color& color = White, int blendingMode = 0,
                         bool flipY = false);
    EntityBuilder& Animation(const std::string& animation, float frameRate, bool looping = true);
    EntityBuilder& Sprite(const std::string& picture, const VantorEngine::Color& color = White, int blendingMode = 1);
    EntityBuilder& Light(const VantorEngine::Color& color, float radius, bool pointLight = true,
                         const VantorEngine::Vector& direction = VantorEngine::Vector(-1.0f, 0.0f),
                         float angle = 6.2831855f);
    EntityBuilder& Follow(const VantorEngine::Vector& offset, float speed, float beginDistance, float endDistance,
                          unsigned followEntityID = 0);
    // A body, under gravity unless told otherwise, and its box: solid, or a
    // trigger. 2 x 2 is the size of the -1..1 meshes under the scale.
    EntityBuilder& Body(float mass = 1.0f, bool unaffectedByGravity = false);
    EntityBuilder& Box(float width = 2.0f, float height = 2.0f, bool solid = true);
    // A pool of glowing motes and an emitter that only bursts when asked.
    EntityBuilder& Sparkles(const VantorEngine::Color& color);
    // A flame's sparks: a few at a time rise from the top of the entity's
    // -1..1 mesh while the emitter is on (it starts off), cooling from color
    // to clear. size is a spark's side in world units; their spread, speed
    // and sway grow with it.
    EntityBuilder& Embers(const VantorEngine::Color& color, float size);
    // Any other component, built by the caller on this entity. Throws
    // Exception when the entity lacks a component it requires: a component
    // dropped here would silently be missing from the file.
    EntityBuilder& Add(std::unique_ptr<VantorEngine::Component> component);

    VantorEngine::Entity& Get() { return *Built; }

    // {"Entity": {"ID", "Name", "Components"}} with the given ID.
    VantorEngine::Serializer LevelEntry(unsigned id) const;
    // {"Entity": {"Name", "Components"}}: a blueprint has no ID of its own.
    VantorEngine::Serializer Blueprint() const;

    static const VantorEngine::Color White;

private:
    std::unique_ptr<VantorEngine::Entity> Built;
};
