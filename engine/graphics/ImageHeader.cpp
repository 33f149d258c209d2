#include "engine/graphics/ImageHeader.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <vector>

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

const std::string PngSignature("\x89PNG\r\n\x1a\n", 8);

bool IsPngAt(std::istream& file, std::streamoff start)
{
    std::string signature(8, '\0');
    return file.seekg(start) && file.read(signature.data(), 8) && signature == PngSignature;
}

// The first chunk of a PNG file is its header: width, then height.
std::optional<ImageHeader::Size> PngSize(std::istream& file, std::streamoff start)
{
    std::string chunk(8, '\0');
    if (!file.seekg(start + 8) || !file.read(chunk.data(), 8) || chunk.compare(4, 4, "IHDR") != 0)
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

const std::string IconStart("\0\0\1\0", 4);

struct IconEntry
{
    std::uint32_t Colours;
    std::uint32_t Offset;
};

// An icon's directory: each image's colour count and where the image lies;
// nothing when the directory is cut short.
std::optional<std::vector<IconEntry>> IconEntries(std::istream& file)
{
    constexpr std::streamoff Directory = 6;
    constexpr std::streamoff EntryLength = 16;
    constexpr std::streamoff ColoursInEntry = 2;
    constexpr std::streamoff OffsetInEntry = 12;
    file.seekg(4);
    const auto count = ReadNumber(file, 2, false);
    if (!count)
        return std::nullopt;
    std::vector<IconEntry> entries;
    for (std::uint32_t entry = 0; entry < *count; ++entry)
    {
        const std::streamoff start = Directory + entry * EntryLength;
        file.seekg(start + ColoursInEntry);
        const auto colours = ReadNumber(file, 1, false);
        file.seekg(start + OffsetInEntry);
        const auto offset = ReadNumber(file, 4, false);
        if (!colours || !offset)
            return std::nullopt;
        // A count of 0 stands for 256 colours or more.
        entries.push_back({*colours == 0 ? 256 : *colours, *offset});
    }
    return entries;
}

// An icon's image is a PNG file, or an information header whose height
// counts the image's mask too.
std::optional<ImageHeader::Size> IconImageSize(std::istream& file, std::streamoff offset)
{
    if (IsPngAt(file, offset))
        return PngSize(file, offset);
    const auto image = InformationHeaderSize(file, offset);
    return image ? Sized(image->Width, image->Height / 2) : std::nullopt;
}

// The decoder picks one image, so the largest of them is stated.
std::optional<ImageHeader::Size> IcoSize(std::istream& file)
{
    const auto entries = IconEntries(file);
    if (!entries)
        return std::nullopt;
    std::optional<ImageHeader::Size> largest;
    for (const IconEntry& entry : *entries)
    {
        const auto size = IconImageSize(file, entry.Offset);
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
    if (start == PngSignature)
        return PngSize(file, 0);
    if (start.compare(0, 2, "\xFF\xD8") == 0)
        return JpegSize(file);
    if (start.compare(0, 2, "BM") == 0)
        return BmpSize(file);
    if (start.compare(0, 4, IconStart) == 0)
        return IcoSize(file);
    return std::nullopt;
}

std::optional<std::string> ImageHeader::Undecodable(const std::string& picture)
{
    if (picture.compare(0, 4, IconStart) != 0)
        return std::nullopt;
    std::istringstream file(picture);
    const auto entries = IconEntries(file);
    if (!entries || entries->empty())
        return std::nullopt;
    // The decoder takes the image of the most colours, the first of equals.
    const IconEntry* chosen = &entries->front();
    for (const IconEntry& entry : *entries)
    {
        if (entry.Colours > chosen->Colours)
            chosen = &entry;
    }
    if (IsPngAt(file, chosen->Offset))
        return "an icon whose image is a PNG; only bitmap images are read from icons";
    return std::nullopt;
}
}
