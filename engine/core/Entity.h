#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/EntityException.h"
#include "engine/core/EntityID.h"
#include "engine/core/ListPass.h"
#include "engine/core/Serializable.h"

namespace VantorEngine
{
class ArraySerializer;

// The game object: a named, numbered bag of components. It owns its
// components, keeps the mask of the types it holds, updates them in the order
// they were added and stores itself as {"Entity": {"ID", "Name",
// "Components"}}. IDs come from one seeded generator shared by the process,
// so every run hands out the same sequence, and no two live entities share one.
class Entity : public Serializable
{
public:
    // An empty name gives "[Entity " + ID + "]".
    Entity(const std::string& name, bool shouldSerialize);
    // Deletes the components in list order, then frees the ID.
    ~Entity() override;

    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // An entity without components stores null under "Components".
    void Serialize(Serializer& serializer) override;
    // Takes the stored ID when no other live entity holds it (0 included),
    // else draws a fresh one; then adds the stored components.
    void Deserialize(Serializer& serializer) override;
    // The same, naming file in the line about a component it skips.
    void Deserialize(Serializer& serializer, const std::string& file);
    // A blueprint has no "ID": the drawn ID stays, "Name" and "Components"
    // are read; file is named in the line about a component it skips.
    void DeserializeBlueprint(Serializer& serializer, const std::string& file = "");
    void SaveToFile(const std::string& path);

    EntityID GetID() const;
    std::string GetName() const;
    void SetName(const std::string& name);
    ComponentType GetComponentMask() const;

    // True when every bit of types is held; true for 0.
    bool HasComponent(ComponentType types) const;

    // Takes ownership whatever the answer. A component whose type is already
    // held, or whose required types are not all held yet, is deleted and
    // false returned, without a message. Null adds nothing and gives false.
    bool AddComponent(std::unique_ptr<Component> component);
    bool AddComponent(Component* component);

    // The first held component of class T, in the order they were added.
    // When there is none: null, or with throwOnMissing an EntityException
    // with this entity's ID and "Error finding component.".
    template <typename T>
    T* GetComponent(bool throwOnMissing = false) const;

    // The same found by T's type bit, which spares the per-frame passes a
    // class test of every component before it: null (or the exception) also
    // when the component holding that bit is not a T.
    template <typename T>
    T* GetComponentByType(ComponentType type, bool throwOnMissing = false) const;

    // Deletes the first held component whose type is type; nothing when none.
    void DeleteComponent(ComponentType type);
    void ClearComponents();

    // Updates the components in list order. A component may add or delete
    // components of this entity meanwhile: those added wait for the next
    // frame, a deleted one is never called, and the others run once each.
    void Update();

    // The component factory: a new component from a stored element {"Type",
    // class name: {fields}}, its fields read; null, with "Unknown Type: " and
    // the value printed, when no class has that type. Values of the wrong
    // kind raise the JSON library's logic error, which the readers catch.
    static std::unique_ptr<Component> CreateComponent(Serializer& element, Entity& owner);

    // Draws an unused ID in [1, MaxID]; MaxID grows tenfold (plus 9) once
    // more than half of it is used. Throws OutOfIDsException when full.
    static EntityID NextID();
    static void ReleaseID(EntityID id);

    // When no ID is in use, puts the generator and MaxID back as a fresh
    // process has them, so tests can check the sequence; false otherwise.
    static bool RestartIDs();

    // False leaves this entity out when its State is saved.
    const bool ShouldSerialize;

private:
    void ReadComponents(const Serializer& entity, const std::string& file);
    std::unique_ptr<Component> ReadComponent(const ArraySerializer& components, unsigned index,
                                             const std::string& file);
    void DeleteComponentAt(std::size_t index);
    [[noreturn]] void ThrowMissingComponent() const;

    EntityID ID;
    std::string Name;
    ComponentType Mask = 0;
    std::vector<std::unique_ptr<Component>> Components;
    ListPass UpdatePass;
};

template <typename T>
T* Entity::GetComponent(bool throwOnMissing) const
{
    // Each class has its own bit, so matching the class matches the bit.
    for (const std::unique_ptr<Component>& component : Components)
    {
        if (T* found = dynamic_cast<T*>(component.get()))
            return found;
    }
    if (throwOnMissing)
        ThrowMissingComponent();
    return nullptr;
}

template <typename T>
T* Entity::GetComponentByType(ComponentType type, bool throwOnMissing) const
{
    if ((Mask & type) != 0)
    {
        for (const std::unique_ptr<Component>& component : Components)
        {
            if (component->GetType() != type)
                continue;
            // The exact class is the usual case, and the quickest test.
            if (typeid(*component) == typeid(T))
                return static_cast<T*>(component.get());
            if (T* found = dynamic_cast<T*>(component.get()))
                return found;
            break;
        }
    }
    if (throwOnMissing)
        ThrowMissingComponent();
    return nullptr;
}
}
