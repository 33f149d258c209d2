#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Point.h"

namespace VantorEngine
{
namespace Components
{
class Transform;
}

namespace LevelComponents
{
class Renderer;
}

namespace Components
{
// The second half of the ending, a timed sequence of twelve phases: out of
// white with the camera shaking, back to white, the dead forest hidden and
// the music started while the white clears, an object rising again and again
// through the view, a glide to the mirrored height into black, the logo, the
// glide down to the credits, and back to the title. Every duration and name
// comes from the level; the order, colours and curves are fixed. Reads no
// input and subscribes to nothing.
class FinaleTwo : public Component
{
public:
    explicit FinaleTwo(Entity& owner);
    // Stops the music it started: however the level is left, no looping
    // music outlives it.
    ~FinaleTwo() override;

    FinaleTwo(const FinaleTwo&) = delete;
    FinaleTwo& operator=(const FinaleTwo&) = delete;

    void Serialize(Serializer& serializer) override;
    // Missing keys read as 0 and "". The phase is not stored, so a level read
    // again starts the sequence from its beginning.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // One step of the sequence: at most one phase ends per frame. A phase of
    // duration 0 (or less) ends in its first frame, which shows its end.
    void Update() override;

    // Entity names, looked up in the current State when used; a step whose
    // entity (or whose entity's component) is missing does nothing.
    std::string DeadForest;
    // Stored and written back only.
    std::string AliveForestTop;
    std::string AliveForestBottom;
    std::string PulseObject;
    std::string Logo;
    std::string Credits;
    // Saved as "Camera".
    std::string CameraName;

    // Durations in seconds of scaled time, phase by phase, and two amounts.
    float StartFadeInTime = 0.0f;
    float DelayToFadeOut1 = 0.0f;
    float FadeOut1Time = 0.0f;
    float ScreenShakeAmount = 0.0f;
    float DelayToFadeIn1 = 0.0f;
    float FadeIn1Time = 0.0f;
    // World units per second.
    float PulseSpeed = 0.0f;
    float DelayToFadeOut2 = 0.0f;
    float FadeOut2Time = 0.0f;
    float DelayToFadeIn2 = 0.0f;
    float FadeIn2Time = 0.0f;
    // The duration of the glide from the logo to the credits, not a speed.
    float ScrollSpeed = 0.0f;
    float CreditsDelay = 0.0f;

    // Sound event names.
    std::string RumbleSound;
    std::string Music;

    int Phase = 0;
    float PhaseTimer = 0.0f;
    // The camera's position when the sequence began; the centre of the shake.
    Point SavedCameraPosition;

private:
    static constexpr int LastPhase = 11;
    // The height of the view on the logo and the credits, in world units.
    static constexpr float CreditsViewSize = 10.0f;

    // How far the current phase has come, 0 to 1, reaching 1 in its last
    // frame however long that is; 1 for a phase without duration.
    float Progress(float duration) const;
    // Ends the current phase once it has lasted duration; true when it did.
    bool EndPhaseAfter(float duration);

    void Overlay(float r, float g, float b, float a) const;
    // An overlay whose four channels are level: opaque white at 1, clear at 0.
    void Whiten(float level) const;
    void Shake() const;
    // The rising object moves up, and when it has left the view at the top it
    // comes back in below it, under the camera.
    void Rise(float dt) const;
    // Puts the object back in below the view of the camera entity, which has
    // a Transform, once it has left that view at the top.
    void WrapBelowView(Transform& object, const Entity& cameraEntity) const;
    // Phase 7's glide from the starting height to its mirror image, with the
    // object rising meanwhile.
    void GlideToMirroredHeight(float t, float dt) const;
    // Phase 10's glide from the logo down to the credits.
    void GlideToCredits(float t) const;
    void JumpToLogo() const;
    void HideSprite(const std::string& name) const;
    void StartMusic();
    void StopMusic();

    // The Transform of the named entity of the current State, or null.
    static Transform* FindTransform(const std::string& name);

    bool MusicStarted = false;
};
}
}
