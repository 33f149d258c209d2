/*
 * Carries four names as plain configuration: the two blueprint names come from the constructor,
 * while the two mesh names wait for Deserialize or a direct assignment. Serialize and Deserialize
 * have to agree on the child's name and on each key in it, since a key changed in only one of them
 * would no longer bring its value back.
 */
#include "engine/levelcomponents/UsefulObject.h"

#include "engine/core/Serializer.h"

namespace VantorEngine::LevelComponents
{
UsefulObject::UsefulObject(State& owner, const std::string& balloonArchetypeName,
                           const std::string& distractionArchetypeName)
    : LevelComponent(owner, ComponentTypes::UsefulObject), BalloonArchetypeName(balloonArchetypeName),
      DistractionArchetypeName(distractionArchetypeName)
{
}

void UsefulObject::Serialize(Serializer& serializer)
{
    // Written here beside the child and again inside it; Deserialize reads neither back.
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("UsefulObject");
    fields.WriteULongLong("Type", GetType());
    fields.WriteString("BalloonArchetypeName", BalloonArchetypeName);
    fields.WriteString("DistractionArchetypeName", DistractionArchetypeName);
    fields.WriteString("BalloonMesh", BalloonMesh);
    fields.WriteString("DistractionMesh", DistractionMesh);
    serializer.Append(fields, "UsefulObject");
}

void UsefulObject::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("UsefulObject");
    fields.ReadString("BalloonArchetypeName", BalloonArchetypeName);
    fields.ReadString("DistractionArchetypeName", DistractionArchetypeName);
    fields.ReadString("BalloonMesh", BalloonMesh);
    fields.ReadString("DistractionMesh", DistractionMesh);
}

ComponentType UsefulObject::GetType() const
{
    return ComponentTypes::UsefulObject;
}

void UsefulObject::Update(std::vector<Entity*>&)
{
}
}
