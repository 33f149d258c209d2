/*
 * Ties a level's snapshot to the event dispatcher. The constructor copies the document into
 * Snapshot, each activation overwrites it by serializing the owner, and GetSnapshot lends out
 * whichever is current. Update only logs.
 */
#include "engine/levelcomponents/Checkpoint.h"

#include "engine/core/EventListener.h"
#include "engine/core/KeyboardEvent.h"
#include "engine/core/Log.h"
#include "engine/core/State.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::LevelComponents
{
namespace
{
const std::string Key = "Checkpoint";
}

Checkpoint::Checkpoint(State& owner, const Serializer& document)
    : LevelComponent(owner, ComponentTypes::Checkpoint), Snapshot(document)
{
    Modules::EventDispatcher& dispatcher = GlobalEngine->GetEventDispatcher();
    dispatcher.Attach("CheckpointActivated", EventListener::Bind(this, &Checkpoint::OnCheckpointActivated));
    dispatcher.Attach("KeyDown", EventListener::Bind(this, &Checkpoint::OnKeyDown));
}

Checkpoint::~Checkpoint()
{
    // A level can outlive the engine when a failure ended the run.
    if (GlobalEngine)
        GlobalEngine->GetEventDispatcher().ReceiverDestroyed(this);
}

void Checkpoint::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild(Key);
    fields.WriteUint("TriggerEntityID", TriggerEntityID);
    fields.WriteULongLong("Type", GetType());
    serializer.Append(fields, Key);
}

void Checkpoint::Deserialize(Serializer& serializer)
{
    // Snapshot is not read here: it already holds the document passed to the constructor.
    serializer.ViewChild(Key).ReadUint("TriggerEntityID", TriggerEntityID);
}

ComponentType Checkpoint::GetType() const
{
    return ComponentTypes::Checkpoint;
}

void Checkpoint::Update(std::vector<Entity*>&)
{
    Log::Line("Checkpoint Update");
}

const Serializer* Checkpoint::GetSnapshot() const
{
    return &Snapshot;
}

void Checkpoint::LoadCheckpoint()
{
    // Only a flag is raised, so nothing is rebuilt inside the key dispatch that may have led here.
    Owner->RestoreRequested = true;
}

void Checkpoint::OnCheckpointActivated(const Event*)
{
    // Starting from an empty document keeps entries of the previous snapshot out of the new one.
    Snapshot = Serializer();
    Owner->Serialize(Snapshot);
}

void Checkpoint::OnKeyDown(const Event* event)
{
    // The cast is unchecked, so this handler may be attached only to events that carry a
    // KeyboardEvent.
    if (static_cast<const KeyboardEvent*>(event)->Key == RestoreKey)
        LoadCheckpoint();
}
}
