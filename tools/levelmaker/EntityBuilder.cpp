/*
 * Assembles one Entity out of engine components and turns it into the serialized form that level
 * and blueprint files hold. The constructor puts the Transform on first; the chained calls then
 * fill the entity owned by Built, and new components go through Add, which throws when the entity
 * refuses one. Order therefore matters: Animation needs the model in place, and Embers reads the
 * scale of the Transform. LevelEntry and Blueprint write whatever Built holds when they are
 * called.
 */
#include "tools/levelmaker/EntityBuilder.h"

#include <cstdint>
#include <string>

#include "engine/components/Collision.h"
#include "engine/components/Follow.h"
#include "engine/components/Light.h"
#include "engine/components/Model.h"
#include "engine/components/ParticleColorAnimator.h"
#include "engine/components/ParticleEmitter.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/Physics.h"
#include "engine/components/SimpleParticleDynamics.h"
#include "engine/components/Sprite.h"
#include "engine/components/Transform.h"
#include "engine/core/Exception.h"
#include "engine/core/Serializer.h"

using namespace VantorEngine;

const Color EntityBuilder::White(1.0f, 1.0f, 1.0f, 1.0f);

EntityBuilder::EntityBuilder(const std::string& name, const Point& position, float scaleX, float scaleY, int zOrder)
    : Built(std::make_unique<Entity>(name, true))
{
    Add(std::make_unique<Components::Transform>(*Built, position, scaleX, scaleY, 0.0f, zOrder, false));
}

EntityBuilder& EntityBuilder::Model(const std::string& mesh, const Color& color, int blendingMode, bool flipY)
{
    return Add(std::make_unique<Components::Model>(*Built, true, false, flipY, mesh, "", color, blendingMode, false,
                                                   false, false, false, 24.0f, 0u, ""));
}

// Changes the model already on the entity instead of adding a component, so Model must come
// earlier in the chain.
EntityBuilder& EntityBuilder::Animation(const std::string& animation, float frameRate, bool looping)
{
    auto* model = Built->GetComponent<Components::Model>(true);
    model->SetAnimation(animation);
    model->AnimationActive = true;
    model->Looping = looping;
    model->FrameRate = frameRate;
    return *this;
}

EntityBuilder& EntityBuilder::Sprite(const std::string& picture, const Color& color, int blendingMode)
{
    // The region is stored by name; the texture itself loads in the game.
    auto sprite = std::make_unique<Components::Sprite>(*Built, "", true, color, blendingMode, false, false, false,
                                                       24.0f, 1.0f, 0);
    sprite->TextureRegion = TextureRegion(picture, 0, 0, 0, 0);
    return Add(std::move(sprite));
}

EntityBuilder& EntityBuilder::Light(const Color& color, float radius, bool pointLight, const Vector& direction,
                                    float angle)
{
    // What has no parameter here, such as Active, is set afterwards through Get(), as FollowMesh
    // does to start with its light off.
    return Add(std::make_unique<Components::Light>(*Built, true, true, false, Vector(), direction, angle, color, 2,
                                                   radius, "LinearFalloff.png", pointLight));
}

EntityBuilder& EntityBuilder::Follow(const Vector& offset, float speed, float beginDistance, float endDistance,
                                     unsigned followEntityID)
{
    // The component takes the two distances and the ID before the offset and speed, unlike this
    // method; the neighbouring floats would swap without a compile error.
    return Add(
        std::make_unique<Components::Follow>(*Built, true, beginDistance, endDistance, followEntityID, offset, speed));
}

EntityBuilder& EntityBuilder::Body(float mass, bool unaffectedByGravity)
{
    return Add(std::make_unique<Components::Physics>(*Built, mass, Vector(), Vector(), Vector(), false,
                                                     unaffectedByGravity));
}

// Width and height are in the entity's own units, before its scale: the 1.1 x 2 box of an Item
// scaled by 2 covers 2.2 x 4 in the world.
EntityBuilder& EntityBuilder::Box(float width, float height, bool solid)
{
    return Add(std::make_unique<Components::Collision>(*Built, width, height, solid));
}

// Adds three components, all of types that Embers adds too, so an entity can take one of the two
// effects but not both: Add throws on the second.
EntityBuilder& EntityBuilder::Sparkles(const Color& color)
{
    Add(std::make_unique<Components::ParticleSystem>(*Built, true, 2, color, 100u, Vector(0.3f, 0.3f), ""));
    Add(std::make_unique<Components::ParticleEmitter>(*Built, false, Vector(0.5f, 0.5f), Vector(), 0u, 0.0f, 0.0f,
                                                      0.25f, 0.1f, 1.2f, 0.4f, 0.0f, 3.0f, Vector(0.0f, 0.0f),
                                                      Vector(6.0f, 6.0f), 0.0f, 2.0f));
    return Add(std::make_unique<Components::SimpleParticleDynamics>(*Built, true, Vector(0.0f, -2.0f), Vector(),
                                                                     0.0f, 0.0f, -0.15f, 0.0f, 1.5f, 0.0f));
}

EntityBuilder& EntityBuilder::Embers(const Color& color, float size)
{
    // About ten sparks a second living about a second: a dozen alive at most,
    // in a pool that never fills.
    constexpr std::uint32_t Pool = 16;
    // The scale is read once, here: a Transform rescaled after this call leaves the sparks
    // starting at the old height. With ScaleY 1.6 they start 0.85 * 1.6 = 1.36 above the entity's
    // centre, a little under the mesh's top edge at 1.6.
    const auto& transform = *Built->GetComponent<Components::Transform>(true);
    Add(std::make_unique<Components::ParticleSystem>(*Built, true, 2, color, Pool, Vector(0.3f, 0.3f), ""));
    Add(std::make_unique<Components::ParticleEmitter>(
        *Built, false, Vector(1.5f * size, size), Vector(0.0f, 0.85f * transform.ScaleY), 1u, 10.0f, 3.0f, size,
        0.3f * size, 0.9f, 0.3f, 0.0f, 3.1415927f, Vector(0.0f, 12.0f * size), Vector(4.0f * size, 3.0f * size),
        0.0f, 4.0f));
    // Hot air lifts them against the drag, and they burn down.
    Add(std::make_unique<Components::SimpleParticleDynamics>(*Built, true, Vector(0.0f, 8.0f * size), Vector(), 0.0f,
                                                             0.0f, -0.5f * size, 0.0f, 1.0f, 0.0f));
    // Bright for half their lives, then cooling to clear.
    auto cooling = std::make_unique<Components::ParticleColorAnimator>(*Built, true);
    // Listing color twice holds it for the first half. Red stays while green and blue halve, so
    // the fade turns redder: (1, 0.7, 0.3, 1) ends as (1, 0.35, 0.15, 0).
    cooling->Colors = {color, color, Color(color.GetR(), 0.5f * color.GetG(), 0.5f * color.GetB(), 0.0f)};
    return Add(std::move(cooling));
}

EntityBuilder& EntityBuilder::Add(std::unique_ptr<Component> component)
{
    // Taken before the move, since component may be empty by the time the message needs its type.
    const ComponentType type = component->GetType();
    if (!Built->AddComponent(std::move(component)))
        throw Exception(Built->GetName() + " cannot take component " + std::to_string(type) +
                        ": it lacks a component that one requires, or has one of its type");
    return *this;
}

// Replaces the ID in the serialized entity only; Built is not renumbered, so the same builder can
// be written again under another ID.
Serializer EntityBuilder::LevelEntry(unsigned id) const
{
    Serializer entry;
    Built->Serialize(entry);
    Serializer entity = entry.GetChild("Entity");
    entity.WriteUint("ID", id);
    entry.Append(entity, "Entity");
    return entry;
}

// Picks the name and the components out of the full serialized form rather than removing the ID
// from it, so anything else Serialize writes beside them stays out of the blueprint too.
Serializer EntityBuilder::Blueprint() const
{
    Serializer stored;
    Built->Serialize(stored);
    Serializer entity;
    entity.WriteString("Name", Built->GetName());
    entity.Append(stored.GetChild("Entity").GetChild("Components"), "Components");
    Serializer blueprint;
    blueprint.Append(entity, "Entity");
    return blueprint;
}
