/*
 * Carries two shadow flags for its entity and saves them under an "Occluder" child. It does no
 * work per frame and holds no shape of its own.
 */
#include "engine/components/Occluder.h"

#include "engine/core/Serializer.h"

namespace VantorEngine::Components
{
// The mask names the Transform and collision box the entity needs, since they supply the place and
// outline.
Occluder::Occluder(Entity& owner, bool blocksVision, bool blocksLight)
    : Component(owner, ComponentTypes::Transform | ComponentTypes::Collision), BlocksVision(blocksVision),
      BlocksLight(blocksLight)
{
}

void Occluder::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("Occluder");
    fields.WriteBool("BlocksVision", BlocksVision);
    fields.WriteBool("BlocksLight", BlocksLight);
    serializer.Append(fields, "Occluder");
}

void Occluder::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("Occluder");
    fields.ReadBool("BlocksVision", BlocksVision);
    fields.ReadBool("BlocksLight", BlocksLight);
}

ComponentType Occluder::GetType() const
{
    return ComponentTypes::Occluder;
}

void Occluder::Update()
{
}
}
