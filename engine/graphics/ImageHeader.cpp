#include "engine/graphics/ImageHeader.h"

#include <cstdint>
#include <fstream>

namespace VantorEngine
{
namespace
{
// Reads count bytes as one unsigned number; nothing when the file ends first.
std::optional<std::uint32_t> ReadNumber(std::istream& file, int count, bool bigEndian)
{
    std::uint32_t value = 0;
    for (int index = 0; index < count; ++index)
    {
        const int byte = file.get();
        if (byte == EOF)
            return std::nullopt;
        const int shift = bigEndian ? 8 * (count - 1 - index) : 8 * index;
        value |= static_cast<std::uint32_t>(byte) << shift;
    }
    return value;
}

std::optional<ImageHeader::Size> Sized(std::optional<std::uint32_t> width, std::optional<std::uint32_t> height)
{
    if (!width || !height || *width == 0 || *height == 0)
        return std::nullopt;
    return ImageHeader::Size{*width, *height};
}

// The first chunk of a PNG file is its header: width, then height.
std::optional<ImageHeader::Size> PngSize(std::istream& file)
{
    std::string chunk(8, '\0');
    if (!file.seekg(8) || !file.read(chunk.data(), 8) || chunk.compare(4, 4, "IHDR") != 0)
        return std::nullopt;
    const auto width = ReadNumber(file, 4, true);
    return Sized(width, ReadNumber(file, 4, true));
}

// The frame header (SOFn) holds the size; the segments before it are
// stepped over by their lengths.
std::optional<ImageHeader::Size> JpegSize(std::istream& file)
{
    file.seekg(2);
    while (file)
    {
        if (file.get() != 0xFF)
            return std::nullopt;
        int marker = file.get();
        while (marker == 0xFF)
            marker = file.get();
        const bool standalone = marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
        if (standalone)
            continue;
        const auto length = ReadNumber(file, 2, true);
        if (!length || *length < 2 || marker == 0xD9 || marker == 0xDA)
            return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame)
        {
            file.ignore(1);
            const auto height = ReadNumber(file, 2, true);
            return Sized(ReadNumber(file, 2, true), height);
        }
        file.ignore(*length - 2);
    }
    return std::nullopt;
}

// The old OS/2 header holds 16-bit sides; every later one signed 32-bit
// sides, a negative height meaning rows from the top.
std::optional<ImageHeader::Size> BmpSize(std::istream& file)
{
    constexpr std::uint32_t CoreHeader = 12;
    file.seekg(14);
    const auto header = ReadNumber(file, 4, false);
    if (!header)
        return std::nullopt;
    if (*header == CoreHeader)
    {
        const auto width = ReadNumber(file, 2, false);
        return Sized(width, ReadNumber(file, 2, false));
    }
    const auto width = ReadNumber(file, 4, false);
    const auto height = ReadNumber(file, 4, false);
    if (!width || !height || static_cast<std::int32_t>(*width) < 0)
        return std::nullopt;
    const std::int64_t rows = static_cast<std::int32_t>(*height);
    return Sized(width, static_cast<std::uint32_t>(rows < 0 ? -rows : rows));
}
}

std::optional<ImageHeader::Size> ImageHeader::ReadSize(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string start(8, '\0');
    if (!file.read(start.data(), 8))
        return std::nullopt;
    if (start == "\x89PNG\r\n\x1a\n")
        return PngSize(file);
    if (start.compare(0, 2, "\xFF\xD8") == 0)
        return JpegSize(file);
    if (start.compare(0, 2, "BM") == 0)
        return BmpSize(file);
    return std::nullopt;
}
}
