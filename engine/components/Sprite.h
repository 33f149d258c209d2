#pragma once

#include <ostream>
#include <string>

#include "engine/core/Component.h"
#include "engine/graphics/TextureRegion.h"
#include "engine/math/Color.h"

namespace VantorEngine::Components
{
// Shows an image as one textured quad centred on its entity, two world units
// wide and high before the Transform's scale. Holds the texture's name, never
// the texture: the resource manager owns it. The animation fields are data
// only: sprites are never animated.
class Sprite : public Component
{
public:
    Sprite(Entity& owner, const std::string& textureName, bool visible, const Color& color, int blendingMode,
           bool flipX, bool flipY, bool animationActive, float frameRate, float animationSpeed, int startFrame);

    void Serialize(Serializer& serializer) override;
    // Takes the region as stored, without loading its texture.
    void Deserialize(Serializer& serializer) override;
    ComponentType GetType() const override;
    void Update() override;

    // Shows the whole of the named image; a name that cannot be loaded keeps
    // the picture as it was. An empty name loads nothing.
    void SetSpriteSource(const std::string& name);
    const VantorEngine::TextureRegion& GetTextureRegion() const;

    // The fields as labelled lines, for debugging.
    void Print(std::ostream& stream) const;

    bool Visible;
    VantorEngine::Color Color;
    int BlendingMode;
    VantorEngine::TextureRegion TextureRegion;
    bool FlipX;
    // The facing of a sprite entity for the follow behaviour.
    bool FlipY;
    bool AnimationActive;
    float FrameRate;
    float AnimationSpeed;
    int StartFrame;
    float FrameTime = 0.0f;
    unsigned CurrentFrame = 0;
};
}
