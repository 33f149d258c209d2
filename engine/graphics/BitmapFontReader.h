#pragma once

// Reads a bitmap font file byte by byte from a buffer that holds the whole
// file. Every field is read through a bounds check, so a damaged file ends
// the read with a failure instead of reading past the buffer; owns its copy
// of the bytes.

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "engine/graphics/FontFile.h"

namespace VantorEngine
{
class BitmapFontReader
{
public:
    explicit BitmapFontReader(std::vector<std::uint8_t> bytes);

    // Fills file in the fixed block order info, common, pages, chars. False
    // when the file ends early, a block claims more bytes than are left, or
    // the font could not be built from it (no pages, a line height of 0, a
    // page count or page index without a page name).
    bool Read(FontFile& file);

private:
    void ReadInfo(FontFile::Info& info);
    void ReadCommon(FontFile::Common& common);
    void ReadPages(std::vector<std::string>& names);
    void ReadChars(std::vector<FontFile::Char>& chars);

    // A block's type and size; the size must fit in what is left.
    std::uint32_t ReadBlockHeader();

    std::uint8_t ReadU8();
    std::uint16_t ReadU16();
    std::int16_t ReadI16();
    std::uint32_t ReadU32();
    std::string ReadString();

    std::size_t Remaining() const;

    std::vector<std::uint8_t> Bytes;
    std::size_t Position = 0;
    bool Failed = false;
};

// Reads a whole font file from a binary stream; sets the stream's failbit
// when it cannot be read.
std::istream& operator>>(std::istream& stream, FontFile& file);
}
