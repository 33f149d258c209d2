/*
 * Holds what is needed to show one still image: a texture region, a tint, a blending mode and flip
 * flags. The region comes either from SetSpriteSource, which measures a texture found by the
 * resource manager, or from Deserialize, which takes it from the file. Update does nothing, so the
 * fields change only when they are set or loaded.
 */
#include "engine/components/Sprite.h"

#include "engine/core/Serializer.h"
#include "engine/graphics/Texture.h"
#include "engine/modules/Engine.h"

namespace VantorEngine::Components
{
namespace
{
// A sprite always has exactly one frame.
constexpr int FrameCount = 1;
}

Sprite::Sprite(Entity& owner, const std::string& textureName, bool visible, const VantorEngine::Color& color,
               int blendingMode, bool flipX, bool flipY, bool animationActive, float frameRate, float animationSpeed,
               int startFrame)
    : Component(owner, ComponentTypes::Transform),
      Visible(visible),
      Color(color),
      BlendingMode(blendingMode),
      FlipX(flipX),
      FlipY(flipY),
      AnimationActive(animationActive),
      FrameRate(frameRate),
      AnimationSpeed(animationSpeed),
      StartFrame(startFrame)
{
    // A name that is not empty needs a running engine, as the texture is looked up at once. If
    // none is found, the region stays as its default constructor left it.
    SetSpriteSource(textureName);
}

void Sprite::Serialize(Serializer& serializer)
{
    serializer.WriteULongLong("Type", GetType());
    Serializer fields = serializer.GetChild("Sprite");
    fields.WriteBool("Visible", Visible);
    // The colour writes into the sprite's own element, while the region below gets a child element
    // of its own.
    Color.Serialize(fields);
    fields.WriteInt("BlendingMode", BlendingMode);
    // Written for the file's sake: Deserialize does not read it back.
    fields.WriteInt("NumFrames", FrameCount);
    Serializer region = fields.GetChild("TextureRegion");
    TextureRegion.Serialize(region);
    // The region is filled and appended to the sprite's fields before those are appended to the
    // parent element.
    fields.Append(region, "TextureRegion");
    fields.WriteBool("FlipX", FlipX);
    fields.WriteBool("FlipY", FlipY);
    fields.WriteBool("AnimationActive", AnimationActive);
    fields.WriteFloat("FrameRate", FrameRate);
    fields.WriteFloat("AnimationSpeed", AnimationSpeed);
    fields.WriteInt("StartFrame", StartFrame);
    fields.WriteULongLong("Type", GetType());
    serializer.Append(fields, "Sprite");
}

void Sprite::Deserialize(Serializer& serializer)
{
    Serializer fields = serializer.ViewChild("Sprite");
    fields.ReadBool("Visible", Visible);
    Color.Deserialize(fields);
    fields.ReadInt("BlendingMode", BlendingMode);
    Serializer region = fields.ViewChild("TextureRegion");
    TextureRegion.Deserialize(region);
    fields.ReadBool("FlipX", FlipX);
    fields.ReadBool("FlipY", FlipY);
    fields.ReadBool("AnimationActive", AnimationActive);
    fields.ReadFloat("FrameRate", FrameRate);
    fields.ReadFloat("AnimationSpeed", AnimationSpeed);
    // FrameTime and CurrentFrame are not stored, so loading leaves them as they are.
    fields.ReadInt("StartFrame", StartFrame);
}

ComponentType Sprite::GetType() const
{
    return ComponentTypes::Sprite;
}

void Sprite::Update()
{
}

void Sprite::SetSpriteSource(const std::string& name)
{
    // Returns before the engine is touched, so a sprite without an image can be built with no
    // engine running.
    if (name.empty())
        return;
    const Texture* texture = GlobalEngine->GetResourceManager().GetTexture(name);
    // Replaces the whole region, even one that covered only part of a texture: an image 64 wide
    // and 32 high gives the bounds 0, 64, 0, 32. The type is qualified because the member of the
    // same name hides it here.
    if (texture)
        TextureRegion = VantorEngine::TextureRegion(name, 0, texture->GetWidth(), 0, texture->GetHeight());
}

const VantorEngine::TextureRegion& Sprite::GetTextureRegion() const
{
    // A reference to the member, so a later SetSpriteSource or load shows through it.
    return TextureRegion;
}

void Sprite::Print(std::ostream& stream) const
{
    // The last line gets no line feed; ending it is left to the caller.
    stream << "Visible: " << Visible << '\n'
           << "Color: No output yet" << '\n'
           << "Blend Mode: " << BlendingMode << '\n'
           << "Frames: " << FrameCount << '\n'
           << "FlipX: " << FlipX << '\n'
           << "FlipY: " << FlipY << '\n'
           << "Animation Active: " << AnimationActive << '\n'
           << "Frame Rate: " << FrameRate << '\n'
           << "Animation Speed: " << AnimationSpeed << '\n'
           << "Start Frame: " << StartFrame << '\n'
           << "Current Frame: " << CurrentFrame << '\n'
           << "Frame Time: " << FrameTime;
}
}
