#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Point.h"

namespace VantorEngine
{
class Event;

namespace Components
{
// The first half of the ending, on the player. Once the player's box touches
// the entity named Trigger, the player loses its controls and walks on by
// itself while the camera widens and glides to CameraDest and the wisp flies
// off to WispDest, its light going out; then the player stands, a light grows,
// the eyes open, the earth quakes, the camera shakes and the screen whitens,
// and near full white the game moves to the State "FinaleTwo". Every entity it
// drives is found by name each frame, and a missing one only skips its step.
// Reads no input and subscribes to nothing.
class FinaleOne : public Component
{
public:
    explicit FinaleOne(Entity& owner);

    // Constructed and initialised, as the component factory makes it.
    static std::unique_ptr<Component> Create(Entity& owner);

    // The eighteen fields under their keys; the child holds no "Type".
    void Serialize(Serializer& serializer) override;
    // Missing keys read as "" and 0, the three timers included.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    void Update() override;

    // The walk-off: the player walks (by the motion step), the camera widens,
    // until both are done.
    void UpdateWalkOff(float dt);
    // The white-out: the player held still, the eyes, the quake and the fade.
    void UpdateWhiteOut(float dt);

    // A handler for a collision event that nothing subscribes: starts the
    // sequence when the other entity is the trigger.
    void OnTrigger(const Event* event);

    // Entity names. The camera carries a Camera and a Follow, the wisp a
    // Light, a ParticleEmitter and a Follow; the Light entity a Light and the
    // Eyes a Model. Saved as "Camera" and "Light".
    std::string CameraName;
    std::string Wisp;
    std::string WispDest;
    std::string CameraDest;
    std::string LightName;
    std::string Eyes;
    std::string Trigger;

    // The Follow speed of the camera and of the wisp.
    float CameraSpeed = 0.0f;
    // How much the camera's view grows in height during the walk, and how
    // fast, in world units per second.
    float CameraSize = 0.0f;
    float CameraGrowth = 0.0f;
    float WispSpeed = 0.0f;
    // How far the player walks by itself along +x, and how fast.
    float PlayerMoveDistance = 0.0f;
    float PlayerMoveSpeed = 0.0f;
    // The white overlay's alpha per second.
    float OverlaySpeed = 0.0f;
    // The Light entity's radius per second.
    float LightGrowth = 0.0f;
    // Seconds of white-out before the eyes open, and then before the quake.
    float TransitionTimer = 1.0f;
    float TransitionTimer2 = 1.0f;
    // Seconds from the start until the wisp's light goes out.
    float WispLightTimer = 1.0f;

private:
    static constexpr int WalkOff = 0;
    static constexpr int WhiteOut = 1;

    // The set-up of the walk-off's first frame: the controller removed and
    // the camera and the wisp sent on their way.
    void SetUpWalkOff();
    // Grows the camera's view towards its target; true once it is reached.
    bool Zoom(float dt);
    void PutOutWispLight();
    void OpenEyes();
    void Shake();

    bool Started = false;
    float TargetCameraSize = 0.0f;
    float Walked = 0.0f;
    float StoppedX = 0.0f;
    // Where CameraDest stood at the set-up: the centre of the shake.
    Point CameraRest;
    int Phase = WalkOff;
    bool WalkOffSetUp = false;
    bool EyesOpened = false;
    float WhiteOutTime = 0.0f;
    float OverlayTime = 0.0f;
    float WispLightTime = 0.0f;
    bool WispLightDone = false;
    bool QuakePending = true;
};
}
}
