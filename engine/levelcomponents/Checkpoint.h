#pragma once

#include <vector>

#include "engine/core/EntityID.h"
#include "engine/core/LevelComponent.h"
#include "engine/core/Serializer.h"

namespace VantorEngine
{
class Event;
}

namespace VantorEngine::LevelComponents
{
// A level's memory of its last checkpoint: names the entity whose touch
// lights checkpoints, keeps the level as it stood when the last one lit (at
// first the level as it was read) and asks the level to go back to it, after
// a death or on the p key. The level itself rebuilds from Snapshot at the end
// of the frame. Holds its "CheckpointActivated" and "KeyDown" subscriptions
// for as long as it lives.
class Checkpoint : public LevelComponent
{
public:
    // document: the whole level document owner is being built from.
    Checkpoint(State& owner, const Serializer& document);
    ~Checkpoint() override;

    Checkpoint(const Checkpoint&) = delete;
    Checkpoint& operator=(const Checkpoint&) = delete;

    // Stores the trigger entity only; the snapshot lives in memory alone.
    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    void Update(std::vector<Entity*>& entities) override;
    const Serializer* GetSnapshot() const override;

    // Asks the level to restore itself from Snapshot at the end of the frame.
    void LoadCheckpoint();

    // Stores the whole level as it stands now.
    void OnCheckpointActivated(const Event* event);
    // The p key asks for a restore.
    void OnKeyDown(const Event* event);

    // The entity whose touch activates checkpoints, by its stored ID.
    EntityID TriggerEntityID = 0;
    // The level document a restore rebuilds the level from.
    Serializer Snapshot;

private:
    static constexpr int RestoreKey = 112;
};
}
