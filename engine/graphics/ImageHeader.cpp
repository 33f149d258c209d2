#include "engine/graphics/ImageHeader.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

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

// The information header at offset: the old OS/2 one holds 16-bit sides;
// every later one signed 32-bit sides, a negative height meaning rows from
// the top.
std::optional<ImageHeader::Size> InformationHeaderSize(std::istream& file, std::streamoff offset)
{
    constexpr std::uint32_t CoreHeader = 12;
    file.seekg(offset);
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

std::optional<ImageHeader::Size> BmpSize(std::istream& file)
{
    return InformationHeaderSize(file, 14);
}

// The directory gives each image's offset, and there an information header
// whose height counts the image's mask too. The decoder picks one image, so
// the largest of them is stated.
std::optional<ImageHeader::Size> IcoSize(std::istream& file)
{
    constexpr std::streamoff Directory = 6;
    constexpr std::streamoff EntryLength = 16;
    constexpr std::streamoff OffsetInEntry = 12;
    file.seekg(4);
    const auto count = ReadNumber(file, 2, false);
    std::optional<ImageHeader::Size> largest;
    for (std::uint32_t entry = 0; count && entry < *count; ++entry)
    {
        file.seekg(Directory + entry * EntryLength + OffsetInEntry);
        const auto offset = ReadNumber(file, 4, false);
        const auto image = offset ? InformationHeaderSize(file, *offset) : std::nullopt;
        const auto size = image ? Sized(image->Width, image->Height / 2) : std::nullopt;
        if (!size)
            return std::nullopt;
        largest = ImageHeader::Size{std::max(size->Width, largest ? largest->Width : 0),
                                    std::max(size->Height, largest ? largest->Height : 0)};
    }
    return largest;
}
}

std::optional<ImageHeader::Size> ImageHeader::SizeOf(const std::string& picture)
{
    std::istringstream file(picture);
    std::string start(8, '\0');
    if (!file.read(start.data(), 8))
        return std::nullopt;
    if (start == "\x89PNG\r\n\x1a\n")
        return PngSize(file);
    if (start.compare(0, 2, "\xFF\xD8") == 0)
        return JpegSize(file);
    if (start.compare(0, 2, "BM") == 0)
        return BmpSize(file);
    if (start.compare(0, 4, std::string("\0\0\1\0", 4)) == 0)
        return IcoSize(file);
    return std::nullopt;
}
}
