#pragma once

// What a picture file states about its size, read from its header without
// decoding it, so a picture too large to keep is refused before its pixels
// take any memory. PNG, JPEG and BMP files are read; others state nothing
// here.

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

    // The width and height the file at path states; nothing when it is
    // missing, of another kind, cut short or states a side of zero.
    static std::optional<Size> ReadSize(const std::string& path);
};
}
