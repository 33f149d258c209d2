/*
 * Serialises a FontFile as three marker bytes, a version byte and then the info, common, pages and
 * chars blocks, in the order the reader takes them. Each block opens with a type byte and a 32-bit
 * payload size worked out before the payload is written, so the stream is never sought back; a
 * field added to a block must be added to its size too. Numbers pass through WriteU16 and WriteU32
 * down to WriteU8, low byte first whatever the host's order. A failed write shows only in the
 * stream's state.
 */
#include "engine/graphics/BitmapFontWriter.h"

namespace VantorEngine
{
namespace
{
// Fixed part of the info block, before the font name.
constexpr std::size_t InfoFieldBytes = 14;
// Five 16-bit fields and five single bytes: 5 * 2 + 5 = 15.
constexpr std::size_t CommonBytes = 15;
}

void BitmapFontWriter::Write(std::ostream& stream, const FontFile& file)
{
    // The marker takes exactly three bytes: a shorter one is filled up with zeros, a longer one
    // cut.
    for (int i = 0; i < 3; ++i)
        WriteU8(stream, i < static_cast<int>(file.Marker.size()) ? file.Marker[i] : 0);
    WriteU8(stream, file.Version);
    WriteInfo(stream, file.FontInfo);
    WriteCommon(stream, file.FontCommon);
    WritePages(stream, file);
    WriteChars(stream, file);
}

void BitmapFontWriter::WriteInfo(std::ostream& stream, const FontFile::Info& info)
{
    // The 1 is the name's closing zero: a name of 4 characters gives 14 + 4 + 1 = 19.
    WriteBlockHeader(stream, FontFile::InfoBlock, InfoFieldBytes + info.FontName.size() + 1);
    // The cast keeps the bit pattern, so a size of -32 goes out as 0xFFE0.
    WriteU16(stream, static_cast<std::uint16_t>(info.FontSize));
    for (std::uint8_t field : {info.BitField, info.CharSet})
        WriteU8(stream, field);
    WriteU16(stream, info.StretchH);
    for (std::uint8_t field : {info.Aa, info.PaddingUp, info.PaddingRight, info.PaddingDown, info.PaddingLeft,
                               info.SpacingHoriz, info.SpacingVert, info.Outline})
        WriteU8(stream, field);
    WriteString(stream, info.FontName);
}

void BitmapFontWriter::WriteCommon(std::ostream& stream, const FontFile::Common& common)
{
    WriteBlockHeader(stream, FontFile::CommonBlock, CommonBytes);
    for (std::uint16_t field : {common.LineHeight, common.Base, common.ScaleW, common.ScaleH, common.Pages})
        WriteU16(stream, field);
    for (std::uint8_t field :
         {common.BitField, common.AlphaChnl, common.RedChnl, common.GreenChnl, common.BlueChnl})
        WriteU8(stream, field);
}

void BitmapFontWriter::WritePages(std::ostream& stream, const FontFile& file)
{
    // Two names of 5 characters give 12; with no names the block is still written, with size 0.
    std::size_t size = 0;
    for (const std::string& name : file.PageNames)
        size += name.size() + 1;
    WriteBlockHeader(stream, FontFile::PagesBlock, size);
    for (const std::string& name : file.PageNames)
        WriteString(stream, name);
}

void BitmapFontWriter::WriteChars(std::ostream& stream, const FontFile& file)
{
    // CharSize must match what the loop writes for a record: 4 + 7 * 2 + 2 = 20 bytes.
    WriteBlockHeader(stream, FontFile::CharsBlock, file.Chars.size() * FontFile::CharSize);
    for (const FontFile::Char& record : file.Chars)
    {
        WriteU32(stream, record.Id);
        for (std::uint16_t field : {record.X, record.Y, record.Width, record.Height,
                                    static_cast<std::uint16_t>(record.XOffset),
                                    static_cast<std::uint16_t>(record.YOffset),
                                    static_cast<std::uint16_t>(record.XAdvance)})
            WriteU16(stream, field);
        WriteU8(stream, record.Page);
        WriteU8(stream, record.Chnl);
    }
}

void BitmapFontWriter::WriteBlockHeader(std::ostream& stream, std::uint8_t type, std::size_t size)
{
    WriteU8(stream, type);
    WriteU32(stream, static_cast<std::uint32_t>(size));
}

void BitmapFontWriter::WriteU8(std::ostream& stream, std::uint8_t value)
{
    stream.put(static_cast<char>(value));
}

void BitmapFontWriter::WriteU16(std::ostream& stream, std::uint16_t value)
{
    // 0x1234 is written as 34 12.
    WriteU8(stream, static_cast<std::uint8_t>(value & 0xFF));
    WriteU8(stream, static_cast<std::uint8_t>(value >> 8));
}

void BitmapFontWriter::WriteU32(std::ostream& stream, std::uint32_t value)
{
    WriteU16(stream, static_cast<std::uint16_t>(value & 0xFFFF));
    WriteU16(stream, static_cast<std::uint16_t>(value >> 16));
}

void BitmapFontWriter::WriteString(std::ostream& stream, const std::string& text)
{
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    WriteU8(stream, 0);
}
}
