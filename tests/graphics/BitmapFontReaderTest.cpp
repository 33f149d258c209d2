/*
 * Checks that the reader of bitmap font files takes back what BitmapFontWriter writes and refuses
 * damaged input. Each test starts from TwoPageFont, may change the font before it is written or
 * the bytes after, and sends the result through the stream operator, whose state tells success
 * from failure. BlockSizeAt finds the size fields by walking the blocks, so only the first offset
 * is fixed.
 */
#include "engine/graphics/BitmapFontReader.h"

#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/graphics/AssetTesting.h"

namespace
{
using VantorEngine::FontFile;

bool Reads(const std::string& bytes, FontFile& file)
{
    std::istringstream stream(bytes, std::ios::binary);
    return static_cast<bool>(stream >> file);
}

bool Reads(const std::string& bytes)
{
    FontFile file;
    return Reads(bytes, file);
}

// Offsets of the size fields of a file written from TwoPageFont.
constexpr std::size_t InfoSizeAt = 5;

// Walks from one size field to the next: 4 bytes for the size itself, the content it states, then
// 1 byte for the type of the next block. Blocks count from 0: info, common, pages, chars. Only the
// low 16 bits of a size are read, which is enough for the small sample font.
std::size_t BlockSizeAt(const std::string& bytes, int block)
{
    std::size_t at = InfoSizeAt;
    for (int i = 0; i < block; ++i)
    {
        const auto size = static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
        at += 4 + size + 1;
    }
    return at;
}

// Overwrites four existing bytes, low byte first as in the size fields; the string does not grow.
void SetU32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

TEST(BitmapFontReaderTest, ReadsBackWhatWasWritten)
{
    FontFile file;
    ASSERT_TRUE(Reads(Testing::FontBytes(Testing::TwoPageFont()), file));
    EXPECT_EQ(file.Marker, "BMF");
    EXPECT_EQ(file.Version, 3);
    EXPECT_EQ(file.FontInfo.FontName, "Test Serif");
    EXPECT_EQ(file.FontCommon.LineHeight, 20);
    EXPECT_EQ(file.FontCommon.Pages, 2);
    EXPECT_EQ(file.PageNames, (std::vector<std::string>{"page 0.png", "page 1.png"}));
    ASSERT_EQ(file.Chars.size(), 3u);
    EXPECT_EQ(file.Chars[2].Id, 0xE9u);
    EXPECT_EQ(file.Chars[2].Y, 32);
    EXPECT_EQ(file.Chars[2].YOffset, 2);
    EXPECT_EQ(file.Chars[2].Page, 1);
}

TEST(BitmapFontReaderTest, PageCountComesFromTheFirstNameLength)
{
    FontFile font = Testing::TwoPageFont();
    font.PageNames = {"page_0.png", "page_1.png"};
    const std::string bytes = Testing::FontBytes(font);
    // Each name has 10 letters and a zero, so the block holds 2 x 11 = 22 bytes, which must be
    // split into two names again.
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[BlockSizeAt(bytes, 2)]), 22);
    FontFile file;
    ASSERT_TRUE(Reads(bytes, file));
    EXPECT_EQ(file.PageNames.size(), 2u);
}

TEST(BitmapFontReaderTest, EveryTruncationFails)
{
    const std::string bytes = Testing::FontBytes(Testing::TwoPageFont());
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(Reads(bytes.substr(0, length))) << "length " << length;
}

TEST(BitmapFontReaderTest, DamagedFilesFail)
{
    struct Case
    {
        const char* Name;
        // Runs on the font before it is written, DamageBytes on the finished bytes; a case passes
        // none for the one it does not need.
        std::function<void(FontFile&)> DamageFont;
        std::function<void(std::string&)> DamageBytes;
    };
    const auto none = [](auto&) {};
    const auto hugeSize = [](int block) {
        // 0xFFFFFFF0 is far more than the file holds, and adding 16 to it already wraps to 0 in 32
        // bits.
        return [block](std::string& bytes) { SetU32(bytes, BlockSizeAt(bytes, block), 0xFFFFFFF0u); };
    };
    // The font has pages 0 and 1, so index 2 is the first out of range. The last case keeps the 4
    // size bytes and 4 letters of the first name, which ends the file before that name's zero.
    const Case cases[] = {
        {"page index out of range", [](FontFile& f) { f.Chars[0].Page = 2; }, none},
        {"more pages than names", [](FontFile& f) { f.FontCommon.Pages = 3; }, none},
        {"no pages", [](FontFile& f) { f.FontCommon.Pages = 0; }, none},
        {"no page names", [](FontFile& f) { f.PageNames.clear(); }, none},
        {"line height 0", [](FontFile& f) { f.FontCommon.LineHeight = 0; }, none},
        {"info block too large", none, hugeSize(0)},
        {"common block too large", none, hugeSize(1)},
        {"pages block too large", none, hugeSize(2)},
        {"chars block too large", none, hugeSize(3)},
        {"page name without its zero", none, [](std::string& bytes) { bytes.resize(BlockSizeAt(bytes, 2) + 8); }},
    };
    for (const Case& c : cases)
    {
        FontFile font = Testing::TwoPageFont();
        c.DamageFont(font);
        std::string bytes = Testing::FontBytes(font);
        c.DamageBytes(bytes);
        EXPECT_FALSE(Reads(bytes)) << c.Name;
    }
}

TEST(BitmapFontReaderTest, PageIndexOfAnIgnoredCharacterDoesNotMatter)
{
    FontFile font = Testing::TwoPageFont();
    // Record 1 is character 300, so its page is not held against the file, though a bad page for
    // 'A' is.
    font.Chars[1].Page = 9;
    EXPECT_TRUE(Reads(Testing::FontBytes(font)));
}
}
