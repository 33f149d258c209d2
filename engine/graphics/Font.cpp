/*
 * Turns a FontFile into a glyph table indexed by byte value, has the resource manager load the
 * page images, and lays text out as corners for drawing. The constructor takes the page names
 * first, since both the texture loading and the check on each character record depend on them.
 * GlobalEngine must be set when a font is built and when its pages are unloaded.
 */
#include "engine/graphics/Font.h"

#include <algorithm>

#include "engine/modules/Engine.h"

namespace VantorEngine
{
Font::Font(const FontFile& file)
    : PageNames(file.PageNames.begin(),
                file.PageNames.begin() + std::min<std::size_t>(file.FontCommon.Pages, file.PageNames.size())),
      PageCount(file.FontCommon.Pages), LineHeight(file.FontCommon.LineHeight), Base(file.FontCommon.Base)
{
    Modules::ResourceManager& resources = GlobalEngine->GetResourceManager();
    // A page someone already loaded (a sprite showing the same image, another
    // font) is shared as it is, and left to them when this font goes.
    for (const std::string& page : PageNames)
    {
        if (resources.IsTextureLoaded(page))
            continue;
        resources.LoadTexture(page);
        OwnPages.push_back(page);
    }
    for (const FontFile::Char& record : file.Chars)
    {
        // SetGlyph indexes Glyphs and PageNames unchecked, so both limits are tested here. Of two
        // records with the same Id the later one stands.
        if (record.Id < FontFile::GlyphCount && record.Page < PageNames.size())
            SetGlyph(record);
    }
}

const Glyph& Font::GetGlyph(char c) const
{
    // char may be signed: byte 0xE9 would index -23 without the cast, and gives 233 with it.
    return Glyphs[static_cast<unsigned char>(c)];
}

const TextureRegion& Font::GetRegion(char c) const
{
    return GetGlyph(c).Region;
}

std::string Font::GetPageName(int i) const
{
    return i >= 0 && i < static_cast<int>(PageNames.size()) ? PageNames[i] : std::string();
}

int Font::GetPageCount() const
{
    return PageCount;
}

int Font::GetLineHeight() const
{
    return LineHeight;
}

int Font::GetBase() const
{
    return Base;
}

void Font::UnloadPages() const
{
    Modules::ResourceManager& resources = GlobalEngine->GetResourceManager();
    // OwnPages is not emptied, so a second call would ask for the same pages to be unloaded again.
    for (const std::string& page : OwnPages)
        resources.UnloadTexture(page);
}

void Font::SetGlyph(const FontFile::Char& record)
{
    // Rows count from the top of the page image, so the region's bottom is
    // the character's upper edge and its corners come out upright on screen.
    Glyph& glyph = Glyphs[record.Id];
    glyph.ID = static_cast<char>(record.Id);
    glyph.Region = TextureRegion(PageNames[record.Page], record.X, record.X + record.Width, record.Y,
                                 record.Y + record.Height);
    glyph.Offset = Vector(record.XOffset, record.YOffset);
    glyph.XAdvance = record.XAdvance;
    glyph.Width = record.Width;
    glyph.Height = record.Height;
}

void Font::LayOut(const std::string& text, std::vector<Point>& corners) const
{
    corners.clear();
    float penX = 0.0f;
    float penY = 0.0f;
    for (const char byte : text)
    {
        if (byte == '\n')
        {
            penX = 0.0f;
            // y grows upward, so the next line lies at a smaller y.
            penY -= static_cast<float>(LineHeight);
            continue;
        }
        const Glyph& glyph = GetGlyph(byte);
        const float left = penX + glyph.Offset.x;
        // With a line height of 32, a glyph of YOffset 5 and Height 20 spans y -5 to -25 on the
        // first line and -37 to -57 on the second.
        const float top = penY - glyph.Offset.y;
        // Upper right, upper left, lower left, lower right. An empty glyph adds its four corners
        // too, all at one point, so the corners of the n-th character that is not a line break
        // start at 4 * n, counted from 0.
        corners.push_back(Point(left + glyph.Width, top));
        corners.push_back(Point(left, top));
        corners.push_back(Point(left, top - glyph.Height));
        corners.push_back(Point(left + glyph.Width, top - glyph.Height));
        penX += static_cast<float>(glyph.XAdvance);
    }
}
}
