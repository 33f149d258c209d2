#pragma once

#include <memory>
#include <string>

#include "engine/core/ArraySerializer.h"
#include "engine/core/LevelComponent.h"
#include "engine/core/State.h"
#include "engine/math/Color.h"

class EntityBuilder;

// Writes document to path and says so; throws Exception when it cannot, so
// the tool ends with a failure rather than leave an old file behind.
void WriteDocument(const VantorEngine::Serializer& document, const std::string& path);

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
    // The renderer, written in the form its reader takes: building a real
    // one needs an OpenGL context, which this tool has no window for.
    LevelBuilder& AddRenderer(VantorEngine::EntityID camera, const VantorEngine::Color& clearColor);

    void Write(const std::string& path) const;

private:
    std::string Name;
    std::unique_ptr<VantorEngine::State> Workbench;
    VantorEngine::ArraySerializer Entities;
    VantorEngine::ArraySerializer LevelComponents;
    unsigned NextID = 100;
};
