#pragma once

// What a picture file states about its size, read from its header without
// decoding it, so a picture too large to keep is refused before its pixels
// take any memory. PNG, JPEG, BMP and ICO files are read; others state
// nothing here.

#include <optional>
#include <string>

namespace VantorEngine
{
class ImageHeader
{
public:
    struct Size
    {
        long long Width;
        long long Height;
    };

    // The width and height a picture file's bytes state (for an icon, the
    // largest of its images); nothing when it is of another kind, cut short
    // or states a side of zero.
    static std::optional<Size> SizeOf(const std::string& picture);

    // Why a picture whose size is stated still cannot be decoded, or
    // nothing: of an icon's images the decoder takes the one of the most
    // colours, and reads it only when it is a bitmap, never a PNG.
    static std::optional<std::string> Undecodable(const std::string& picture);
};
}
