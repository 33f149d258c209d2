/*
 * Saves and loads two switches and turns a depth difference into the factor by which sprites
 * follow the camera. Update does nothing; GetFactor works the factor out afresh from Active on
 * each call.
 */
#include "engine/components/Parallax.h"

#include <cstdlib>

#include "engine/core/Serializer.h"

namespace VantorEngine::Components
{
Parallax::Parallax(Entity& owner, bool active, bool repeating)
    : Component(owner, ComponentTypes::Transform), Active(active), Repeating(repeating)
{
}

void Parallax::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("Parallax");
    fields.WriteULongLong("Type", GetType());
    fields.WriteBool("Active", Active);
    fields.WriteBool("Repeating", Repeating);
    serializer.Append(fields, "Parallax");
}

void Parallax::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("Parallax");
    fields.ReadBool("Active", Active);
    fields.ReadBool("Repeating", Repeating);
}

ComponentType Parallax::GetType() const
{
    return ComponentTypes::Parallax;
}

void Parallax::Update()
{
}

float Parallax::GetFactor(int zOrder, int cameraDepth) const
{
    // Equal depths have to leave here, because the division below would be by zero.
    if (!Active || zOrder == cameraDepth)
        return 1.0f;
    // Depths 5 and 1 differ by 4 and give 1 - 1/4 = 0.75; a difference of 1 gives 0.
    return 1.0f - 1.0f / static_cast<float>(std::abs(zOrder - cameraDepth));
}
}
