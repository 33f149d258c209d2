#pragma once

#include <string>

#include "engine/core/Component.h"

namespace VantorEngine
{
class Event;

namespace Components
{
// Makes a watcher patrol along one axis: it walks MaxPaceDistance one way,
// pauses, turns (model and vision cone mirrored) and walks twice that far the
// other way, and so on, between its start position minus and plus
// MaxPaceDistance. On "ObjectSeen" it goes on for ReactionTime and then
// stands; after "ObjectNotSeen" it waits ResumeTime before it carries on where
// it stopped. A new watcher waits ResumeTime before its first step. It walks
// by the motion step that bodies take, while its pauses and its watch keep
// real time. It looks its Transform, Model and VisionCone up at every use and
// skips what is missing.
class EnemyPace : public Component
{
public:
    EnemyPace(Entity& owner, float paceSpeed, float maxPaceDistance, float pauseTime, int direction);
    ~EnemyPace() override;

    EnemyPace(const EnemyPace&) = delete;
    EnemyPace& operator=(const EnemyPace&) = delete;

    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // Listens to its own entity's "ObjectSeen" and "ObjectNotSeen".
    void Initialize() override;
    void Update() override;

    // The three actions, each for a frame of t seconds.
    void MoveBackward(float t);
    void MoveForward(float t);
    void Pause(float t);
    // Walks on in the direction NextAction names until ptimer reaches
    // ReactionTime, counting the time in ptimer.
    void RunAction(float t);

    void OnObjectSeen(const Event* event);
    void OnObjectNotSeen(const Event* event);

    // Actions.
    static constexpr int Pausing = 0;
    // Towards smaller coordinates.
    static constexpr int Backward = 1;
    static constexpr int Forward = 2;

    // The walk animation, started when a pause ends.
    std::string Animation;
    // World units per second.
    float PaceSpeed;
    // Half the path's length.
    float MaxPaceDistance;
    // Seconds of each pause.
    float PauseTimer;
    // Seconds the watcher goes on after it first sees its target; not stored.
    static constexpr float ReactionTime = 0.5f;
    // Seconds after losing sight before it acts again.
    float ResumeTime = 2.0f;
    // The path's axis: 0 x; any other value y.
    int Direction;
    // "ObjectSeen" came and no "ObjectNotSeen" since; not stored.
    bool Seen = false;
    int CurrentAction = Backward;
    int NextAction = Pausing;
    // Distance covered in the current walk.
    float Moved = 0.0f;
    // Time spent in the current pause.
    float ptimer = 0.0f;
    // Time acted since the target was first seen.
    float dtimer = 0.0f;
    // Time since sight was lost; not stored.
    float UnseenTimer = 0.0f;

private:
    // One walking step of t seconds along the axis, sign -1 backward or +1
    // forward, stopping at the end of the walk; there the action turns to
    // NextAction, which becomes after.
    void Walk(float t, float sign, int after);
};
}
}
