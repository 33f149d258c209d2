#pragma once

// A bitmap font file (BMFont binary layout, version 3) as it was read, block
// by block. Lives only while a Font is built from it; owns its page names and
// character records.

#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine
{
struct FontFile
{
    struct Info
    {
        std::int16_t FontSize = 0;
        std::uint8_t BitField = 0;
        std::uint8_t CharSet = 0;
        std::uint16_t StretchH = 0;
        std::uint8_t Aa = 0;
        std::uint8_t PaddingUp = 0;
        std::uint8_t PaddingRight = 0;
        std::uint8_t PaddingDown = 0;
        std::uint8_t PaddingLeft = 0;
        std::uint8_t SpacingHoriz = 0;
        std::uint8_t SpacingVert = 0;
        std::uint8_t Outline = 0;
        std::string FontName;
    };

    struct Common
    {
        std::uint16_t LineHeight = 0;
        std::uint16_t Base = 0;
        std::uint16_t ScaleW = 0;
        std::uint16_t ScaleH = 0;
        std::uint16_t Pages = 0;
        std::uint8_t BitField = 0;
        std::uint8_t AlphaChnl = 0;
        std::uint8_t RedChnl = 0;
        std::uint8_t GreenChnl = 0;
        std::uint8_t BlueChnl = 0;
    };

    struct Char
    {
        std::uint32_t Id = 0;
        std::uint16_t X = 0;
        std::uint16_t Y = 0;
        std::uint16_t Width = 0;
        std::uint16_t Height = 0;
        std::int16_t XOffset = 0;
        std::int16_t YOffset = 0;
        std::int16_t XAdvance = 0;
        std::uint8_t Page = 0;
        std::uint8_t Chnl = 0;
    };

    // Block type codes of a valid file; the reader does not compare them.
    enum BlockType : std::uint8_t
    {
        InfoBlock = 1,
        CommonBlock = 2,
        PagesBlock = 3,
        CharsBlock = 4
    };

    // Bytes of one character record.
    static constexpr std::uint32_t CharSize = 20;

    // Characters past this code have no glyph.
    static constexpr std::uint32_t GlyphCount = 256;

    std::string Marker = "BMF";
    std::uint8_t Version = 3;
    Info FontInfo;
    Common FontCommon;
    std::vector<std::string> PageNames;
    std::vector<Char> Chars;
};
}
