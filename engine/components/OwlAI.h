#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace VantorEngine
{
class Event;

namespace Components
{
// Makes a stationary watcher look two ways in turn: it watches along one
// direction with its vision cone on for LookTime, then blinks for BlinkTime
// with the cone off while the cone turns to the other direction; when the two
// directions lie on opposite sides, the model and the cone's apex are
// mirrored as the blink ends. While its enemy reaction sees something, the
// clock stands still and the cone stays on the target. A step whose vision
// cone or model is missing is skipped.
class OwlAI : public Component
{
public:
    OwlAI(Entity& owner, float blinkTime, float lookTime, const Vector& direction1, const Vector& direction2);
    ~OwlAI() override;

    OwlAI(const OwlAI&) = delete;
    OwlAI& operator=(const OwlAI&) = delete;

    void Serialize(Serializer& serializer) override;
    // Besides the fields, points the cone along Direction1 and starts the
    // model's animation clock.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // Listens to its own entity's "ObjectSeen" and "ObjectNotSeen".
    void Initialize() override;
    void Update() override;

    void UpdateWatching(float t);
    void UpdateBlinking(float t);

    void OnObjectSeen(const Event* event);
    void OnObjectNotSeen(const Event* event);

    // Phases.
    static constexpr int Blinking = 0;
    static constexpr int Watching = 1;

    // Seconds of each blink, cone off.
    float BlinkTime;
    // Seconds of each watching phase, cone on.
    float LookTime;
    Vector Direction1;
    Vector Direction2;
    // The model animation played while blinking.
    std::string Animation;
    // Time spent in the current phase; not stored.
    float PhaseTimer = 0.0f;
    // "ObjectSeen" came and no "ObjectNotSeen" since; not stored.
    bool Seen = false;
    int Phase = Watching;
    // The two directions point to opposite sides; not stored.
    bool FlipOnBlink;
    // The next blink turns the cone to Direction2, else to Direction1; not
    // stored.
    bool NextIsDirection2 = true;

private:
    void UpdateFlipOnBlink();
};
}
}
