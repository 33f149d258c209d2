/*
 * Plays a timed scene as a numbered sequence of phases. Each Update adds the frame's time to
 * PhaseTimer and runs the current phase; a fade or glide turns the timer into a progress from 0 to
 * 1 and applies it before EndPhaseAfter resets the timer and steps Phase on. That order matters:
 * the last frame of a fade is applied at progress 1, and the phase that follows relies on the
 * overlay left there. SavedCameraPosition, taken in phase 0, is the reference for the shaking and
 * for the later glide.
 */
#include "engine/components/FinaleTwo.h"

#include "engine/components/Camera.h"
#include "engine/components/Sprite.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "engine/core/State.h"
#include "engine/levelcomponents/Renderer.h"
#include "engine/math/Interpolation.h"
#include "engine/math/Random.h"
#include "engine/modules/Engine.h"
#include "engine/modules/SoundManager.h"

namespace VantorEngine::Components
{
namespace
{
const std::string Key = "FinaleTwo";

Entity* FindEntity(const std::string& name)
{
    State* state = GlobalEngine->GetGameStateManager().GetCurrentState();
    return state ? state->GetEntityByName(name, false) : nullptr;
}

Modules::SoundManager* Sound()
{
    return GlobalEngine->GetSoundManager();
}
}

FinaleTwo::FinaleTwo(Entity& owner) : Component(owner, 0)
{
}

// Stops the music when the scene is left before its end. GlobalEngine is tested first because
// StopMusic reaches the sound manager through it.
FinaleTwo::~FinaleTwo()
{
    // A level can outlive the engine when a failure ended the run.
    if (GlobalEngine && MusicStarted)
        StopMusic();
}

void FinaleTwo::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild(Key);
    fields.WriteString("DeadForest", DeadForest);
    fields.WriteString("AliveForestTop", AliveForestTop);
    fields.WriteString("AliveForestBottom", AliveForestBottom);
    fields.WriteString("PulseObject", PulseObject);
    fields.WriteString("Logo", Logo);
    fields.WriteString("Credits", Credits);
    fields.WriteString("Camera", CameraName);
    fields.WriteFloat("StartFadeInTime", StartFadeInTime);
    fields.WriteFloat("DelayToFadeOut1", DelayToFadeOut1);
    fields.WriteFloat("FadeOut1Time", FadeOut1Time);
    fields.WriteFloat("ScreenShakeAmount", ScreenShakeAmount);
    fields.WriteFloat("DelayToFadeIn1", DelayToFadeIn1);
    fields.WriteFloat("FadeIn1Time", FadeIn1Time);
    fields.WriteFloat("PulseSpeed", PulseSpeed);
    fields.WriteFloat("DelayToFadeOut2", DelayToFadeOut2);
    fields.WriteFloat("FadeOut2Time", FadeOut2Time);
    fields.WriteFloat("DelayToFadeIn2", DelayToFadeIn2);
    fields.WriteFloat("FadeIn2Time", FadeIn2Time);
    fields.WriteFloat("ScrollSpeed", ScrollSpeed);
    fields.WriteFloat("CreditsDelay", CreditsDelay);
    fields.WriteString("RumbleSound", RumbleSound);
    fields.WriteString("Music", Music);
    serializer.Append(fields, Key);
}

void FinaleTwo::Deserialize(Serializer& serializer)
{
    const Serializer fields = serializer.ViewChild(Key);
    fields.ReadString("DeadForest", DeadForest);
    fields.ReadString("AliveForestTop", AliveForestTop);
    fields.ReadString("AliveForestBottom", AliveForestBottom);
    fields.ReadString("PulseObject", PulseObject);
    fields.ReadString("Logo", Logo);
    fields.ReadString("Credits", Credits);
    fields.ReadString("Camera", CameraName);
    fields.ReadFloat("StartFadeInTime", StartFadeInTime);
    fields.ReadFloat("DelayToFadeOut1", DelayToFadeOut1);
    fields.ReadFloat("FadeOut1Time", FadeOut1Time);
    fields.ReadFloat("ScreenShakeAmount", ScreenShakeAmount);
    fields.ReadFloat("DelayToFadeIn1", DelayToFadeIn1);
    fields.ReadFloat("FadeIn1Time", FadeIn1Time);
    fields.ReadFloat("PulseSpeed", PulseSpeed);
    fields.ReadFloat("DelayToFadeOut2", DelayToFadeOut2);
    fields.ReadFloat("FadeOut2Time", FadeOut2Time);
    fields.ReadFloat("DelayToFadeIn2", DelayToFadeIn2);
    fields.ReadFloat("FadeIn2Time", FadeIn2Time);
    fields.ReadFloat("ScrollSpeed", ScrollSpeed);
    fields.ReadFloat("CreditsDelay", CreditsDelay);
    fields.ReadString("RumbleSound", RumbleSound);
    fields.ReadString("Music", Music);
}

ComponentType FinaleTwo::GetType() const
{
    return ComponentTypes::FinaleTwo;
}

void FinaleTwo::Update()
{
    // The phases and their fades keep real time; the rising object steps as
    // bodies do.
    const Modules::FrameRateController& frames = GlobalEngine->GetFrameRateController();
    PhaseTimer += static_cast<float>(frames.GetDt());
    const auto motionDt = static_cast<float>(frames.GetMotionDt());
    switch (Phase)
    {
    case 0: // One frame of opaque white that notes where the camera starts.
        Overlay(1.0f, 1.0f, 1.0f, 1.0f);
        // Must happen before the first Shake, which places the camera relative to this position.
        if (const Transform* camera = FindTransform(CameraName))
            SavedCameraPosition = camera->Position;
        PhaseTimer = 0.0f;
        Phase = 1;
        break;
    case 1: // Out of white, shaking.
        Whiten(1.0f - Progress(StartFadeInTime));
        Shake();
        EndPhaseAfter(StartFadeInTime);
        break;
    case 2:
        Shake();
        EndPhaseAfter(DelayToFadeOut1);
        break;
    case 3: // Back to white; the shaking and the rumble end with it.
        Whiten(Progress(FadeOut1Time));
        Shake();
        if (!EndPhaseAfter(FadeOut1Time))
            break;
        // Shake has just left the camera at a random offset, and the glide in phase 7 starts from
        // the saved height.
        if (Transform* camera = FindTransform(CameraName))
            camera->Position = SavedCameraPosition;
        if (Modules::SoundManager* sound = Sound())
            sound->StopEvent(RumbleSound);
        break;
    case 4: // White; then the dead forest goes and the music begins.
        // EndPhaseAfter has to stand first, since it moves the sequence on even without a
        // DeadForest entity. The hiding and the music, however, depend on that entity.
        if (EndPhaseAfter(DelayToFadeIn1) && FindEntity(DeadForest))
        {
            HideSprite(DeadForest);
            StartMusic();
        }
        break;
    case 5: // Out of white, the object rising.
        Whiten(1.0f - Progress(FadeIn1Time));
        Rise(motionDt);
        EndPhaseAfter(FadeIn1Time);
        break;
    case 6:
        Rise(motionDt);
        EndPhaseAfter(DelayToFadeOut2);
        break;
    case 7: // Into black, gliding to the mirrored height.
        Overlay(0.0f, 0.0f, 0.0f, Progress(FadeOut2Time));
        GlideToMirroredHeight(Progress(FadeOut2Time), motionDt);
        if (EndPhaseAfter(FadeOut2Time))
            HideSprite(PulseObject);
        break;
    case 8: // Black; then the camera stands on the logo.
        // Phase 7 left the overlay opaque black, which hides the camera's cut to another place and
        // view size.
        if (EndPhaseAfter(DelayToFadeIn2))
            JumpToLogo();
        break;
    case 9: // Out of black.
        Overlay(0.0f, 0.0f, 0.0f, 1.0f - Progress(FadeIn2Time));
        EndPhaseAfter(FadeIn2Time);
        break;
    case 10:
        // ScrollSpeed serves as a duration in seconds, so a larger value makes the scroll slower.
        GlideToCredits(Progress(ScrollSpeed));
        EndPhaseAfter(ScrollSpeed);
        break;
    case LastPhase: // Asked again every frame until the title takes over.
        if (PhaseTimer < CreditsDelay)
            break;
        // Clears MusicStarted too, so the destructor does not stop the music again.
        StopMusic();
        GlobalEngine->GetGameStateManager().SetState("MainMenu");
        break;
    default:
        break;
    }
}

float FinaleTwo::Progress(float duration) const
{
    // A phase without duration is over in its one frame, and a long frame
    // takes a phase to its end and no further: the curves are never read
    // past 1, where the glides would turn back.
    return Interpolation::Progress(PhaseTimer, duration);
}

// A duration of 0 ends in the phase's first frame. Time beyond the duration is dropped, not
// carried over: with 2 seconds due and the timer at 2.03, the next phase still starts at 0. The
// result is true only in the ending frame, and callers hang their one-time work on it.
bool FinaleTwo::EndPhaseAfter(float duration)
{
    if (PhaseTimer < duration)
        return false;
    PhaseTimer = 0.0f;
    ++Phase;
    return true;
}

void FinaleTwo::Overlay(float r, float g, float b, float a) const
{
    if (LevelComponents::Renderer* renderer = LevelComponents::Renderer::OfCurrentState())
        renderer->SetOverlayColor(r, g, b, a);
}

// The level drives colour and alpha together: 1 is opaque white, 0.5 a mid-grey at half alpha, 0
// fully clear.
void FinaleTwo::Whiten(float level) const
{
    Overlay(level, level, level, level);
}

void FinaleTwo::Shake() const
{
    Transform* camera = FindTransform(CameraName);
    if (!camera)
        return;
    const float y = RandomFloat(-ScreenShakeAmount, ScreenShakeAmount);
    const float x = RandomFloat(-ScreenShakeAmount, ScreenShakeAmount);
    // Set from the saved position rather than the current one, so the offsets do not add up. With
    // a ScreenShakeAmount of 2 the camera stays within 2 units of it on each axis.
    camera->Position = SavedCameraPosition + Vector(x, y);
}

void FinaleTwo::Rise(float dt) const
{
    Transform* object = FindTransform(PulseObject);
    const Entity* camera = FindEntity(CameraName);
    if (!object || !camera || !camera->GetComponent<Transform>())
        return;
    object->Position.y += PulseSpeed * dt;
    WrapBelowView(*object, *camera);
}

// Sends the object round again from below once it has left the view at the top. With the view at y
// 0, a Size of 20 and a ScaleY of 3, it climbs to y = 13 and restarts at -13, centred on the
// camera's x. The camera entity must have a Transform, which both callers check; without a Camera
// there is no view height and nothing wraps.
void FinaleTwo::WrapBelowView(Transform& object, const Entity& cameraEntity) const
{
    const auto* camera = cameraEntity.GetComponent<Camera>();
    if (!camera)
        return;
    const Point& view = cameraEntity.GetComponent<Transform>()->Position;
    const float halfHeight = 0.5f * camera->Size;
    // Measured from the object's lower reference point, y minus its ScaleY.
    if (object.Position.y - object.ScaleY >= view.y + halfHeight)
        object.Position = Point(view.x, view.y - (halfHeight + object.ScaleY));
}

void FinaleTwo::GlideToMirroredHeight(float t, float dt) const
{
    Transform* object = FindTransform(PulseObject);
    const Entity* camera = FindEntity(CameraName);
    Transform* view = camera ? camera->GetComponent<Transform>() : nullptr;
    if (!object || !view)
        return;
    object->Position.y += PulseSpeed * dt;
    // S (1 - 2t^2): the starting height S at t = 0, its mirror -S at t = 1.
    const float start = SavedCameraPosition.y;
    // With S = 10 the camera is at 5 when t = 0.5, passes 0 near t = 0.71 and ends at -10, so it
    // sets off slowly and gathers speed.
    view->Position.y = Interpolation::Power(2, -start, start, t);
    // Done after the camera has moved, so the wrap is measured against this frame's view.
    WrapBelowView(*object, *camera);
}

void FinaleTwo::GlideToCredits(float t) const
{
    const Transform* logo = FindTransform(Logo);
    const Transform* credits = FindTransform(Credits);
    Transform* camera = FindTransform(CameraName);
    // The glide begins at the logo's height, where JumpToLogo put the camera, so it starts without
    // a jump. Only y changes; x stays as the jump left it.
    if (logo && credits && camera)
        camera->Position.y = Interpolation::Cosine(logo->Position.y, credits->Position.y, t);
}

void FinaleTwo::JumpToLogo() const
{
    const Transform* logo = FindTransform(Logo);
    Transform* camera = FindTransform(CameraName);
    if (!logo || !camera)
        return;
    camera->Position = logo->Position;
    // The entity needs no test of its own, as its Transform was just found under the same name.
    if (auto* view = FindEntity(CameraName)->GetComponent<Camera>())
        view->Size = CreditsViewSize;
}

void FinaleTwo::HideSprite(const std::string& name) const
{
    Entity* entity = FindEntity(name);
    if (auto* sprite = entity ? entity->GetComponent<Sprite>() : nullptr)
        sprite->Visible = false;
}

void FinaleTwo::StartMusic()
{
    if (Modules::SoundManager* sound = Sound())
        sound->PlayEvent(Music);
    // Set even without a sound manager, which StopMusic allows for by testing for one itself.
    MusicStarted = true;
}

void FinaleTwo::StopMusic()
{
    if (Modules::SoundManager* sound = Sound())
        sound->StopEvent(Music);
    MusicStarted = false;
}

// Looked up on every call, so no Transform pointer is kept from one frame to the next.
Transform* FinaleTwo::FindTransform(const std::string& name)
{
    Entity* entity = FindEntity(name);
    return entity ? entity->GetComponent<Transform>() : nullptr;
}
}
