#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace VantorEngine
{
class Entity;

// The one table from a type bit to the code that builds a component of that
// class with the game's factory values. Entity::CreateComponent asks it when
// it turns a stored component back into a live one.
class ComponentFactory
{
public:
    // A new component of the class whose bit equals type exactly, owned by
    // owner and with its event subscriptions made (Initialize has run), but
    // with none of its stored fields read yet. Null when no class has that
    // bit: 0, the renderer's bit, BackgroundMask, several bits, or a class
    // not built yet.
    static std::unique_ptr<Component> Create(ComponentType type, Entity& owner);
};
}
