#pragma once

// One image file uploaded as an OpenGL texture, with the name it is stored
// under and its size in pixels. Owns its OpenGL texture object and deletes it
// with itself while an OpenGL context is current (never at shutdown, when the
// context is already gone).

#include <memory>
#include <string>

namespace VantorEngine
{
class Texture
{
public:
    // A rectangle of texels, columns from the left and rows from the image's
    // first row, right and bottom exclusive.
    struct TexelRect
    {
        int Left;
        int Top;
        int Right;
        int Bottom;

        bool operator==(const TexelRect& other) const;
    };

    // Every texel counts as visible, none as opaque.
    Texture(unsigned id, const std::string& name, int width, int height);
    Texture(unsigned id, const std::string& name, int width, int height, const TexelRect& visible,
            const TexelRect& opaque);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Decodes the image at path and uploads it as an RGB texture, or RGBA
    // when the image has alpha; null (after a printed line) when the image
    // cannot be read (see PictureFile), or when its header states a size
    // past the driver's largest texture (refused before it is decoded).
    static std::unique_ptr<Texture> CreateTexture(const std::string& path, const std::string& name);

    // How OpenGL samples the texture past its edges and when magnified.
    // Images are uploaded repeating and smooth; whoever changes that records
    // it here, so a parameter is set only when a draw needs another.
    struct Sampling
    {
        bool ClampToBorder = false;
        bool NearestWhenMagnified = false;

        bool operator==(const Sampling& other) const;
    };

    const Sampling& GetSampling() const;
    // Sets the parameters that differ from the recorded ones on the texture
    // bound now, which must be this one.
    void SetSampling(const Sampling& sampling);

    unsigned GetID() const;
    const std::string& GetName() const;
    int GetWidth() const;
    int GetHeight() const;
    // The smallest rectangle that holds every texel that is not wholly clear
    // (alpha 0): the whole texture for an image without alpha, an empty
    // rectangle for one that is clear throughout.
    const TexelRect& GetVisibleTexels() const;
    // The largest rectangle of wholly opaque texels (alpha 255): the whole
    // texture for an image without alpha, possibly empty.
    const TexelRect& GetOpaqueTexels() const;

private:
    unsigned ID;
    std::string Name;
    int Width;
    int Height;
    TexelRect Visible;
    TexelRect Opaque;
    Sampling CurrentSampling;
};
}
