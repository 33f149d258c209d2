/*
 * Lets a carrier hold one item at a time, as a category number and not as an entity. A collision
 * sets Category and gives up the touched entity; the throw key builds a new entity from a
 * blueprint, launches it and resets Category. Both handlers leave the carrier's mass and jump
 * speed and the follower's look alone: Update derives these from Category on each call. A throw
 * must spawn before it launches and launch before it resets, since each step reads what the one
 * before it left.
 */
#include "engine/components/UsefulObjectInventory.h"

#include "engine/components/CharacterController.h"
#include "engine/components/Collision.h"
#include "engine/components/Light.h"
#include "engine/components/Model.h"
#include "engine/components/ParticleEmitter.h"
#include "engine/components/Physics.h"
#include "engine/components/SoundEmitter.h"
#include "engine/components/Transform.h"
#include "engine/core/CollisionEvent.h"
#include "engine/core/Entity.h"
#include "engine/core/EventListener.h"
#include "engine/core/Exception.h"
#include "engine/core/KeyboardEvent.h"
#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "engine/levelcomponents/UsefulObject.h"
#include "engine/modules/AssetType.h"
#include "engine/modules/Engine.h"
#include "engine/platform/Files.h"

namespace VantorEngine::Components
{
namespace
{
// The character code of ','. It is the starting throw key, which a loaded file can replace.
constexpr int CommaKey = 44;
// Both jump speeds fall back to this when a file gives 0 or leaves them out.
constexpr float DefaultJumpSpeed = 50.0f;
// Launch dereferences all three of these without a test, so a spawned entity has to pass this mask
// first.
constexpr ComponentType ThrowableTypes = ComponentTypes::Transform | ComponentTypes::Collision |
                                         ComponentTypes::Physics;

State* CurrentState()
{
    return GlobalEngine->GetGameStateManager().GetCurrentState();
}

// Null when the state has no such level component, so callers test the result before reading mesh
// or blueprint names.
const LevelComponents::UsefulObject* UsefulObjectsOf(const State& state)
{
    return state.GetLevelComponent<LevelComponents::UsefulObject>(ComponentTypes::UsefulObject);
}
}

// By default a balloon halves the mass, 0.5 against 1, but leaves the jump alone, since both
// speeds start at 50.
UsefulObjectInventory::UsefulObjectInventory(Entity& owner)
    : Component(owner, ComponentTypes::Transform | ComponentTypes::Collision | ComponentTypes::Physics |
                           ComponentTypes::Model),
      Category(UsefulObjectCategories::Nothing), ThrowKey(CommaKey), ThrowVector(20.0f, 0.0f), BalloonMass(0.5f),
      NormalMass(1.0f), BalloonJumpSpeed(DefaultJumpSpeed), NormalJumpSpeed(DefaultJumpSpeed)
{
}

UsefulObjectInventory::~UsefulObjectInventory()
{
    if (GlobalEngine)
        GlobalEngine->GetEventDispatcher().ReceiverDestroyed(this);
}

void UsefulObjectInventory::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("UsefulObjectInventory");
    fields.WriteUint("Category", Category);
    fields.WriteString("FollowName", FollowName);
    fields.WriteInt("ThrowKey", ThrowKey);
    fields.WriteVec("ThrowVector", ThrowVector);
    fields.WriteFloat("BalloonMass", BalloonMass);
    fields.WriteFloat("NormalMass", NormalMass);
    fields.WriteFloat("BalloonJumpSpeed", BalloonJumpSpeed);
    fields.WriteFloat("NormalJumpSpeed", NormalJumpSpeed);
    fields.WriteULongLong("Type", GetType());
    serializer.Append(fields, "UsefulObjectInventory");
}

void UsefulObjectInventory::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild("UsefulObjectInventory");
    int category = 0;
    fields.ReadInt("Category", category);
    Category = static_cast<UsefulObjectCategory>(category);
    fields.ReadString("FollowName", FollowName);
    fields.ReadInt("ThrowKey", ThrowKey);
    fields.ReadVec("ThrowVector", ThrowVector);
    fields.ReadFloat("BalloonMass", BalloonMass);
    fields.ReadFloat("NormalMass", NormalMass);
    fields.ReadFloat("BalloonJumpSpeed", BalloonJumpSpeed);
    fields.ReadFloat("NormalJumpSpeed", NormalJumpSpeed);
    // Goes through pointers so that the fallback is written to the members themselves. Only an
    // exact 0 is replaced; a negative speed stays as read.
    for (float* jumpSpeed : {&BalloonJumpSpeed, &NormalJumpSpeed})
    {
        if (*jumpSpeed == 0.0f)
            *jumpSpeed = DefaultJumpSpeed;
    }
}

ComponentType UsefulObjectInventory::GetType() const
{
    return ComponentTypes::UsefulObjectInventory;
}

void UsefulObjectInventory::Initialize()
{
    Modules::EventDispatcher& events = GlobalEngine->GetEventDispatcher();
    events.Attach("Collision", EventListener::Bind(this, &UsefulObjectInventory::OnCollision, Parent));
    events.Attach("KeyDown", EventListener::Bind(this, &UsefulObjectInventory::OnKeyDown));
}

void UsefulObjectInventory::Update()
{
    // Runs in every update, so a pick-up or throw takes effect here without the handlers doing
    // more than changing Category. Mass or jump speed set elsewhere is overwritten for the same
    // reason.
    ApplyToCarrier();
    ShowOnFollower();
}

void UsefulObjectInventory::OnCollision(const Event* event)
{
    // The first item touched wins: once it has set Category, a second collision in the same frame
    // returns here and its item stays in the level.
    if (Category != UsefulObjectCategories::Nothing)
        return;
    // The cast relies on this handler being attached to "Collision" alone.
    Entity* other = static_cast<const CollisionEvent*>(event)->Other;
    const auto* item = other ? other->GetComponent<UsefulObject>() : nullptr;
    if (!item)
        return;

    Category = item->Category;
    // An item of category 0 leaves the inventory empty, so it can be picked
    // up again in the same frame; the State deletes it once all the same.
    if (State* state = CurrentState())
        state->MarkEntityForDeletion(other);
    // The sound's own line completes this one.
    Log::Text("Picked up ");
    if (Category == UsefulObjectCategories::Balloon)
        SoundEmitter::Play("item_balloon_pickup01");
    else if (Category == UsefulObjectCategories::Distraction)
        SoundEmitter::Play("item_jar_pickup01");
}

void UsefulObjectInventory::OnKeyDown(const Event* event)
{
    if (static_cast<const KeyboardEvent*>(event)->Key != ThrowKey || Category == UsefulObjectCategories::Nothing)
        return;
    State* state = CurrentState();
    // Launch needs the carrier's box, so its absence ends the throw before anything is spawned
    // that could not be placed.
    if (!state || !Parent->GetComponent<Collision>())
        return;
    Entity* thrown = SpawnThrownObject(*state);
    // Returning here leaves Category as it was: after a failed spawn the object is still carried
    // and the key can be pressed again.
    if (!thrown)
        return;
    Launch(*thrown);
    SoundEmitter::Play("character_fox_throw_item01");
    // Reset only now, because SpawnThrownObject chooses the blueprint by Category.
    Category = UsefulObjectCategories::Nothing;
}

void UsefulObjectInventory::ApplyToCarrier() const
{
    const bool balloon = Category == UsefulObjectCategories::Balloon;
    if (auto* physics = Parent->GetComponent<Physics>())
        physics->Mass = balloon ? BalloonMass : NormalMass;
    if (auto* controller = Parent->GetComponent<CharacterController>())
        controller->JumpSpeed = balloon ? BalloonJumpSpeed : NormalJumpSpeed;
}

void UsefulObjectInventory::ShowOnFollower() const
{
    State* state = CurrentState();
    // Each lookup gives null when the one before it did, so the single test of model covers a
    // missing state, follower, level component or model. In all these cases the follower's light
    // and particles also keep their last setting.
    Entity* follower = state ? state->GetEntityByName(FollowName, false) : nullptr;
    const LevelComponents::UsefulObject* objects = follower ? UsefulObjectsOf(*state) : nullptr;
    Model* model = objects ? follower->GetComponent<Model>() : nullptr;
    if (!model)
        return;

    bool glowing = false;
    switch (Category)
    {
    case UsefulObjectCategories::Balloon:
        model->Mesh = objects->BalloonMesh;
        break;
    case UsefulObjectCategories::Distraction:
        model->Mesh = objects->DistractionMesh;
        glowing = true;
        break;
    default:
        // Reached when nothing is carried or the category is unknown; without it the follower
        // would go on showing the object just thrown.
        model->Mesh.clear();
    }
    // Written for every category, so a throw or a balloon also switches the glow off. The emitter
    // and the light are each optional.
    if (auto* emitter = follower->GetComponent<ParticleEmitter>())
        emitter->Active = glowing;
    if (auto* light = follower->GetComponent<Light>())
        light->Active = glowing;
}

Entity* UsefulObjectInventory::SpawnThrownObject(State& state) const
{
    const LevelComponents::UsefulObject* objects = UsefulObjectsOf(state);
    if (!objects)
        return nullptr;
    const bool balloon = Category == UsefulObjectCategories::Balloon;
    // A category outside the two known ones, 3 for instance, has no blueprint, so it throws
    // nothing and stays carried.
    if (!balloon && Category != UsefulObjectCategories::Distraction)
        return nullptr;
    const std::string& blueprint = balloon ? objects->BalloonArchetypeName : objects->DistractionArchetypeName;

    Entity* thrown = SpawnFromBlueprint(state, GlobalEngine->GetFileSystem().GetPath(Modules::Blueprints) + blueprint);
    // The ID keeps repeated throws apart by name: a balloon with ID 17 becomes "Balloon17".
    if (thrown)
        thrown->SetName((balloon ? "Balloon" : "Distraction") + std::to_string(thrown->GetID()));
    return thrown;
}

Entity* UsefulObjectInventory::SpawnFromBlueprint(State& state, const std::string& path) const
{
    // Stays null both when the file is missing and when the spawn throws, so the two cases end in
    // the same log line and null result below.
    Entity* thrown = nullptr;
    // Checked here so that a missing file is named once, by the line below.
    if (Platform::Files::Exists(path))
    {
        try
        {
            thrown = state.SpawnEntity(path, Point(), "");
        }
        catch (const Exception& failure)
        {
            // A file that does not parse spawns nothing.
            Log::Line(failure.GetInfo());
        }
    }
    if (thrown && thrown->HasComponent(ThrowableTypes))
        return thrown;
    // The caller gets only null and could not remove the rejected entity itself.
    if (thrown)
        state.DeleteEntity(thrown);
    Log::Line("Nothing to throw from blueprint " + path);
    return nullptr;
}

// Needs a Collision on the carrier, which OnKeyDown has checked, and the three throwable
// components on the thrown entity, which SpawnFromBlueprint has checked.
void UsefulObjectInventory::Launch(Entity& thrown) const
{
    const Collision& carrierBox = *Parent->GetComponent<Collision>();
    const Collision& thrownBox = *thrown.GetComponent<Collision>();
    // The size comes from the spawned entity's own scaled box, so it can be placed only after it
    // exists.
    const float width = thrownBox.GetScaledWidth();
    const float height = thrownBox.GetScaledHeight();
    const Model* model = Parent->GetComponent<Model>();

    // The object starts diagonally above the carrier's top corner on the side
    // it faces, a whole object's size away, so a box centred on its position
    // starts clear of the carrier's.
    Vector velocity = ThrowVector;
    // With the carrier's top right corner at (10, 5) and an object 2 wide and 1 high, the position
    // is (12, 6). A box centred there starts at x 11 and y 5.5, half its size away from the
    // corner.
    Point position = carrierBox.GetTopRight() + Vector(width, height);
    if (model && model->FlipY)
    {
        // Only x is mirrored: a throw of (20, 5) leaves as (-20, 5), with the same lift on either
        // side.
        velocity.x = -velocity.x;
        position = carrierBox.GetTopLeft() + Vector(-width, height);
    }
    thrown.GetComponent<Transform>()->Position = position;
    thrown.GetComponent<Physics>()->Velocity = velocity;
}
}
