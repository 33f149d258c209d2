/*
 * Holds the level's ambient colour and has the active lights among the entities compute their
 * meshes. Update does this through Prepare, which can also be called by itself. The colour is
 * saved and loaded under the same two nested names, so Serialize and Deserialize must change
 * together.
 */
#include "engine/levelcomponents/Light.h"

#include "engine/components/Light.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/modules/StopRequest.h"

namespace VantorEngine::LevelComponents
{
Light::Light(State& owner, const Color& ambientLight) : LevelComponent(owner, 0), AmbientLight(ambientLight)
{
}

void Light::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("Light");
    fields.WriteULongLong("Type", GetType());
    Serializer ambient = fields.GetChild("AmbientLight");
    // The colour is written before its child is appended, and that child is appended before its
    // parent is.
    AmbientLight.Serialize(ambient);
    fields.Append(ambient, "AmbientLight");
    serializer.Append(fields, "Light");
}

void Light::Deserialize(Serializer& serializer)
{
    // Neither Type is read back; the colour alone is restored.
    const Serializer fields = serializer.ViewChild("Light");
    Serializer ambient = fields.ViewChild("AmbientLight");
    AmbientLight.Deserialize(ambient);
}

ComponentType Light::GetType() const
{
    return ComponentTypes::Light;
}

void Light::Update(std::vector<Entity*>& entities)
{
    Log::Line("Light Update");
    Prepare(entities);
}

void Light::Prepare(std::vector<Entity*>& entities)
{
    // Inactive lights keep the polygon they last had.
    for (Entity* entity : entities)
    {
        if (!entity->HasComponent(ComponentTypes::Light))
            continue;
        // Each light's mesh is built here before the level's first frame.
        Modules::StopRequest::Check();
        if (auto* light = entity->GetComponent<Components::Light>(); light && light->Active)
            light->ComputeLightMesh();
    }
}

// Ignores its argument, so every entity, and even a null pointer, counts as lit.
bool Light::IsLit(const Entity*) const
{
    return true;
}
}
