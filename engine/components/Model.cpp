/*
 * Stores how an entity's mesh is drawn and runs a frame clock for its animation. Update adds the
 * frame's time to AnimationTime, and CurrentFrame is derived from that clock and FrameRate, so
 * code that moves one must move the other, as SetFrame and SetAnimation do. PlayableAnimation
 * guards both Update and SetFrame: past it, the frame count is at least 1 and the rate is positive
 * and finite, which the divisions and the "count - 1" terms rely on.
 */
#include "engine/components/Model.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Serializer.h"
#include "engine/math/ClampedCast.h"
#include "engine/modules/Engine.h"
#include "engine/rendering/MeshAnimation.h"

namespace VantorEngine::Components
{
// The clock starts where currentFrame begins, so frame 12 at 24 frames a second gives 0.5 seconds.
// A rate of zero or less, or NaN, starts it at 0 instead of dividing.
Model::Model(Entity& owner, bool visible, bool flipX, bool flipY, const std::string& mesh, const std::string& texture,
             const VantorEngine::Color& color, int blendingMode, bool drawEdges, bool drawVertices,
             bool animationActive, bool looping, float frameRate, unsigned currentFrame,
             const std::string& currentAnimation)
    : Component(owner, ComponentTypes::Transform),
      Visible(visible),
      FlipY(flipY),
      FlipX(flipX),
      Mesh(mesh),
      Texture(texture),
      Color(color),
      BlendingMode(blendingMode),
      DrawEdges(drawEdges),
      DrawVertices(drawVertices),
      AnimationActive(animationActive),
      Looping(looping),
      FrameRate(frameRate),
      CurrentAnimation(currentAnimation),
      CurrentFrame(currentFrame),
      AnimationTime(frameRate > 0.0f ? static_cast<float>(currentFrame) / frameRate : 0.0f)
{
}

void Model::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("Model");
    fields.WriteBool("Visible", Visible);
    fields.WriteBool("FlipX", FlipX);
    fields.WriteBool("FlipY", FlipY);
    fields.WriteString("Mesh", Mesh);
    fields.WriteString("Texture", Texture);
    // The colour writes its keys straight into the model's own child, and Deserialize hands it
    // that same child.
    Color.Serialize(fields);
    fields.WriteInt("BlendingMode", BlendingMode);
    // Edges shown only because the model is picked are written as false.
    fields.WriteBool("DrawEdges", DrawEdges && !Picked);
    fields.WriteBool("DrawVertices", DrawVertices);
    fields.WriteBool("AnimationActive", AnimationActive);
    fields.WriteBool("Looping", Looping);
    fields.WriteFloat("FrameRate", FrameRate);
    fields.WriteUint("CurrentFrame", CurrentFrame);
    fields.WriteULongLong("Type", GetType());
    fields.WriteString("CurrentAnimation", CurrentAnimation);
    serializer.Append(fields, "Model");
}

void Model::Deserialize(Serializer& serializer)
{
    Serializer fields = serializer.ViewChild("Model");
    fields.ReadBool("Visible", Visible);
    fields.ReadBool("FlipX", FlipX);
    fields.ReadBool("FlipY", FlipY);
    fields.ReadString("Mesh", Mesh);
    fields.ReadString("Texture", Texture);
    Color.Deserialize(fields);
    fields.ReadInt("BlendingMode", BlendingMode);
    fields.ReadBool("DrawEdges", DrawEdges);
    fields.ReadBool("DrawVertices", DrawVertices);
    fields.ReadBool("AnimationActive", AnimationActive);
    fields.ReadBool("Looping", Looping);
    fields.ReadFloat("FrameRate", FrameRate);
    fields.ReadUint("CurrentFrame", CurrentFrame);
    fields.ReadString("CurrentAnimation", CurrentAnimation);
}

ComponentType Model::GetType() const
{
    return ComponentTypes::Model;
}

void Model::Update()
{
    // An empty name returns before the lookup below, so AnimationActive stays set and a later
    // SetAnimation plays at once. OwlAI relies on this between blinks.
    if (!AnimationActive || CurrentAnimation.empty())
        return;
    const MeshAnimation* animation = PlayableAnimation();
    if (!animation)
    {
        // Nothing to play would never end: stop where we stand.
        AnimationActive = false;
        return;
    }
    AnimationTime += static_cast<float>(GlobalEngine->GetFrameRateController().GetDt());
    const unsigned frameCount = animation->GetFrameCount();
    if (Looping)
    {
        // The remainder carries over into the next round: 8 frames at 10 a second last 0.8
        // seconds, so a clock of 0.85 wraps to 0.05 and the loop keeps its pace.
        const float duration = static_cast<float>(frameCount) / FrameRate;
        AnimationTime = std::fmod(AnimationTime, duration);
    }
    else if (AnimationTime >= static_cast<float>(frameCount - 1) / FrameRate)
    {
        // The count is one past the end, and SetFrame clamps it to the last frame and sets the
        // clock to that frame's start. With 8 frames at 10 a second this happens once the clock
        // reaches 0.7 seconds.
        SetFrame(frameCount);
        AnimationActive = false;
        return;
    }
    FollowClock(frameCount);
}

void Model::SetAnimation(const std::string& name)
{
    AnimationTime = 0.0f;
    CurrentFrame = 0;
    CurrentAnimation = name;
}

const std::string& Model::GetAnimation() const
{
    return CurrentAnimation;
}

// Without a playable animation neither the frame nor the clock changes. AnimationActive is left
// alone, so a playing model runs on from the new frame.
void Model::SetFrame(unsigned frame)
{
    const MeshAnimation* animation = PlayableAnimation();
    if (!animation)
        return;
    CurrentFrame = std::min(frame, animation->GetFrameCount() - 1);
    AnimationTime = static_cast<float>(CurrentFrame) / FrameRate;
}

unsigned Model::GetCurrentFrame() const
{
    return CurrentFrame;
}

float Model::GetAnimationTime() const
{
    return AnimationTime;
}

void Model::ShowPick(bool picked)
{
    DrawEdges = picked;
    Picked = picked;
}

const MeshAnimation* Model::PlayableAnimation() const
{
    // A rate past any float (1e39 in a file) would turn the clock into NaN.
    if (CurrentAnimation.empty() || !(FrameRate > 0.0f && std::isfinite(FrameRate)))
        return nullptr;
    // Looked up anew on each call, so callers use the pointer at once and do not keep it.
    const MeshAnimation* animation = GlobalEngine->GetResourceManager().GetMeshAnimation(CurrentAnimation);
    return animation && animation->GetFrameCount() > 0 ? animation : nullptr;
}

void Model::FollowClock(unsigned frameCount)
{
    // Float rounding must never point one past the last frame, and a clock
    // run out of all measure (a rate near the smallest float) stays in range.
    CurrentFrame = ClampedCast(AnimationTime * FrameRate, 0u, frameCount - 1);
}
}
