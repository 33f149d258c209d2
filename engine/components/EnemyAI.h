#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EntityID.h"
#include "engine/math/Color.h"

namespace VantorEngine
{
class Event;
class State;

namespace Components
{
// The mind of a watcher: sorts each "EntitiesSeen" report of its entity's
// vision cone into a liked object (a lit fire jar), which calms it, and the
// hated entity (by name, the player), which it harms by the frame's motion
// step (a quarter second at most) for as long as it sees it undistracted.
// Shows its mood in the cone's colour, plays a sound when something of
// interest comes into sight and tells its own entity of every change with
// "ObjectSeen" or "ObjectNotSeen".
class EnemyAI : public Component
{
public:
    EnemyAI(Entity& owner, bool active, const VantorEngine::Color& noDetectionColor,
            const VantorEngine::Color& detectionColor, const VantorEngine::Color& happyColor, float detectionDelay,
            const std::string& hatedEntityName, const std::string& likedEntityName,
            const std::string& hatedSeenSound, const std::string& likedSeenSound);
    ~EnemyAI() override;

    EnemyAI(const EnemyAI&) = delete;
    EnemyAI& operator=(const EnemyAI&) = delete;

    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // Listens to its own entity's "EntitiesSeen".
    void Initialize() override;
    void Update() override;

    void OnEntitiesSeen(const Event* event);

    // Stored only.
    bool Active;
    VantorEngine::Color NoDetectionColor;
    VantorEngine::Color DetectionColor;
    VantorEngine::Color HappyColor;
    // Stored only.
    float DetectionDelay;
    std::string HatedEntityName;
    // Stored only: what is liked is a fire jar, whatever its name.
    std::string LikedEntityName;
    std::string HatedSeenSound;
    std::string LikedSeenSound;

private:
    // Looks through a report in its order: sets LikedSeen at the first lit
    // fire jar and gives null, else gives the last lit entity named
    // HatedEntityName, or null.
    Entity* Examine(State& state, const std::vector<EntityID>& report);
    // Sends at most one change of mood, the liked object's first.
    void Announce(bool wasLiked, bool wasHated);
    void Tell(const char* name);
    void ShowMood();

    bool LikedSeen = false;
    // Never true together with LikedSeen.
    bool HatedSeen = false;
};
}
}
