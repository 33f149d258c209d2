#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Serializer.h"
#include "engine/math/Color.h"

// A component this tool knows only by its stored form: its type bit, the
// name of its child object and the child's keys. It lets a level name a
// component by the keys its class reads, and it writes exactly that element.
class StoredComponent : public VantorEngine::Component
{
public:
    // typeInside: the class repeats its "Type" inside its child object.
    StoredComponent(VantorEngine::Entity& owner, VantorEngine::ComponentType type, std::string key,
                    VantorEngine::Serializer fields, bool typeInside);

    void Serialize(VantorEngine::Serializer& serializer) override;
    VantorEngine::ComponentType GetType() const override;
    void Update() override;

private:
    VantorEngine::ComponentType Type;
    std::string Key;
    VantorEngine::Serializer Fields;
};

// Writes colour under key as {"Color": {"R", "G", "B", "A"}}, the form of
// every stored colour.
void WriteColor(VantorEngine::Serializer& fields, const std::string& key, VantorEngine::Color color);
