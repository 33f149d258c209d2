/*
 * Takes a picture through a chain of checks in the constructor, cheapest claims first: the file
 * read, the size its header states, whether the decoder can take it, and the pixel count. Each
 * failed check sets Refusal and returns with Readable still false, which makes Decode give null.
 * Decode works from the bytes kept in memory and does not open the file again.
 */
#include "engine/graphics/PictureFile.h"

#include <optional>

#include <SDL_image.h>

#include "engine/platform/Files.h"

namespace VantorEngine
{
namespace
{
// No picture format stores more than 8 bytes a pixel (16-bit R,G,B,A), and
// its other chunks need far less than a mebibyte.
constexpr std::size_t LargestFile = PictureFile::MaximumPixels * 8 + (1 << 20);
}

void PictureFile::SurfaceDeleter::operator()(SDL_Surface* surface) const
{
    SDL_FreeSurface(surface);
}

PictureFile::PictureFile(const std::string& path)
{
    using Outcome = Platform::Files::Reading::Outcome;
    Platform::Files::Reading reading = Platform::Files::ReadFile(path, LargestFile);
    if (reading.Result != Outcome::Read)
    {
        Refusal = reading.Result == Outcome::Missing ? "" : reading.Why;
        return;
    }
    Bytes = std::move(reading.Contents);
    const std::optional<ImageHeader::Size> size = ImageHeader::SizeOf(Bytes);
    if (!size)
    {
        Refusal = "not a PNG, JPEG, BMP or ICO picture, or damaged";
        return;
    }
    if (const std::optional<std::string> undecodable = ImageHeader::Undecodable(Bytes))
    {
        Refusal = *undecodable;
        return;
    }
    // SizeOf gives no side of 0, so the division below is defined. For 5000x4000, 16777216 / 4000
    // is 4194 and 5000 is refused; 4096x4096 just passes.
    Size = *size;
    // Sides of up to 2^32 each: their product is not formed.
    if (Size.Width > MaximumPixels / Size.Height)
    {
        Refusal = std::to_string(Size.Width) + "x" + std::to_string(Size.Height) + " pixels, more than the " +
                  std::to_string(MaximumPixels) + " a picture may have";
        return;
    }
    Readable = true;
}

bool PictureFile::IsReadable() const
{
    return Readable;
}

const std::string& PictureFile::GetRefusal() const
{
    return Refusal;
}

const ImageHeader::Size& PictureFile::GetSize() const
{
    return Size;
}

PictureFile::SurfacePointer PictureFile::Decode() const
{
    if (!Readable)
        return nullptr;
    // SDL reads straight from Bytes without a copy, and the final 1 has the loader close the
    // SDL_RWops even when decoding fails.
    return SurfacePointer(IMG_Load_RW(SDL_RWFromConstMem(Bytes.data(), static_cast<int>(Bytes.size())), 1));
}
}
