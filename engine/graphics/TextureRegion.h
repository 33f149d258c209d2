#pragma once

// A rectangle of pixels of a named texture with the texture coordinates of
// its four corners; sprites and glyphs hold one by value and the renderer
// draws a quad from it. Never owns the texture: it keeps its name.

#include <string>

#include "engine/core/Serializable.h"
#include "engine/math/Point.h"

namespace VantorEngine
{
class TextureRegion : public Serializable
{
public:
    // No texture, every corner (0, 0), size 0 by 0.
    TextureRegion();

    // The rectangle of a texture in pixels, rows counted from the image's
    // first row; loads the texture on a miss. A texture that cannot be loaded
    // (or has no pixels) leaves every corner at (0, 0).
    TextureRegion(const std::string& texture, int left, int right, int bottom, int top);

    const std::string& GetTextureName() const;

    // The four corners: right-bottom, left-bottom, left-top, right-top.
    const Point* GetUV() const;

    unsigned GetTextureID() const;
    int GetWidth() const;
    int GetHeight() const;

    // Stored under "TextureRegion"; the OpenGL name is not stored, and reading
    // takes the corners as written without looking the texture up.
    void Serialize(Serializer& owner) override;
    void Deserialize(Serializer& owner) override;

private:
    static constexpr int CornerCount = 4;
    static std::string CornerKey(int corner);

    std::string Texture;
    unsigned TextureID = 0;
    Point UV[CornerCount] = {Point(0, 0), Point(0, 0), Point(0, 0), Point(0, 0)};
    int Width = 0;
    int Height = 0;
};
}
