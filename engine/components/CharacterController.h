#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/core/Component.h"

namespace VantorEngine
{
class Event;
}

namespace VantorEngine::Components
{
// Walks, turns and jumps its entity from the keyboard (or from automatic
// play, whose key events look the same): it remembers the held direction
// keys, writes a walking acceleration with drag into the physics body every
// frame, jumps while standing on something, keeps track of what it stands on
// from the collision events and picks the walk, idle and jump animations.
// Also answers the developer keys b (automatic play), n (next screen) and m
// (ignore damage amounts).
class CharacterController : public Component
{
public:
    // Needs a physics body and a collision box already on owner.
    explicit CharacterController(Entity& owner);
    ~CharacterController() override;

    // Constructs the controller and subscribes it, as the factory does.
    static std::unique_ptr<CharacterController> Create(Entity& owner);

    // The keys, speeds, sounds and animations; a key missing from the file
    // reads as 0 or empty. What it stands on is never stored.
    void Serialize(Serializer& serializer) override;
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // Keys from every sender; collision events delivered to this entity.
    void Initialize() override;
    // The walking acceleration, the animation and the facing.
    void Update() override;

    void OnKeyDown(const Event* event);
    void OnKeyUp(const Event* event);
    // Standing on the other entity grounds the controller.
    void OnCollisionStarted(const Event* event);
    void OnCollisionEnded(const Event* event);

    // SDL key codes.
    int RightKey = 100;
    int LeftKey = 97;
    int JumpKey = 32;
    // World units per second squared while a direction key is held.
    float Acceleration = 20.0f;
    // The upward velocity of a jump.
    float JumpSpeed = 5.0f;
    // Linear horizontal drag per second; a frame never drags the velocity
    // past Acceleration / Drag.
    float Drag = 5.0f;
    // Stored only; nothing plays it.
    std::string WalkSound;
    std::string JumpSound;
    std::string LandSound;
    std::string WalkAnimation;
    std::string JumpAnimation;
    bool Grounded = false;
    bool RightHeld = false;
    bool LeftHeld = false;
    // What the entity stands on, by identity only: an entry may already be
    // deleted, so it is compared and never reached through.
    std::set<const Entity*> GroundEntities;

private:
    void Jump();
    // Walks on the ground, idles when no key is held there, and faces the
    // way the keys push.
    void Animate(float push);
    // push less the drag on velocity, for a frame of dt.
    float WalkingAcceleration(float push, float velocity, float dt) const;
    // The collision pass still finds the entity touching something it
    // stood on.
    bool StillTouchesGround() const;
};
}
