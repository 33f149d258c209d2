/*
 * Checks what can be told of a picture from its leading bytes: the size it states, and whether it
 * is an icon whose image the decoder cannot take. Small builders put together PNG, BMP, ICO and
 * JPEG headers with no real pixels, so even huge sizes cost nothing, and Bytes lays out each
 * number in the byte order of the format. Two tables feed these strings to SizeOf, which answers
 * with a size or nothing, and to Undecodable, which answers with a reason or nothing.
 */
#include "engine/graphics/ImageHeader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>


using VantorEngine::ImageHeader;

namespace
{
// Writes the lowest size bytes of value and drops the rest: 300 in 2 bytes is 0x01 0x2C big-endian
// and 0x2C 0x01 little-endian.
std::string Bytes(std::uint32_t value, int size, bool bigEndian)
{
    std::string bytes;
    for (int index = 0; index < size; ++index)
    {
        const int shift = bigEndian ? 8 * (size - 1 - index) : 8 * index;
        bytes.push_back(static_cast<char>(value >> shift & 0xFF));
    }
    return bytes;
}

std::string Png(std::uint32_t width, std::uint32_t height)
{
    // The chunk length 13 counts two sides of 4 bytes and the 5 bytes at the end; no checksum
    // follows. A literal with zero bytes needs its length given, or the string would stop at the
    // first zero.
    return std::string("\x89PNG\r\n\x1a\n", 8) + Bytes(13, 4, true) + "IHDR" + Bytes(width, 4, true) +
           Bytes(height, 4, true) + std::string("\x08\x02\x00\x00\x00", 5);
}

// A BMP file header, then an information header of headerSize bytes whose
// sides take sideBytes each.
std::string Bmp(std::uint32_t headerSize, int sideBytes, std::uint32_t width, std::uint32_t height)
{
    // With sides of 4 bytes only 28 bytes follow the 14-byte file header, even when headerSize
    // states 40 or 124, so a reader that insisted on the whole information header would fail these
    // cases.
    return "BM" + std::string(12, '\0') + Bytes(headerSize, 4, false) + Bytes(width, sideBytes, false) +
           Bytes(height, sideBytes, false) + std::string(16, '\0');
}

// One image of an icon: a bitmap (an information header of 40 bytes whose
// height counts the mask too) or a PNG file, with the directory's colour
// count (0 for 256 or more).
struct IconImage
{
    std::uint32_t Width;
    std::uint32_t Height;
    bool Png = false;
    char Colours = 0;
};

std::string Ico(const std::vector<IconImage>& images)
{
    const auto count = static_cast<std::uint32_t>(images.size());
    std::string directory = std::string("\0\0\1\0", 4) + Bytes(count, 2, false);
    std::string data;
    for (const IconImage& image : images)
    {
        // The directory takes 6 bytes and 16 more for each image. With two bitmaps the first lies
        // at 6 + 32 = 38 and the second at 38 + 40 = 78. The offset has to be taken before the
        // image is appended to data.
        const auto offset = static_cast<std::uint32_t>(6 + 16 * count + data.size());
        // The entry's two side bytes stay 0, so the size can only come from the image the offset
        // leads to.
        directory += std::string(2, '\0') + image.Colours + std::string(5, '\0') + Bytes(40, 4, false) +
                     Bytes(offset, 4, false);
        data += image.Png ? Png(image.Width, image.Height)
                          : Bytes(40, 4, false) + Bytes(image.Width, 4, false) + Bytes(2 * image.Height, 4, false) +
                                std::string(28, '\0');
    }
    return directory + data;
}

// Start of image, an APP0 segment, a quantisation table and the frame.
std::string Jpeg(const std::string& frameMarker, std::uint32_t width, std::uint32_t height)
{
    // A segment length counts its own two bytes: 2 + 4 + 10 = 16 for the first. The doubled 0xFF
    // before the frame marker is a fill byte the reader must skip, and the frame gives its height
    // before its width.
    return std::string("\xFF\xD8\xFF\xE0", 4) + Bytes(16, 2, true) + "JFIF" + std::string(10, '\0') +
           std::string("\xFF\xDB", 2) + Bytes(4, 2, true) + std::string(2, '\0') + "\xFF\xFF" + frameMarker +
           Bytes(11, 2, true) + "\x08" + Bytes(height, 2, true) + Bytes(width, 2, true) + std::string(6, '\0');
}
}

TEST(ImageHeader, ReadsTheStatedSizeWithoutDecoding)
{
    struct Case
    {
        const char* Name;
        std::string Bytes;
        std::optional<ImageHeader::Size> Expected;
    };
    // A negative BMP height means rows from the top and counts by its magnitude; 0x80000000 has no
    // positive counterpart in signed 32 bits and must come out as 2147483648. An icon reports its
    // larger image even if that is not the first. 0xC4 lies among the JPEG frame markers but
    // starts a Huffman table. The cuts leave out a needed field: 20 bytes of the PNG and 30 of the
    // icon both end just before the height.
    const Case cases[] = {
        {"PNG", Png(16384, 16384), ImageHeader::Size{16384, 16384}},
        {"PNG of 4 Gi pixels a side", Png(0xFFFFFFFF, 2), ImageHeader::Size{0xFFFFFFFF, 2}},
        {"BMP, rows from the bottom", Bmp(40, 4, 300, 200), ImageHeader::Size{300, 200}},
        {"BMP, rows from the top", Bmp(124, 4, 300, static_cast<std::uint32_t>(-200)), ImageHeader::Size{300, 200}},
        {"BMP of the lowest height", Bmp(40, 4, 1, 0x80000000), ImageHeader::Size{1, 0x80000000}},
        {"OS/2 BMP", Bmp(12, 2, 640, 480), ImageHeader::Size{640, 480}},
        {"JPEG, baseline", Jpeg("\xC0", 1024, 576), ImageHeader::Size{1024, 576}},
        {"JPEG, progressive", Jpeg("\xC2", 5000, 70), ImageHeader::Size{5000, 70}},
        {"BMP of negative width", Bmp(40, 4, static_cast<std::uint32_t>(-3), 2), std::nullopt},
        {"PNG of no width", Png(0, 16), std::nullopt},
        {"PNG cut short", Png(16, 16).substr(0, 20), std::nullopt},
        {"JPEG without a frame", Jpeg("\xC4", 16, 16).substr(0, 30), std::nullopt},
        {"JPEG whose scan comes first", Jpeg("\xDA", 16, 16), std::nullopt},
        {"icon", Ico({{64, 64}}), ImageHeader::Size{64, 64}},
        {"icon of a huge second image", Ico({{32, 32}, {16000, 16000}}), ImageHeader::Size{16000, 16000}},
        {"icon of a PNG image", Ico({{256, 128, true}}), ImageHeader::Size{256, 128}},
        {"icon of a bitmap and a larger PNG", Ico({{32, 32}, {512, 256, true}}), ImageHeader::Size{512, 256}},
        {"icon of no images", Ico({}), std::nullopt},
        {"icon cut short", Ico({{64, 64}}).substr(0, 30), std::nullopt},
        {"GIF", "GIF89a" + Bytes(16, 2, false) + Bytes(16, 2, false), std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const Case& c : cases)
    {
        const std::optional<ImageHeader::Size> size = ImageHeader::SizeOf(c.Bytes);
        // Ends the test on a mismatch, so Expected holds a value wherever size does below.
        ASSERT_EQ(size.has_value(), c.Expected.has_value()) << c.Name;
        if (size)
        {
            EXPECT_EQ(size->Width, c.Expected->Width) << c.Name;
            EXPECT_EQ(size->Height, c.Expected->Height) << c.Name;
        }
    }
}

// The decoder reads the icon's image of the most colours, the first of
// equals, and only when that image is a bitmap.
TEST(ImageHeader, AnIconIsUndecodableWhenTheImageTakenIsAPng)
{
    // PictureFile refuses such an icon in the same words, and its test compares them too.
    const std::string reason = "an icon whose image is a PNG; only bitmap images are read from icons";
    struct Case
    {
        const char* Name;
        std::string Bytes;
        bool Undecodable;
    };
    // A colour count of 0 stands for 256 or more and so beats 16, whichever image comes first. Cut
    // to 20 bytes, the icon ends inside its 22-byte directory; no image can be found, so no reason
    // is given.
    const Case cases[] = {
        {"PNG file", Png(16, 16), false},
        {"icon of bitmaps", Ico({{32, 32}, {16, 16}}), false},
        {"icon of a PNG", Ico({{256, 256, true}}), true},
        {"PNG after a bitmap of as many colours", Ico({{32, 32}, {256, 256, true}}), false},
        {"PNG before a bitmap of as many colours", Ico({{256, 256, true}, {32, 32}}), true},
        {"PNG of fewer colours first", Ico({{256, 256, true, 16}, {32, 32}}), false},
        {"bitmap of fewer colours first", Ico({{32, 32, false, 16}, {256, 256, true}}), true},
        {"icon cut short", Ico({{256, 256, true}}).substr(0, 20), false},
    };
    for (const Case& c : cases)
    {
        const std::optional<std::string> why = ImageHeader::Undecodable(c.Bytes);
        EXPECT_EQ(why.has_value(), c.Undecodable) << c.Name;
        if (why)
        {
            EXPECT_EQ(*why, reason) << c.Name;
        }
    }
}
