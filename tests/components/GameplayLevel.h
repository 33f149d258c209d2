#pragma once

#include <string>
#include <vector>

#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/State.h"

namespace Testing
{
// Entities of a small level around the fox, as a level file holds them, and
// the level with its collision pass. Checkpoints, hazards and the wisp are
// triggers, so touching them stops nothing; nothing falls.
namespace Gameplay
{
constexpr unsigned FoxID = 7;

// The fox at x 0, moving right at speed, with its controls, automatic play
// that waits a minute before it presses anything, a model and a health of
// health out of max. It walks, as the shipped fox does, only when walking:
// the controls are otherwise read without acceleration or drag.
inline std::string Fox(float health = 10.0f, float regen = 1.0f, float max = 10.0f, float speed = 0.0f,
                       bool walking = false)
{
    const std::string walk = walking ? R"(, "Acceleration": 45, "Drag": 5)" : "";
    return R"({"Entity": {"ID": 7, "Name": "Fox", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": 0, "Y": 0}, "ScaleX": 1, "ScaleY": 1}},
        {"Type": 4, "Physics": {"Mass": 1, "UnaffectedByGravity": true, "Velocity": {"Y": 0, "X": )" +
           std::to_string(speed) + R"(}}},
        {"Type": 8, "Collision": {"Width": 1, "Height": 1, "ResolveCollisions": true}},
        {"Type": 2, "CharacterController": {"RightKey": 100, "LeftKey": 97, "JumpKey": 119)" + walk + R"(}},
        {"Type": 274877906944, "Autoplay": {"Active": true, "LeftToggleTime": 60, "RightToggleTime": 60,
                                            "JumpTime": 60}},
        {"Type": 64, "Model": {"Visible": true, "Mesh": "Fox.json", "BlendingMode": 0,
                               "Color": {"R": 1, "G": 1, "B": 1, "A": 1}}},
        {"Type": 268435456, "Health": {"MaxHealth": )" +
           std::to_string(max) + R"(, "CurrentHealth": )" + std::to_string(health) +
           R"(, "DamageScale": 1, "RegenScale": )" + std::to_string(regen) + R"(}}]}})";
}

// A hazard at x of damage, once per contact or per second of contact.
inline std::string Hazard(unsigned id, float x, float damage, bool continuous = false, bool kill = false)
{
    return R"({"Entity": {"ID": )" + std::to_string(id) + R"(, "Name": "Thorns", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": )" +
           std::to_string(x) + R"(, "Y": 0}, "ScaleX": 1, "ScaleY": 1}},
        {"Type": 8, "Collision": {"Width": 1, "Height": 1, "ResolveCollisions": false}},
        {"Type": 17179869184, "DamageOnCollide": {"Damage": )" +
           std::to_string(damage) + R"(, "Continuous": )" + (continuous ? "true" : "false") + R"(, "Kill": )" +
           (kill ? "true" : "false") + "}}]}}";
}

// A solid stone at x, as tall as the fox.
inline std::string Stone(unsigned id, float x)
{
    return R"({"Entity": {"ID": )" + std::to_string(id) + R"(, "Name": "Stone", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": )" +
           std::to_string(x) + R"(, "Y": 0}, "ScaleX": 1, "ScaleY": 1}},
        {"Type": 8, "Collision": {"Width": 0.5, "Height": 1, "ResolveCollisions": true}}]}})";
}

// The wisp, drifting upward, with the factory's particle records.
const std::string Wisp = R"({"Entity": {"ID": 9, "Name": "Wisp", "Components": [
    {"Type": 1, "Transform": {"Position": {"X": 0, "Y": 1}, "ScaleX": 1, "ScaleY": 1}},
    {"Type": 8, "Collision": {"Width": 1, "Height": 1, "ResolveCollisions": false}},
    {"Type": 2097152, "ParticleSystem": {"Visible": true, "MaxParticles": 100}},
    {"Type": 4194304, "ParticleEmitter": {"Active": true, "EmitCount": 1, "EmitRate": 0.5, "Size": 0.1,
                                          "Life": 1, "LifeRandom": 0.5, "Velocity": {"X": 0, "Y": 1}}},
    {"Type": 8388608, "SimpleParticleDynamics": {"Active": true, "Force": {"X": 0, "Y": 1}}}]}})";

// A dark checkpoint at x with its light and emitter off.
inline std::string Checkpoint(unsigned id, float x)
{
    return R"({"Entity": {"ID": )" + std::to_string(id) + R"(, "Name": "Brazier", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": )" +
           std::to_string(x) + R"(, "Y": 0}, "ScaleX": 1, "ScaleY": 1}},
        {"Type": 8, "Collision": {"Width": 1, "Height": 1, "ResolveCollisions": false}},
        {"Type": 512, "Light": {"Active": false, "Radius": 3}},
        {"Type": 2097152, "ParticleSystem": {"Visible": true}},
        {"Type": 4194304, "ParticleEmitter": {"Active": false, "EmitCount": 1, "EmitRate": 0.5, "Life": 1}},
        {"Type": 134217728, "Checkpoint": {"Active": false}}]}})";
}

// The level's checkpoint, triggered by the fox.
const std::string CheckpointLevelComponent = R"({"Type": 134217728, "Checkpoint": {"TriggerEntityID": 7}})";

inline VantorEngine::Entity& FoxOf(VantorEngine::State& level)
{
    return *level.GetEntityByID(FoxID, true);
}

// Moves the entity to x at once; the collision pass then finds what it
// touches there.
inline void Place(VantorEngine::Entity& entity, float x)
{
    entity.GetComponent<VantorEngine::Components::Transform>(true)->Position.x = x;
}

// The collision pass comes first, then levelComponents.
inline std::string Level(const std::vector<std::string>& entities, std::vector<std::string> levelComponents)
{
    levelComponents.insert(levelComponents.begin(), R"({"Type": 8, "Collision": {"Type": 8}})");
    auto join = [](const std::vector<std::string>& elements) {
        std::string text;
        for (const std::string& element : elements)
            text += (text.empty() ? "" : ", ") + element;
        return text;
    };
    return R"({"State": {"Name": "Moor", "Entities": [)" + join(entities) + R"(], "LevelComponents": [)" +
           join(levelComponents) + "]}}";
}
}
}
