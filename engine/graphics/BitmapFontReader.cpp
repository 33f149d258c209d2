/*
 * Decodes a binary bitmap font held in memory into a FontFile, taking its blocks in a fixed order:
 * info, common, pages, chars. The reads all end in ReadU8, which moves the shared Position forward
 * and, once the bytes run out, sets Failed and yields 0. Failed is not cleared again, so the block
 * readers can run on without testing each field, and Read gives one verdict at the end.
 */
#include "engine/graphics/BitmapFontReader.h"

#include <iterator>
#include <utility>

namespace VantorEngine
{
namespace
{
// A font is only built from a file whose every used page index names a page
// and whose lines have a height to divide by.
bool CanBuildFont(const FontFile& file)
{
    const std::uint16_t pages = file.FontCommon.Pages;
    if (pages == 0 || pages > file.PageNames.size() || file.FontCommon.LineHeight == 0)
        return false;
    for (const FontFile::Char& record : file.Chars)
    {
        // Only records with an Id below GlyphCount are held to the page range: with 2 pages, Page
        // 2 fails for those and is ignored for the others.
        if (record.Id < FontFile::GlyphCount && record.Page >= pages)
            return false;
    }
    return true;
}
}

BitmapFontReader::BitmapFontReader(std::vector<std::uint8_t> bytes) : Bytes(std::move(bytes))
{
}

// The fields are filled in as they are read, so after a false return file holds partial content.
bool BitmapFontReader::Read(FontFile& file)
{
    file.Marker.clear();
    for (int i = 0; i < 3; ++i)
        file.Marker.push_back(static_cast<char>(ReadU8()));
    file.Version = ReadU8();
    ReadInfo(file.FontInfo);
    ReadCommon(file.FontCommon);
    ReadPages(file.PageNames);
    ReadChars(file.Chars);
    return !Failed && CanBuildFont(file);
}

void BitmapFontReader::ReadInfo(FontFile::Info& info)
{
    ReadBlockHeader();
    info.FontSize = ReadI16();
    info.BitField = ReadU8();
    info.CharSet = ReadU8();
    info.StretchH = ReadU16();
    info.Aa = ReadU8();
    info.PaddingUp = ReadU8();
    info.PaddingRight = ReadU8();
    info.PaddingDown = ReadU8();
    info.PaddingLeft = ReadU8();
    info.SpacingHoriz = ReadU8();
    info.SpacingVert = ReadU8();
    info.Outline = ReadU8();
    info.FontName = ReadString();
}

void BitmapFontReader::ReadCommon(FontFile::Common& common)
{
    ReadBlockHeader();
    common.LineHeight = ReadU16();
    common.Base = ReadU16();
    common.ScaleW = ReadU16();
    common.ScaleH = ReadU16();
    common.Pages = ReadU16();
    common.BitField = ReadU8();
    common.AlphaChnl = ReadU8();
    common.RedChnl = ReadU8();
    common.GreenChnl = ReadU8();
    common.BlueChnl = ReadU8();
}

void BitmapFontReader::ReadPages(std::vector<std::string>& names)
{
    const std::uint32_t size = ReadBlockHeader();
    const std::size_t end = Position + size;
    names.clear();
    if (Failed || size == 0)
        return;
    // Every name has the length of the first, so the block size gives the
    // count. Names that overrun the block mean the count is wrong.
    names.push_back(ReadString());
    // The added 1 is the closing zero byte, which also keeps the divisor above zero: a 24-byte
    // block whose first name has 7 characters holds 24 / 8 = 3 names.
    const std::size_t count = size / (names.front().size() + 1);
    while (!Failed && names.size() < count && Position < end)
        names.push_back(ReadString());
    if (names.size() < count || Position > end)
        Failed = true;
}

void BitmapFontReader::ReadChars(std::vector<FontFile::Char>& chars)
{
    // A failed header gives size 0, so no record is read.
    const std::uint32_t count = ReadBlockHeader() / FontFile::CharSize;
    chars.clear();
    for (std::uint32_t i = 0; i < count && !Failed; ++i)
    {
        FontFile::Char record;
        record.Id = ReadU32();
        record.X = ReadU16();
        record.Y = ReadU16();
        record.Width = ReadU16();
        record.Height = ReadU16();
        record.XOffset = ReadI16();
        record.YOffset = ReadI16();
        record.XAdvance = ReadI16();
        record.Page = ReadU8();
        record.Chnl = ReadU8();
        chars.push_back(record);
    }
}

std::uint32_t BitmapFontReader::ReadBlockHeader()
{
    // The block's leading byte is skipped; position in the file alone tells the blocks apart.
    ReadU8();
    const std::uint32_t size = ReadU32();
    // Refusing a size beyond the remaining bytes here keeps callers from deriving a count from it.
    if (size > Remaining())
        Failed = true;
    return Failed ? 0 : size;
}

std::uint8_t BitmapFontReader::ReadU8()
{
    if (Remaining() == 0)
    {
        Failed = true;
        return 0;
    }
    return Bytes[Position++];
}

std::uint16_t BitmapFontReader::ReadU16()
{
    // Two statements fix the order of the reads, which a single expression would leave open. The
    // low byte comes first: 0x34, 0x12 gives 0x1234.
    const std::uint16_t low = ReadU8();
    const std::uint16_t high = ReadU8();
    return static_cast<std::uint16_t>(low | high << 8);
}

std::int16_t BitmapFontReader::ReadI16()
{
    return static_cast<std::int16_t>(ReadU16());
}

std::uint32_t BitmapFontReader::ReadU32()
{
    const std::uint32_t low = ReadU16();
    const std::uint32_t high = ReadU16();
    return low | high << 16;
}

std::string BitmapFontReader::ReadString()
{
    std::string text;
    // Running out of bytes also ends the loop, since ReadU8 then returns 0.
    for (std::uint8_t byte = ReadU8(); byte != 0 && !Failed; byte = ReadU8())
        text.push_back(static_cast<char>(byte));
    return text;
}

std::size_t BitmapFontReader::Remaining() const
{
    return Position < Bytes.size() ? Bytes.size() - Position : 0;
}

std::istream& operator>>(std::istream& stream, FontFile& file)
{
    // Takes the stream to its end, so nothing can follow the font in it.
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (!BitmapFontReader(std::move(bytes)).Read(file))
        stream.setstate(std::ios::failbit);
    return stream;
}
}
