/*
 * Changes the owner's model once, in the constructor, and does nothing per frame. Saving writes
 * only the component's type, and reading restores nothing.
 */
#include "engine/components/BackgroundMask.h"

#include "engine/components/Model.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"

namespace VantorEngine::Components
{
namespace
{
// Destination times the source colour: a white face darkens to three quarters.
constexpr int MultiplyBlendMode = 3;
}

BackgroundMask::BackgroundMask(Entity& owner, bool flag) : Component(owner, ComponentTypes::Model), Flag(flag)
{
    // Looked up only now: a model added to the owner later keeps its own colour and blending.
    if (Model* model = owner.GetComponent<Model>())
    {
        model->Color = VantorEngine::Color(0.75f, 0.75f, 0.75f, 1.0f);
        model->BlendingMode = MultiplyBlendMode;
    }
}

void BackgroundMask::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("BackgroundMask");
    // The type stands both beside the child and inside it.
    fields.WriteULongLong("Type", GetType());
    serializer.Append(fields, "BackgroundMask");
}

void BackgroundMask::Deserialize(Serializer&)
{
}

ComponentType BackgroundMask::GetType() const
{
    return ComponentTypes::BackgroundMask;
}

void BackgroundMask::Update()
{
}
}
