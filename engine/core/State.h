#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/EntityID.h"
#include "engine/core/ListPass.h"
#include "engine/core/Serializable.h"
#include "engine/math/Point.h"
#include "engine/math/Vector.h"

namespace VantorEngine
{
class Entity;
class LevelComponent;
class Serializer;

// Base of every screen: owns the screen's entities and level components,
// stores them as a level document, finds entities by ID, name and position,
// deletes them at once or at the end of the frame, and answers the spatial
// queries of the lights and the vision cones.
class State : public Serializable
{
public:
    explicit State(std::string name);
    ~State() override;

    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Writes {"State": {"Name", "Entities", "LevelComponents"}}; entities
    // made not to be saved are left out.
    void Serialize(Serializer& document) override;
    // Replaces the whole content by the document's. A stop asked for meanwhile
    // throws a Modules::StopRequest, leaving the content half built.
    void Deserialize(Serializer& document) override;

    // The lifecycle the game-state manager drives.
    virtual void Load() = 0;
    virtual void Initialize() = 0;
    virtual void Update() = 0;
    virtual void Deinitialize() = 0;
    virtual void Unload() = 0;

    // Every entity's Update, then every level component's, in list order.
    virtual void UpdateAll();

    // What a checkpoint restore does: the same as Deserialize.
    virtual void Restore(Serializer& document);

    // A new entity; an empty name gives "[Entity " + ID + "]". One made not
    // to be saved is left out when the State is stored.
    Entity* AddEntity(std::string name, bool shouldSerialize = true);
    // An entity built from a blueprint file, placed at position when it has a
    // Transform, named name or, when that is empty, by its generated name.
    Entity* SpawnEntity(std::string file, Point position, std::string name);

    std::vector<Entity*>& GetEntities();
    // Whether entity is one of this State's now. Never reaches through it,
    // so it may be one deleted since it was last seen.
    bool HasEntity(const Entity* entity) const;

    Entity* GetEntityByID(EntityID id, bool throwOnFail);
    Entity* GetEntityByName(const std::string& name, bool throwOnFail);
    // The entity with a Transform nearest to p, closer than 2.
    Entity* GetEntityAtPosition(Point p, bool throwOnFail);
    // The first entity whose collision box holds p, as the collision level
    // component sees it.
    Entity* GetEntityCollidingAtPosition(Point p, bool throwOnFail);
    // Every entity with a Transform closer than 2 to p, in list order.
    std::vector<Entity*> GetEntitiesAtPosition(Point p, bool throwOnFail);

    // Entities whose collision box (centred on the Transform, offsets not
    // applied) meets the circle, overlaps the box strictly, or meets the cone.
    // A cone of radius 0 reaches any distance; angle is the full opening.
    std::vector<Entity*> GetEntitiesInRadius(const Point& centre, float radius);
    std::vector<Entity*> GetEntitiesInBox(const Point& centre, float width, float height);
    std::vector<Entity*> GetEntitiesInCone(const Point& origin, float radius, const Vector& direction, float angle);
    // The same into found, whose storage a caller asking every frame keeps.
    void GetEntitiesInCone(const Point& origin, float radius, const Vector& direction, float angle,
                           std::vector<Entity*>& found);

    // Each deletes the first match at once; false when there is none.
    bool DeleteEntity(EntityID id);
    bool DeleteEntity(const std::string& name);
    bool DeleteEntity(Entity* entity);

    // Strips every entity of its components before deleting any entity, so
    // a component's destructor can still reach the other entities.
    void DeleteAllEntities();

    // Deletion at the end of the frame, for code that runs inside a pass
    // over the entities.
    void MarkEntityForDeletion(Entity* entity);
    void DeleteMarkedEntities();

    // The level-component factory: null for a "Type" without a class.
    static std::unique_ptr<LevelComponent> CreateLevelComponent(Serializer& element, State& owner,
                                                                const Serializer& document);

    // Takes ownership; a second level component of a type already held is
    // deleted at once.
    void AddLevelComponent(std::unique_ptr<LevelComponent> levelComponent);
    // Bit 4 adds physics with gravity (0, -1), bit 8 collision with step 0.25.
    void AddDefaultLevelComponents(ComponentType mask);
    void DeleteLevelComponent(LevelComponent* levelComponent);
    void DeleteAllLevelComponents();

    const std::vector<std::unique_ptr<LevelComponent>>& GetLevelComponents() const;
    // The first level component whose GetType is type, or null.
    LevelComponent* GetLevelComponent(ComponentType type) const;
    template <class T>
    T* GetLevelComponent(ComponentType type) const
    {
        return static_cast<T*>(GetLevelComponent(type));
    }

    std::string GetName() const;
    void SetName(const std::string& name);
    // Where the content comes from, for messages that point at a mistake in
    // it: the name of a screen built in code, or a level's file.
    virtual std::string GetSource() const;

    // Outlines every collision box when the collision debug view is on.
    void DrawDebugCollision();

    bool RestoreRequested = false;

protected:
    // Updates each entity that existed when the pass began once, unless it
    // is deleted first; entities added during it wait for the next frame.
    void UpdateEntities();
    // Every level component's Update with the entity list, in list order.
    void UpdateLevelComponents();

private:
    Entity* AppendEntity(std::unique_ptr<Entity> entity);
    // Takes the entity at index out of the lists (and its marks), then
    // deletes it, or keeps it until its Update returns when it is the one
    // the entity pass is visiting.
    void DeleteEntityAt(std::size_t index);
    void Destroy(std::unique_ptr<Entity> doomed);

    std::string Name;
    std::vector<std::unique_ptr<LevelComponent>> LevelComponents;
    // The live list handed to level components, and its owners, index for
    // index.
    std::vector<Entity*> Entities;
    std::vector<std::unique_ptr<Entity>> OwnedEntities;
    // The same entities, for asking after one without a walk through them
    // all: the collision pass asks after every contact it loses.
    std::unordered_set<const Entity*> Held;
    // Every mark names an entity the State holds: deleting an entity drops
    // its marks, so a later entity at the same address is never taken for it.
    std::vector<Entity*> MarkedForDeletion;
    ListPass EntityPass;
    // The entity whose Update the pass is in, and that entity once deleted
    // meanwhile: gameplay deletes entities from their own updates, which must
    // not free the entity under its own component pass.
    Entity* Visited = nullptr;
    std::unique_ptr<Entity> DeletedWhileVisited;
};
}
