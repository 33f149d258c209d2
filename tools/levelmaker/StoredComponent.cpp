/*
 * Keeps a component's fields as given and replays them on Serialize: the type bit beside the child
 * object, then the fields under Key. Update does nothing, since the stored form has no behaviour.
 */
#include "tools/levelmaker/StoredComponent.h"

#include <utility>

using namespace VantorEngine;

StoredComponent::StoredComponent(Entity& owner, ComponentType type, std::string key, Serializer fields,
                                 bool typeInside)
    : Component(owner, 0), Type(type), Key(std::move(key)), Fields(std::move(fields))
{
    // Added once here, so repeated Serialize calls don't add it again.
    if (typeInside)
        Fields.WriteULongLong("Type", Type);
}

void StoredComponent::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", Type);
    serializer.Append(Fields, Key);
}

ComponentType StoredComponent::GetType() const
{
    return Type;
}

void StoredComponent::Update()
{
}

void WriteColor(Serializer& fields, const std::string& key, Color color)
{
    Serializer child;
    color.Serialize(child);
    fields.Append(child, key);
}
