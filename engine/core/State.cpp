/*
 * Owns a set of entities and level components, saves and loads them as JSON, updates them and
 * answers searches by ID, name or place. An entity is held in three places: a plain list for
 * walking and searching, an owning list with the same indices, and a set for membership tests.
 * AppendEntity, DeleteEntityAt and DeleteAllEntities change the three together. An entity deleted
 * during its own update leaves the lists at once, but is kept alive until that update returns.
 * Level components are limited to one per type.
 */
#include "engine/core/State.h"

#include <algorithm>
#include <new>
#include <sstream>
#include <utility>

#include "engine/components/Collision.h"
#include "engine/components/Transform.h"
#include "engine/core/ArraySerializer.h"
#include "engine/core/Entity.h"
#include "engine/core/EntityNotFoundException.h"
#include "engine/core/LevelComponent.h"
#include "engine/core/LevelComponentFactory.h"
#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/levelcomponents/Collision.h"
#include "engine/levelcomponents/Physics.h"
#include "engine/math/Line.h"
#include "engine/modules/Engine.h"
#include "engine/modules/StopRequest.h"

namespace VantorEngine
{
namespace
{
// Points are printed as "(x,y)" in the not-found messages.
std::string PointText(const Point& p)
{
    std::ostringstream text;
    text << p;
    return text.str();
}

// Fills found with the entities with a collision box for which test(box)
// holds, in list order.
template <class Test>
void FindEntitiesWhoseBox(const std::vector<Entity*>& entities, Test test, std::vector<Entity*>& found)
{
    // The caller's vector is emptied first, so results of an earlier search do not mix with these;
    // reusing one vector also reuses its storage.
    found.clear();
    for (Entity* entity : entities)
    {
        const auto* collision = entity->GetComponent<Components::Collision>();
        if (collision && test(collision->GetBoxAtTransform()))
            found.push_back(entity);
    }
}

template <class Test>
std::vector<Entity*> EntitiesWhoseBox(const std::vector<Entity*>& entities, Test test)
{
    std::vector<Entity*> found;
    FindEntitiesWhoseBox(entities, test, found);
    return found;
}

// The first entity for which matches(entity) holds, or the end.
template <class Match>
std::size_t IndexOf(const std::vector<Entity*>& entities, Match matches)
{
    // A result equal to entities.size() means nothing matched, so callers compare before indexing.
    std::size_t index = 0;
    while (index < entities.size() && !matches(entities[index]))
        ++index;
    return index;
}

// Grows list as push_back would, ahead of it, so the push_back that follows
// cannot fail.
template <class T>
void MakeRoomForOneMore(std::vector<T>& list)
{
    // Doubling keeps repeated adding cheap: a full list of 4 gets room for 8, and an empty one,
    // where doubling gives 0, gets room for 1.
    if (list.size() == list.capacity())
        list.reserve(std::max<std::size_t>(1, 2 * list.size()));
}

constexpr float Pi = 3.1415927f;
// How near a Transform must be to count as at a position. Both searches compare with less-than, so
// a distance of exactly 2 is outside.
constexpr float PositionReach = 2.0f;
}

State::State(std::string name) : Name(std::move(name))
{
}

State::~State()
{
    // Entities go first, so the level components still exist while entity components are torn
    // down.
    DeleteAllEntities();
    DeleteAllLevelComponents();
}

void State::Serialize(Serializer& document)
{
    // Built apart and then copied in as the one member "State", so other members of document stay
    // as they are.
    Serializer state;
    state.WriteString("Name", Name);

    ArraySerializer entities;
    // Entities with ShouldSerialize unset are left out of the saved list.
    entities.AppendAll(Entities, [](const Entity* entity) { return entity->ShouldSerialize; });
    state.Append(entities, "Entities");

    ArraySerializer levelComponents;
    levelComponents.AppendAll(LevelComponents);
    state.Append(levelComponents, "LevelComponents");

    document.Append(state, "State");
}

void State::Deserialize(Serializer& document)
{
    // The old content goes before anything is read, so a load that fails later does not bring it
    // back.
    DeleteAllEntities();
    DeleteAllLevelComponents();

    // Views: the document outlives the loading and nothing writes to it.
    const Serializer state = document.ViewChild("State");
    // The name is read before the entities because GetSource returns it, and each entity is handed
    // that source as it loads.
    state.ReadString("Name", Name);

    ArraySerializer entities(state.ViewChild("Entities"));
    for (unsigned i = 0; i < entities.Size(); ++i)
    {
        // A level of many thousands of entities takes a while to build.
        Modules::StopRequest::Check();
        auto entity = std::make_unique<Entity>("", true);
        Serializer element = entities.ViewElement(i);
        entity->Deserialize(element, GetSource());
        AppendEntity(std::move(entity));
    }

    // Level components come after the entities, so they are created and read with the entities
    // already in place.
    ArraySerializer levelComponents(state.ViewChild("LevelComponents"));
    for (unsigned i = 0; i < levelComponents.Size(); ++i)
    {
        // Some take long on a large level: the checkpoint copies it whole.
        Modules::StopRequest::Check();
        Serializer element = levelComponents.ViewElement(i);
        // A null result is an element that could not be made or read; it is passed over and the
        // loading goes on.
        if (std::unique_ptr<LevelComponent> levelComponent = CreateLevelComponent(element, *this, document))
            AddLevelComponent(std::move(levelComponent));
    }
}

void State::UpdateAll()
{
    // Entities move first, so level components work on what this round's entity updates left
    // behind.
    UpdateEntities();
    UpdateLevelComponents();
}

void State::UpdateLevelComponents()
{
    // The count is taken once, so components that add others cannot keep the loop going; the
    // second test stops it when the list shrinks meanwhile. Indexing also survives a list that
    // reallocates during an Update.
    for (std::size_t i = 0, count = LevelComponents.size(); i < count && i < LevelComponents.size(); ++i)
        LevelComponents[i]->Update(Entities);
}

void State::Restore(Serializer& document)
{
    Deserialize(document);
}

void State::UpdateEntities()
{
    EntityPass.Run(Entities.size(), [this](std::size_t index) {
        // Visited names the entity whose Update is running. Destroy checks it, so an entity that
        // deletes itself is parked in DeletedWhileVisited and not freed under its own running
        // code.
        Visited = Entities[index];
        Visited->Update();
        // Update has returned, so the mark is taken off before a parked entity is freed.
        Visited = nullptr;
        DeletedWhileVisited.reset();
    });
}

Entity* State::AddEntity(std::string name, bool shouldSerialize)
{
    return AppendEntity(std::make_unique<Entity>(name, shouldSerialize));
}

Entity* State::SpawnEntity(std::string file, Point position, std::string name)
{
    // A missing blueprint has been reported by the reader; the entity is
    // made all the same, empty.
    Serializer blueprint;
    // The result is not needed: a missing file leaves blueprint an empty tree. A malformed one
    // throws before any entity is made.
    blueprint.ReadFile(file);

    auto entity = std::make_unique<Entity>("", true);
    // Kept aside because reading the blueprint may change the name. It is put back below when the
    // caller gave none, so the blueprint's own name is not used.
    const std::string generatedName = entity->GetName();
    entity->DeserializeBlueprint(blueprint, file);
    // Set after the blueprint is read, so the caller's position wins over a stored one. Without a
    // Transform the position is dropped.
    if (auto* transform = entity->GetComponent<Components::Transform>())
        transform->Position = position;
    entity->SetName(name.empty() ? generatedName : name);
    // The entity joins the State only once complete, so a failure above leaves the State's lists
    // untouched.
    return AppendEntity(std::move(entity));
}

std::vector<Entity*>& State::GetEntities()
{
    // This is the list itself, not a copy. Adding or removing through it would put it out of step
    // with OwnedEntities and Held.
    return Entities;
}

bool State::HasEntity(const Entity* entity) const
{
    // The pointer serves only as a key and is not followed, so it may belong to an entity already
    // deleted; nullptr gives false.
    return Held.count(entity) != 0;
}

Entity* State::GetEntityByID(EntityID id, bool throwOnFail)
{
    const std::size_t index = IndexOf(Entities, [id](const Entity* entity) { return entity->GetID() == id; });
    if (index < Entities.size())
        return Entities[index];
    if (throwOnFail)
        throw EntityNotFoundException(id);
    return nullptr;
}

Entity* State::GetEntityByName(const std::string& name, bool throwOnFail)
{
    // Where several entities share a name, the one earliest in the list is found.
    const std::size_t index =
        IndexOf(Entities, [&name](const Entity* entity) { return entity->GetName() == name; });
    if (index < Entities.size())
        return Entities[index];
    if (throwOnFail)
        throw EntityNotFoundException(0, "Entity " + name + " not found.");
    return nullptr;
}

Entity* State::GetEntityAtPosition(Point p, bool throwOnFail)
{
    Entity* nearest = nullptr;
    // Starting at the reach makes one comparison do both jobs: it rejects what is too far and
    // keeps the nearest. With distances 2.5, 1.5, 0.8 and 0.8 the third entity wins, as a tie
    // keeps the earlier one.
    float nearestDistance = PositionReach;
    for (Entity* entity : Entities)
    {
        const auto* transform = entity->GetComponent<Components::Transform>();
        if (!transform || entity->GetName() == "LevelEditorCamera")
            continue;
        const float distance = Point::Distance(transform->Position, p);
        if (distance < nearestDistance)
        {
            nearest = entity;
            nearestDistance = distance;
        }
    }
    if (!nearest && throwOnFail)
        throw EntityNotFoundException(0, "No entity found at point " + PointText(p) + ".");
    return nearest;
}

Entity* State::GetEntityCollidingAtPosition(Point p, bool throwOnFail)
{
    const auto* collision = GetLevelComponent<LevelComponents::Collision>(ComponentTypes::Collision);
    // The search is left to the collision level component; without one nothing is found, and the
    // exception's text says so.
    Entity* found = collision ? collision->GetEntityAtPoint(Entities, p) : nullptr;
    if (found || !throwOnFail)
        return found;
    std::string info = "No entities found at point " + PointText(p) + ".";
    if (!collision)
        info += "  This is because there is no collision level component attached.";
    throw EntityNotFoundException(0, info);
}

std::vector<Entity*> State::GetEntitiesAtPosition(Point p, bool throwOnFail)
{
    std::vector<Entity*> found;
    for (Entity* entity : Entities)
    {
        const auto* transform = entity->GetComponent<Components::Transform>();
        // Takes in everything within reach in list order, not by distance, including an entity
        // named "LevelEditorCamera", which GetEntityAtPosition skips.
        if (transform && Point::Distance(transform->Position, p) < PositionReach)
            found.push_back(entity);
    }
    if (found.empty() && throwOnFail)
        throw EntityNotFoundException(0, "No entities found at point " + PointText(p) + ".");
    return found;
}

std::vector<Entity*> State::GetEntitiesInRadius(const Point& centre, float radius)
{
    const float radiusSquared = radius * radius;
    return EntitiesWhoseBox(Entities, [&](const Components::Collision::Box& box) {
        // Squares are compared to spare the square root, and touching counts: with radius 5 and a
        // nearest point 3 across and 4 up, 9 + 16 = 25 is not above 25, so the box is in.
        return Point::DistanceSquared(box.NearestPoint(centre), centre) <= radiusSquared;
    });
}

std::vector<Entity*> State::GetEntitiesInBox(const Point& centre, float width, float height)
{
    const Components::Collision::Box query{centre.x - width / 2, centre.x + width / 2, centre.y - height / 2,
                                           centre.y + height / 2};
    return EntitiesWhoseBox(Entities, [&](const Components::Collision::Box& box) {
        // Boxes overlap when they do so on both axes. Sharing just an edge does not count: a query
        // of width 4 around x = 0 ends at 2, and a box whose Left is 2 fails 2 > 2.
        return query.Right > box.Left && box.Right > query.Left && box.Top > query.Bottom && query.Top > box.Bottom;
    });
}

std::vector<Entity*> State::GetEntitiesInCone(const Point& origin, float radius, const Vector& direction, float angle)
{
    std::vector<Entity*> found;
    GetEntitiesInCone(origin, radius, direction, angle, found);
    return found;
}

void State::GetEntitiesInCone(const Point& origin, float radius, const Vector& direction, float angle,
                              std::vector<Entity*>& found)
{
    // The cone is bounded by two half-planes through the origin, one on each
    // edge; past half a turn it is their union instead of their intersection.
    const Point leftEdge = origin + Vector::Rotate(direction, angle / 2);
    const Point rightEdge = origin + Vector::Rotate(direction, -angle / 2);
    // A point straight ahead, inside both edges, which both lines are given; a negative signed
    // distance is then taken as the inner side.
    const Point ahead = origin + direction;
    const Line leftSide(origin, leftEdge, ahead);
    const Line rightSide(origin, rightEdge, ahead);
    // angle is the full opening in radians, half to each side. At 4 the edges stand 2 to either
    // side; a point 1.6 to the left is past the right line's half-plane but within the left one's,
    // so one test has to be enough.
    const bool wide = angle > Pi;
    auto inCone = [&](const Point& p) {
        const bool insideLeft = leftSide.SignedDistance(p) < 0;
        const bool insideRight = rightSide.SignedDistance(p) < 0;
        return wide ? (insideLeft || insideRight) : (insideLeft && insideRight);
    };

    const float radiusSquared = radius * radius;
    FindEntitiesWhoseBox(Entities, [&](const Components::Collision::Box& box) {
        const Point nearest = box.NearestPoint(origin);
        // A radius of 0 means no limit on distance. Otherwise a box whose nearest point is too far
        // is dropped before the dearer angle tests.
        if (radiusSquared != 0 && Point::DistanceSquared(nearest, origin) > radiusSquared)
            return false;
        // The nearest point can lie outside the angle while another part of the box is in it, so
        // the edge points and the four corners are tried too. The corners are tested for angle
        // alone, not for distance.
        return inCone(nearest) || box.StrictlyContains(leftEdge) || box.StrictlyContains(rightEdge) ||
               inCone(Point(box.Right, box.Top)) || inCone(Point(box.Right, box.Bottom)) ||
               inCone(Point(box.Left, box.Bottom)) || inCone(Point(box.Left, box.Top));
    }, found);
}

bool State::DeleteEntity(EntityID id)
{
    // A failed lookup gives nullptr, which matches no listed entity, so the result is false and
    // not an exception.
    return DeleteEntity(GetEntityByID(id, false));
}

bool State::DeleteEntity(const std::string& name)
{
    return DeleteEntity(GetEntityByName(name, false));
}

bool State::DeleteEntity(Entity* entity)
{
    // Only addresses are compared, so a pointer to an entity already gone is not followed.
    const std::size_t index = IndexOf(Entities, [entity](const Entity* held) { return held == entity; });
    if (index == Entities.size())
        return false;
    DeleteEntityAt(index);
    return true;
}

void State::DeleteAllEntities()
{
    // Components are cleared while the entities are still listed, so a component being torn down
    // can still look up the others. The size is read anew each time in case that changes the list.
    for (std::size_t i = 0; i < Entities.size(); ++i)
        Entities[i]->ClearComponents();

    MarkedForDeletion.clear();
    // The lists are emptied before the entities are destroyed, so code run by a destructor finds
    // an empty State and not half-destroyed entities.
    std::vector<std::unique_ptr<Entity>> doomed;
    doomed.swap(OwnedEntities);
    Entities.clear();
    Held.clear();
    EntityPass.Cleared();
    for (std::unique_ptr<Entity>& entity : doomed)
        Destroy(std::move(entity));
}

void State::MarkEntityForDeletion(Entity* entity)
{
    // A mark for an entity of another State could later name one of ours
    // that happens to reuse its address.
    if (HasEntity(entity))
        MarkedForDeletion.push_back(entity);
}

void State::DeleteMarkedEntities()
{
    // Deleting an entity drops all its marks, so one marked twice goes once.
    while (!MarkedForDeletion.empty())
    {
        // An entity no longer listed has its mark dropped here, or the loop would not end. The
        // front is looked up afresh each round because a deletion can change the marks.
        if (!DeleteEntity(MarkedForDeletion.front()))
            MarkedForDeletion.erase(MarkedForDeletion.begin());
    }
}

std::unique_ptr<LevelComponent> State::CreateLevelComponent(Serializer& element, State& owner,
                                                            const Serializer& document)
{
    ComponentType type = 0;
    try
    {
        // A missing "Type" reads as 0 too. std::bad_alloc is caught ahead of std::exception, its
        // base, so that running out of memory is not taken for a bad type.
        element.ReadULongLong("Type", type);
    }
    catch (const std::bad_alloc&)
    {
        throw;
    }
    catch (const std::exception&)
    {
        // A "Type" that is not a number names no class.
        type = 0;
    }
    Log::Line("Deserializing " + std::to_string(type));

    std::unique_ptr<LevelComponent> levelComponent = LevelComponentFactory::Create(type, owner, document);
    if (!levelComponent)
        return nullptr;
    // As with entity components, a field of the wrong kind skips this one
    // level component instead of leaving the level half loaded.
    try
    {
        levelComponent->Deserialize(element);
    }
    catch (const std::bad_alloc&)
    {
        // Memory running out is no fault of the file.
        throw;
    }
    catch (const std::exception& error)
    {
        const std::string source = owner.GetSource();
        Log::Line("Skipping unreadable level component of type " + std::to_string(type) +
                  (source.empty() ? "" : " in " + source) + ": " + error.what());
        return nullptr;
    }
    return levelComponent;
}

void State::AddLevelComponent(std::unique_ptr<LevelComponent> levelComponent)
{
    // The first of a type stays. A later one is destroyed when the parameter goes out of scope,
    // and the caller is not told. The pointer must not be null.
    if (!GetLevelComponent(levelComponent->GetType()))
        LevelComponents.push_back(std::move(levelComponent));
}

void State::AddDefaultLevelComponents(ComponentType mask)
{
    // mask may combine several type bits. A type already present keeps its existing component, and
    // Physics is added ahead of Collision, which is also their update order.
    if (mask & ComponentTypes::Physics)
        AddLevelComponent(std::make_unique<LevelComponents::Physics>(*this, Vector(0.0f, -1.0f)));
    if (mask & ComponentTypes::Collision)
        AddLevelComponent(std::make_unique<LevelComponents::Collision>(*this, 0.25f));
}

void State::DeleteLevelComponent(LevelComponent* levelComponent)
{
    for (auto it = LevelComponents.begin(); it != LevelComponents.end(); ++it)
    {
        if (it->get() == levelComponent)
        {
            // Moved out before the erase, so the destructor runs on return, when the list no
            // longer holds the component.
            std::unique_ptr<LevelComponent> doomed = std::move(*it);
            LevelComponents.erase(it);
            return;
        }
    }
}

void State::DeleteAllLevelComponents()
{
    std::vector<std::unique_ptr<LevelComponent>> doomed;
    doomed.swap(LevelComponents);
    // Reset one by one to destroy them in list order, with LevelComponents already empty for any
    // destructor that looks.
    for (std::unique_ptr<LevelComponent>& levelComponent : doomed)
        levelComponent.reset();
}

const std::vector<std::unique_ptr<LevelComponent>>& State::GetLevelComponents() const
{
    return LevelComponents;
}

LevelComponent* State::GetLevelComponent(ComponentType type) const
{
    for (const std::unique_ptr<LevelComponent>& levelComponent : LevelComponents)
    {
        if (levelComponent->GetType() == type)
            return levelComponent.get();
    }
    return nullptr;
}

std::string State::GetName() const
{
    return Name;
}

void State::SetName(const std::string& name)
{
    Name = name;
}

std::string State::GetSource() const
{
    // The name stands for the source in messages about unreadable content.
    return Name;
}

void State::DrawDebugCollision()
{
    // The engine may not exist yet or any more, so the pointer is tested before its flags are
    // read.
    if (!GlobalEngine || !GlobalEngine->GetDebugFlags().DrawCollision)
        return;
    for (Entity* entity : Entities)
    {
        if (auto* collision = entity->GetComponent<Components::Collision>())
            collision->Draw();
    }
}

Entity* State::AppendEntity(std::unique_ptr<Entity> entity)
{
    // Every allocation comes before the entity is listed anywhere: memory
    // running out then leaves the State as it was, and the entity goes alone.
    MakeRoomForOneMore(Entities);
    MakeRoomForOneMore(OwnedEntities);
    Entity* added = entity.get();
    // The insert may need memory, so it precedes both push_backs, which have their room by now.
    Held.insert(added);
    Entities.push_back(added);
    OwnedEntities.push_back(std::move(entity));
    return added;
}

void State::DeleteEntityAt(std::size_t index)
{
    // The State is consistent again before the entity's destructor runs,
    // since component destructors may look at it.
    std::unique_ptr<Entity> doomed = std::move(OwnedEntities[index]);
    OwnedEntities.erase(OwnedEntities.begin() + static_cast<std::ptrdiff_t>(index));
    Entities.erase(Entities.begin() + static_cast<std::ptrdiff_t>(index));
    Held.erase(doomed.get());
    // Entities behind index have moved down one place, and a pass under way has to know that to
    // keep its position.
    EntityPass.Removed(index);
    MarkedForDeletion.erase(std::remove(MarkedForDeletion.begin(), MarkedForDeletion.end(), doomed.get()),
                            MarkedForDeletion.end());
    Destroy(std::move(doomed));
}

void State::Destroy(std::unique_ptr<Entity> doomed)
{
    // The entity under update is handed over for UpdateEntities to free; any other is destroyed as
    // the parameter goes out of scope.
    if (doomed.get() == Visited)
        DeletedWhileVisited = std::move(doomed);
}
}
