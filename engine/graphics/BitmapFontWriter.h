#pragma once

// Writes a bitmap font file in the binary layout the reader expects, block
// sizes computed from the contents. The font maker and the tests make their
// fonts with it.

#include <cstdint>
#include <ostream>
#include <string>

#include "engine/graphics/FontFile.h"

namespace VantorEngine
{
class BitmapFontWriter
{
public:
    static void Write(std::ostream& stream, const FontFile& file);

private:
    static void WriteInfo(std::ostream& stream, const FontFile::Info& info);
    static void WriteCommon(std::ostream& stream, const FontFile::Common& common);
    static void WritePages(std::ostream& stream, const FontFile& file);
    static void WriteChars(std::ostream& stream, const FontFile& file);

    static void WriteBlockHeader(std::ostream& stream, std::uint8_t type, std::size_t size);
    static void WriteU8(std::ostream& stream, std::uint8_t value);
    static void WriteU16(std::ostream& stream, std::uint16_t value);
    static void WriteU32(std::ostream& stream, std::uint32_t value);
    static void WriteString(std::ostream& stream, const std::string& text);
};
}
