/*
 * Keeps an item's category through saving and loading, and stops its sideways motion in each frame
 * where its Collision component reports a hit. The stop works by polling that component's flag in
 * Update, not through the event handler, whose body is empty.
 */
#include "engine/components/UsefulObject.h"

#include "engine/components/Collision.h"
#include "engine/components/Physics.h"
#include "engine/core/Entity.h"
#include "engine/core/EventListener.h"
#include "engine/core/Serializer.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
UsefulObject::UsefulObject(Entity& owner, UsefulObjectCategory category)
    : Component(owner, ComponentTypes::Transform | ComponentTypes::Collision | ComponentTypes::Physics),
      Category(category)
{
}

UsefulObject::~UsefulObject()
{
    // Tested first, because an item destroyed while no engine is set has no dispatcher to leave.
    if (GlobalEngine)
        GlobalEngine->GetEventDispatcher().ReceiverDestroyed(this);
}

void UsefulObject::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("UsefulObject");
    fields.WriteUint("Category", Category);
    fields.WriteULongLong("Type", GetType());
    serializer.Append(fields, "UsefulObject");
}

void UsefulObject::Deserialize(Serializer& serializer)
{
    // Read as an int, then narrowed to 8 bits: 258 in a file loads as 2.
    int category = 0;
    serializer.ViewChild("UsefulObject").ReadInt("Category", category);
    Category = static_cast<UsefulObjectCategory>(category);
}

ComponentType UsefulObject::GetType() const
{
    return ComponentTypes::UsefulObject;
}

void UsefulObject::Initialize()
{
    GlobalEngine->GetEventDispatcher().Attach("Collision",
                                              EventListener::Bind(this, &UsefulObject::OnCollision, Parent));
}

void UsefulObject::Update()
{
    const auto* collision = Parent->GetComponent<Collision>();
    auto* physics = Parent->GetComponent<Physics>();
    // Clears x alone, so a fall or rise goes on.
    if (collision && physics && collision->CollidedThisFrame)
        physics->Velocity.x = 0.0f;
}

void UsefulObject::OnCollision(const Event*)
{
}
}
