#pragma once

#include <memory>
#include <string>

#include "engine/core/ArraySerializer.h"
#include "engine/core/LevelComponent.h"
#include "engine/core/State.h"

class EntityBuilder;

// Gathers one level file: its name, its entities under explicit IDs and its
// level components in the order they run, and writes it as the game reads
// it, {"State": {"Name", "Entities", "LevelComponents"}}.
class LevelBuilder
{
public:
    explicit LevelBuilder(std::string name);
    ~LevelBuilder();

    // Adds the entity under id; the others take the next free ID from 100 up.
    void Add(const EntityBuilder& entity, unsigned id);
    unsigned Add(const EntityBuilder& entity);

    // The State level components are built for while they are written.
    VantorEngine::State& Owner();
    LevelBuilder& AddLevelComponent(std::unique_ptr<VantorEngine::LevelComponent> levelComponent);
    // A level component known by its stored form, as StoredComponent.
    LevelBuilder& AddLevelComponent(VantorEngine::ComponentType type, const std::string& key,
                                    VantorEngine::Serializer fields);

    void Write(const std::string& path) const;

private:
    std::string Name;
    std::unique_ptr<VantorEngine::State> Workbench;
    VantorEngine::ArraySerializer Entities;
    VantorEngine::ArraySerializer LevelComponents;
    unsigned NextID = 100;
};
