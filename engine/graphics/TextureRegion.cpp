/*
 * Turns a pixel rectangle of a named texture into four texture coordinates once, at construction,
 * so that drawing needs only the stored corners and OpenGL name. Saving and loading use the same
 * keys and carry the name, size and corners, not the OpenGL name.
 */
#include "engine/graphics/TextureRegion.h"

#include "engine/core/Serializer.h"
#include "engine/graphics/Texture.h"
#include "engine/modules/Engine.h"

namespace VantorEngine
{
namespace
{
const char* const Key = "TextureRegion";
}

TextureRegion::TextureRegion() = default;

TextureRegion::TextureRegion(const std::string& texture, int left, int right, int bottom, int top)
    : Texture(texture), Width(right - left), Height(top - bottom)
{
    // Qualified because the member Texture hides the class here. On null the size and name are
    // already set, while the ID stays 0.
    const VantorEngine::Texture* image = GlobalEngine->GetResourceManager().GetTexture(texture);
    if (!image)
        return;
    TextureID = image->GetID();
    const float width = static_cast<float>(image->GetWidth());
    const float height = static_cast<float>(image->GetHeight());
    if (width <= 0 || height <= 0)
        return;
    // The float divisor keeps the fraction: pixel 64 of a 256 wide image gives 0.25, where
    // integers would give 0.
    const float l = left / width;
    const float r = right / width;
    const float b = bottom / height;
    const float t = top / height;
    UV[0] = Point(r, b);
    UV[1] = Point(l, b);
    UV[2] = Point(l, t);
    UV[3] = Point(r, t);
}

const std::string& TextureRegion::GetTextureName() const
{
    return Texture;
}

const Point* TextureRegion::GetUV() const
{
    return UV;
}

unsigned TextureRegion::GetTextureID() const
{
    return TextureID;
}

int TextureRegion::GetWidth() const
{
    return Width;
}

int TextureRegion::GetHeight() const
{
    return Height;
}

void TextureRegion::Serialize(Serializer& owner)
{
    Serializer region = owner.GetChild(Key);
    region.WriteString("Source", Texture);
    region.WriteInt("Width", Width);
    region.WriteInt("Height", Height);
    for (int corner = 0; corner < CornerCount; ++corner)
        region.WriteVec(CornerKey(corner), UV[corner]);
    owner.Append(region, Key);
}

// TextureID keeps its earlier value, 0 in a default-constructed region.
void TextureRegion::Deserialize(Serializer& owner)
{
    const Serializer region = owner.ViewChild(Key);
    region.ReadString("Source", Texture);
    region.ReadInt("Width", Width);
    region.ReadInt("Height", Height);
    for (int corner = 0; corner < CornerCount; ++corner)
        region.ReadVec(CornerKey(corner), UV[corner]);
}

// Corner 2 gives "UV2", so reordering the corners changes what stored regions mean.
std::string TextureRegion::CornerKey(int corner)
{
    return "UV" + std::to_string(corner);
}
}
