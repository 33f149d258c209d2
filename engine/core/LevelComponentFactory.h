#pragma once

#include <memory>

#include "engine/core/ComponentType.h"

namespace VantorEngine
{
class LevelComponent;
class Serializer;
class State;

// Turns a level-component "Type" into a new level component built with the
// game's default arguments. Every class that can stand in a level file has
// one row in the table in LevelComponentFactory.cpp.
class LevelComponentFactory
{
public:
    // Null when no class has that type. document is the whole level document
    // being read (the checkpoint keeps it as its first snapshot).
    static std::unique_ptr<LevelComponent> Create(ComponentType type, State& owner, const Serializer& document);
};
}
