#include "engine/graphics/Texture.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <GL/glew.h>
#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/graphics/PictureFile.h"

namespace VantorEngine
{
namespace
{
using SurfacePointer = PictureFile::SurfacePointer;

// SDL2_image decodes to many layouts (palette, grey, BGR, 16-bit, ...); the
// upload takes only R,G,B or R,G,B,A bytes, so an image in any other layout
// is converted to one of the two first. A colour key counts as alpha.
SurfacePointer ToUploadLayout(SurfacePointer decoded, bool hasAlpha)
{
    const Uint32 layout = hasAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    if (decoded->format->format == layout && !SDL_HasColorKey(decoded.get()))
        return decoded;
    return SurfacePointer(SDL_ConvertSurfaceFormat(decoded.get(), layout, 0));
}

bool HasAlpha(SDL_Surface& surface)
{
    return surface.format->Amask != 0 || SDL_HasColorKey(&surface);
}

// The unpack alignment under which OpenGL steps from row to row as the
// surface's pitch does, so the rows go up from the surface itself; 0 when
// none does.
GLint RowAlignment(const SDL_Surface& surface)
{
    const int rowBytes = surface.w * surface.format->BytesPerPixel;
    for (const GLint alignment : {1, 2, 4, 8})
    {
        if ((rowBytes + alignment - 1) / alignment * alignment == surface.pitch)
            return alignment;
    }
    return 0;
}

// Where the R,G,B,A surface has a texel that is not wholly clear.
Texture::TexelRect FindVisibleTexels(const SDL_Surface& surface)
{
    Texture::TexelRect visible{surface.w, surface.h, 0, 0};
    for (int row = 0; row < surface.h; ++row)
    {
        const auto* texel =
            static_cast<const std::uint8_t*>(surface.pixels) + static_cast<std::size_t>(row) * surface.pitch;
        for (int column = 0; column < surface.w; ++column, texel += 4)
        {
            if (texel[3] == 0)
                continue;
            visible.Left = std::min(visible.Left, column);
            visible.Right = std::max(visible.Right, column + 1);
            visible.Top = std::min(visible.Top, row);
            visible.Bottom = std::max(visible.Bottom, row + 1);
        }
    }
    if (visible.Right == 0)
        return {0, 0, 0, 0};
    return visible;
}

// The largest rectangle of texels with alpha 255 in the R,G,B,A surface:
// each row's run heights of opaque texels form a histogram whose largest
// rectangle is found with a stack.
Texture::TexelRect FindOpaqueTexels(const SDL_Surface& surface)
{
    Texture::TexelRect best{0, 0, 0, 0};
    long long bestArea = 0;
    std::vector<int> heights(static_cast<std::size_t>(surface.w) + 1, 0);
    std::vector<int> starts;
    for (int row = 0; row < surface.h; ++row)
    {
        const auto* texel =
            static_cast<const std::uint8_t*>(surface.pixels) + static_cast<std::size_t>(row) * surface.pitch;
        for (int column = 0; column < surface.w; ++column, texel += 4)
            heights[column] = texel[3] == 255 ? heights[column] + 1 : 0;
        // The sentinel column of height 0 empties the stack at the row's end.
        starts.clear();
        for (int column = 0; column <= surface.w; ++column)
        {
            while (!starts.empty() && heights[starts.back()] >= heights[column])
            {
                const int top = starts.back();
                starts.pop_back();
                const int start = starts.empty() ? 0 : starts.back() + 1;
                const long long area = static_cast<long long>(heights[top]) * (column - start);
                if (area > bestArea)
                {
                    bestArea = area;
                    best = {start, row + 1 - heights[top], column, row + 1};
                }
            }
            starts.push_back(column);
        }
    }
    return best;
}

unsigned Upload(const SDL_Surface& surface, GLenum format, GLint rowAlignment)
{
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // A texture loaded on its first use, mid-frame, must leave the binding
    // that the renderer's gathered vertices are still to be drawn with.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glPixelStorei(GL_UNPACK_ALIGNMENT, rowAlignment);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), surface.w, surface.h, 0, format, GL_UNSIGNED_BYTE,
                 surface.pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return id;
}

// Why the picture is not decoded, or nothing when it may be: beside the
// picture's own bounds, the driver must take a texture of its size.
std::optional<std::string> RefusalBeforeDecoding(const PictureFile& picture)
{
    if (!picture.IsReadable())
        return picture.GetRefusal();
    GLint largestSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestSide);
    const ImageHeader::Size& size = picture.GetSize();
    if (size.Width > largestSide || size.Height > largestSide)
        return std::to_string(size.Width) + "x" + std::to_string(size.Height) +
               " pixels, and the driver's largest texture is " + std::to_string(largestSide) + " on a side";
    return std::nullopt;
}
}

Texture::Texture(unsigned id, const std::string& name, int width, int height)
    : Texture(id, name, width, height, {0, 0, width, height}, {0, 0, 0, 0})
{
}

Texture::Texture(unsigned id, const std::string& name, int width, int height, const TexelRect& visible,
                 const TexelRect& opaque)
    : ID(id), Name(name), Width(width), Height(height), Visible(visible), Opaque(opaque)
{
}

Texture::~Texture()
{
    if (ID != 0 && SDL_GL_GetCurrentContext())
        glDeleteTextures(1, &ID);
}

std::unique_ptr<Texture> Texture::CreateTexture(const std::string& path, const std::string& name)
{
    const PictureFile picture(path);
    if (const std::optional<std::string> refusal = RefusalBeforeDecoding(picture))
    {
        Log::Line("Unable to load texture: " + path + (refusal->empty() ? "" : ": " + *refusal));
        return nullptr;
    }
    SurfacePointer decoded = picture.Decode();
    const bool hasAlpha = decoded && HasAlpha(*decoded);
    const SurfacePointer surface = decoded ? ToUploadLayout(std::move(decoded), hasAlpha) : nullptr;
    const GLint rowAlignment = surface ? RowAlignment(*surface) : 0;
    if (rowAlignment == 0)
    {
        Log::Line("Unable to load texture: " + path);
        return nullptr;
    }
    const unsigned id = Upload(*surface, hasAlpha ? GL_RGBA : GL_RGB, rowAlignment);
    const TexelRect whole{0, 0, surface->w, surface->h};
    return std::make_unique<Texture>(id, name, surface->w, surface->h,
                                     hasAlpha ? FindVisibleTexels(*surface) : whole,
                                     hasAlpha ? FindOpaqueTexels(*surface) : whole);
}

bool Texture::TexelRect::operator==(const TexelRect& other) const
{
    return Left == other.Left && Top == other.Top && Right == other.Right && Bottom == other.Bottom;
}

bool Texture::Sampling::operator==(const Sampling& other) const
{
    return ClampToBorder == other.ClampToBorder && NearestWhenMagnified == other.NearestWhenMagnified;
}

const Texture::Sampling& Texture::GetSampling() const
{
    return CurrentSampling;
}

void Texture::SetSampling(const Sampling& sampling)
{
    if (sampling.ClampToBorder != CurrentSampling.ClampToBorder)
    {
        const GLint wrap = sampling.ClampToBorder ? GL_CLAMP_TO_BORDER : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    if (sampling.NearestWhenMagnified != CurrentSampling.NearestWhenMagnified)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampling.NearestWhenMagnified ? GL_NEAREST : GL_LINEAR);
    CurrentSampling = sampling;
}

unsigned Texture::GetID() const
{
    return ID;
}

const std::string& Texture::GetName() const
{
    return Name;
}

int Texture::GetWidth() const
{
    return Width;
}

int Texture::GetHeight() const
{
    return Height;
}

const Texture::TexelRect& Texture::GetVisibleTexels() const
{
    return Visible;
}

const Texture::TexelRect& Texture::GetOpaqueTexels() const
{
    return Opaque;
}
}
