#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace VantorEngine
{
class MeshAnimation;

namespace Components
{
// Gives its entity a coloured two-dimensional mesh and plays key-frame mesh
// animations on it. Holds names, not objects: the mesh and the animation are
// looked up in the resource manager whenever they are needed, so a reload
// never leaves a model pointing at a freed mesh.
class Model : public Component
{
public:
    Model(Entity& owner, bool visible, bool flipX, bool flipY, const std::string& mesh, const std::string& texture,
          const VantorEngine::Color& color, int blendingMode, bool drawEdges, bool drawVertices, bool animationActive,
          bool looping, float frameRate, unsigned currentFrame, const std::string& currentAnimation);

    void Serialize(Serializer& serializer) override;
    // Reads everything but the animation clock.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    // Advances the animation clock while playing; a non-looping animation
    // stops on its last frame.
    void Update() override;

    // Rewinds to the start of name; playback flags stay as they are.
    void SetAnimation(const std::string& name);
    const std::string& GetAnimation() const;
    // Shows frame (the last one when it is past the end) and moves the clock
    // to its start.
    void SetFrame(unsigned frame);
    unsigned GetCurrentFrame() const;
    float GetAnimationTime() const;

    // The pick of the transform mode shows or hides the edges; a level saved
    // while the model is picked is saved as if it were not.
    void ShowPick(bool picked);

    bool Visible;
    // Mirrors left-right; gameplay reads it as the facing.
    bool FlipY;
    // Mirrors upside-down.
    bool FlipX;
    std::string Mesh;
    // Stored and saved; models are drawn untextured.
    std::string Texture;
    VantorEngine::Color Color;
    int BlendingMode;
    bool DrawEdges;
    bool DrawVertices;
    bool AnimationActive;
    bool Looping;
    float FrameRate;
    std::string CurrentAnimation;

private:
    // The animation being played, or null when it cannot be played: no name,
    // a file that cannot be loaded, no frames, or a frame rate that is not a
    // positive finite number.
    const MeshAnimation* PlayableAnimation() const;
    // The frame the clock points at, never past the last one.
    void FollowClock(unsigned frameCount);

    unsigned CurrentFrame;
    // Seconds since the animation started; not saved.
    float AnimationTime;
    // Whether DrawEdges is the pick's, which no saved level keeps.
    bool Picked = false;
};
}
}
