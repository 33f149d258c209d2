/*
 * Manages an entity's identity and its components, and moves both to and from serialized trees.
 * IDs come from one shared set of numbers in use: the constructor takes one, the destructor
 * returns it, and Deserialize trades it for the stored one if that is free. Mask mirrors the
 * component list, so the two change together in AddComponent and DeleteComponentAt. Loading adds
 * components in stored order, so each must come after those it requires.
 */
#include "engine/core/Entity.h"

#include <set>
#include <utility>

#include <json/json.h>

#include "engine/core/ArraySerializer.h"
#include "engine/core/ComponentFactory.h"
#include "engine/core/Log.h"
#include "engine/core/OutOfIDsException.h"
#include "engine/core/Serializer.h"

namespace VantorEngine
{
namespace
{
constexpr EntityID FirstMaxID = 9999;
constexpr std::uint32_t GeneratorModulus = 2147483647;
constexpr std::uint32_t GeneratorMultiplier = 16807;

// The minimal standard generator; its outputs lie in [1, 2147483646].
struct IDGenerator
{
    // The fixed seed makes every run draw the same sequence. State must never become 0, because
    // every later output would then be 0 too.
    std::uint32_t State = 1;

    std::uint32_t Next()
    {
        // The product can reach about 3.6e13, so it is formed in 64 bits before the remainder
        // brings it back into range.
        State = static_cast<std::uint32_t>(std::uint64_t(State) * GeneratorMultiplier % GeneratorModulus);
        return State;
    }

    // Uniform in [1, maximum]: outputs past the last whole multiple of the
    // bucket size are thrown away so every value is equally likely.
    std::uint32_t Uniform(std::uint32_t maximum)
    {
        // maximum must lie in [1, 2147483645]: 0 divides by zero, and a larger value makes bucket
        // 0, so the loop never ends. For 9999 the bucket is 214769; the second output, 282475249,
        // less 1 and divided by that gives 1315, so the result is 1316.
        const std::uint32_t bucket = (GeneratorModulus - 2) / maximum;
        std::uint32_t drawn = Next() - 1;
        while (drawn >= maximum * bucket)
            drawn = Next() - 1;
        return drawn / bucket + 1;
    }
};

struct IDState
{
    std::set<EntityID> Used;
    EntityID MaxID = FirstMaxID;
    IDGenerator Generator;
};

// Built on the first call, so an entity created during static initialisation still finds it ready.
IDState& IDs()
{
    static IDState state;
    return state;
}

// " of type " and the element's "Type", or nothing when even that cannot be
// read.
std::string TypeText(const ArraySerializer& components, unsigned index)
{
    // Called while an error is already being reported; a second throw would escape ReadComponent
    // and end the load.
    try
    {
        Serializer element = components.ViewElement(index);
        ComponentType type = 0;
        element.ReadULongLong("Type", type);
        return " of type " + std::to_string(type);
    }
    catch (const Json::LogicError&)
    {
        return "";
    }
}
}

// Members are initialised in declaration order, so ID must be declared before Name, which may be
// built from it.
Entity::Entity(const std::string& name, bool shouldSerialize)
    : ShouldSerialize(shouldSerialize), ID(NextID()), Name(name.empty() ? "[Entity " + std::to_string(ID) + "]" : name)
{
}

Entity::~Entity()
{
    ClearComponents();
    ReleaseID(ID);
}

void Entity::Serialize(Serializer& serializer)
{
    Serializer entity = serializer.GetChild("Entity");
    entity.WriteUint("ID", ID);
    entity.WriteString("Name", Name);
    ArraySerializer components(entity.GetChild("Components"));
    components.AppendAll(Components);
    entity.Append(components, "Components");
    serializer.Append(entity, "Entity");
}

void Entity::Deserialize(Serializer& serializer)
{
    Deserialize(serializer, "");
}

void Entity::Deserialize(Serializer& serializer, const std::string& file)
{
    const Serializer entity = serializer.ViewChild("Entity");
    // Read before touching the used set, so a value of the wrong kind leaves
    // this entity holding its own ID.
    EntityID storedID = 0;
    entity.ReadUint("ID", storedID);
    entity.ReadString("Name", Name);
    // Released before the stored ID is claimed, so an entity reloading its own ID finds it free
    // and keeps it.
    ReleaseID(ID);
    ID = storedID;
    // When the stored ID is already in use, this entity gets a fresh one, so GetID may differ from
    // the file.
    if (!IDs().Used.insert(ID).second)
        ID = NextID();
    ReadComponents(entity, file);
}

void Entity::DeserializeBlueprint(Serializer& serializer, const std::string& file)
{
    const Serializer entity = serializer.ViewChild("Entity");
    entity.ReadString("Name", Name);
    ReadComponents(entity, file);
}

void Entity::SaveToFile(const std::string& path)
{
    Serializer file;
    Serialize(file);
    file.WriteFile(path);
}

EntityID Entity::GetID() const
{
    return ID;
}

std::string Entity::GetName() const
{
    return Name;
}

void Entity::SetName(const std::string& name)
{
    Name = name;
}

ComponentType Entity::GetComponentMask() const
{
    return Mask;
}

bool Entity::HasComponent(ComponentType types) const
{
    return (Mask & types) == types;
}

bool Entity::AddComponent(std::unique_ptr<Component> component)
{
    // The factory answers null for what it cannot make; nothing to add then.
    if (!component)
        return false;
    const ComponentType type = component->GetType();
    if ((Mask & type) != 0 || !HasComponent(component->GetRequired()))
        return false;
    Mask |= type;
    Components.push_back(std::move(component));
    return true;
}

bool Entity::AddComponent(Component* component)
{
    // Takes ownership at once: on a refusal the component is deleted, so the caller must not touch
    // it after false.
    return AddComponent(std::unique_ptr<Component>(component));
}

void Entity::DeleteComponent(ComponentType type)
{
    for (std::size_t index = 0; index < Components.size(); ++index)
    {
        if (Components[index]->GetType() == type)
        {
            DeleteComponentAt(index);
            return;
        }
    }
}

void Entity::ClearComponents()
{
    while (!Components.empty())
        DeleteComponentAt(0);
}

void Entity::Update()
{
    UpdatePass.Run(Components.size(), [this](std::size_t index) { Components[index]->Update(); });
}

std::unique_ptr<Component> Entity::CreateComponent(Serializer& element, Entity& owner)
{
    ComponentType type = 0;
    element.ReadULongLong("Type", type);
    std::unique_ptr<Component> component = ComponentFactory::Create(type, owner);
    if (!component)
    {
        Log::Line("Unknown Type: " + std::to_string(type));
        return nullptr;
    }
    component->Deserialize(element);
    return component;
}

EntityID Entity::NextID()
{
    IDState& ids = IDs();
    const std::size_t used = ids.Used.size();
    // Widens the range once over half is used, so draws seldom hit a taken ID: with 5000 used of
    // 9999, the limit becomes 99999.
    if (ids.MaxID / 2 < used)
        ids.MaxID = ids.MaxID * 10 + 9;
    // With no number left, the loop below would never end.
    if (used >= ids.MaxID)
        throw OutOfIDsException(ids.MaxID);
    while (true)
    {
        const EntityID id = ids.Generator.Uniform(ids.MaxID);
        if (ids.Used.insert(id).second)
            return id;
    }
}

void Entity::ReleaseID(EntityID id)
{
    IDs().Used.erase(id);
}

bool Entity::RestartIDs()
{
    IDState& ids = IDs();
    if (!ids.Used.empty())
        return false;
    // Puts the generator back to its seed too, so the same IDs are handed out again in the same
    // order.
    ids = IDState();
    return true;
}

void Entity::ReadComponents(const Serializer& entity, const std::string& file)
{
    ArraySerializer components(entity.ViewChild("Components"));
    for (unsigned index = 0; index < components.Size(); ++index)
    {
        std::unique_ptr<Component> component = ReadComponent(components, index, file);
        // AddComponent's answer is ignored: a repeated type or a missing requirement drops the
        // component without a log line.
        if (component)
            AddComponent(std::move(component));
    }
}

std::unique_ptr<Component> Entity::ReadComponent(const ArraySerializer& components, unsigned index,
                                                 const std::string& file)
{
    // A level file is outside input: an element, "Type" or field of the
    // wrong kind skips this one component instead of stopping the game.
    try
    {
        Serializer element = components.ViewElement(index);
        return CreateComponent(element, *this);
    }
    catch (const Json::LogicError& error)
    {
        const std::string where = file.empty() ? "" : " in " + file;
        Log::Line("Skipping unreadable component" + TypeText(components, index) + " of entity " + std::to_string(ID) +
                  " \"" + Name + "\"" + where + ": " + error.what());
        return nullptr;
    }
}

void Entity::DeleteComponentAt(std::size_t index)
{
    // Out of the list before its destructor runs, so nothing reached from
    // there finds a component half gone.
    std::unique_ptr<Component> doomed = std::move(Components[index]);
    Components.erase(Components.begin() + static_cast<std::ptrdiff_t>(index));
    UpdatePass.Removed(index);
    // The component is still alive here to name its bit; it is destroyed when the function
    // returns.
    Mask &= ~doomed->GetType();
}

void Entity::ThrowMissingComponent() const
{
    throw EntityException(ID, "Error finding component.");
}
}
