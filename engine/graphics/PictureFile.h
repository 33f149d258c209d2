#pragma once

// A picture file read for a texture or the window icon: the whole file is
// read without ever waiting on it (a pipe or device is refused), and the size
// its header states is checked before a pixel is decoded, so a picture too
// large to keep is refused before it takes memory. Owns the file's bytes.

#include <memory>
#include <string>

#include <SDL.h>

#include "engine/graphics/ImageHeader.h"

namespace VantorEngine
{
class PictureFile
{
public:
    // The most pixels a picture may have: 4096x4096, 64 MiB as R,G,B,A,
    // sixteen times the largest the game ships.
    static constexpr long long MaximumPixels = 4096LL * 4096;

    struct SurfaceDeleter
    {
        void operator()(SDL_Surface* surface) const;
    };
    using SurfacePointer = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

    // Reads the file at path and its header.
    explicit PictureFile(const std::string& path);

    // Whether the picture may be decoded: read whole, of a kind whose header
    // states its size and that the decoder reads, and of at most
    // MaximumPixels.
    bool IsReadable() const;
    // Why it may not; empty when the file is missing, which needs no word.
    const std::string& GetRefusal() const;
    // The size the header states, when it is readable.
    const ImageHeader::Size& GetSize() const;

    // The decoded picture (SDL2_image's layout); null when it is not
    // readable or does not decode.
    SurfacePointer Decode() const;

private:
    std::string Bytes;
    ImageHeader::Size Size{0, 0};
    bool Readable = false;
    std::string Refusal;
};
}
