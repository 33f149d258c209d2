#pragma once

// A loaded bitmap font: the names of its page images and a glyph for every
// character code 0 to 255. Owns its page names and glyphs; the page textures
// belong to the resource manager, which the font loads them into.

#include <array>
#include <string>
#include <vector>

#include "engine/graphics/FontFile.h"
#include "engine/graphics/Glyph.h"
#include "engine/math/Point.h"

namespace VantorEngine
{
class Font
{
public:
    // Loads the page textures that are not loaded yet and fills the
    // glyphs of the characters the file describes; records of a character
    // past 255 or of a page without a name are skipped.
    explicit Font(const FontFile& file);

    // The glyph of a character, by its byte value 0 to 255.
    const Glyph& GetGlyph(char c) const;
    const TextureRegion& GetRegion(char c) const;

    // A copy of page name i; "" when there is no such page.
    std::string GetPageName(int i) const;

    // Four corners for each glyph of text, line breaks left out, in drawing
    // order: in font pixels from the top-left corner of the first line, y
    // growing upward, a line height below each line break.
    void LayOut(const std::string& text, std::vector<Point>& corners) const;

    int GetPageCount() const;
    int GetLineHeight() const;
    int GetBase() const;

    // Unloads the page textures this font loaded itself. Called by the
    // manager when it unloads the font, not from the destructor, so tearing
    // the manager down never calls back into it.
    void UnloadPages() const;

private:
    void SetGlyph(const FontFile::Char& record);

    std::vector<std::string> PageNames;
    // The pages that were not loaded before this font loaded them.
    std::vector<std::string> OwnPages;
    int PageCount = 0;
    int LineHeight = 0;
    int Base = 0;
    std::array<Glyph, FontFile::GlyphCount> Glyphs;
};
}
