// Renders the characters 0 to 255 of a TrueType font into page images and
// writes the bitmap font file that describes them.
//
//   fontmaker <font.ttf> <point size> <name> <fonts folder> <images folder> [page size]
//
// makes <fonts folder>/<name>.fnt and <images folder>/<name>_<page>.png.
// Every character cell is a whole line high with its left edge at the pen,
// so offsets are 0 and the text drawing needs no baseline arithmetic.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/graphics/BitmapFontWriter.h"
#include "engine/graphics/FontFile.h"
#include "engine/modules/FileSystem.h"
#include "engine/platform/Process.h"

namespace
{
using VantorEngine::FontFile;
using VantorEngine::Log;

// Lets a Surface free its pixels on each way out of a function; a null pointer is not passed to
// it.
struct SurfaceDeleter
{
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Page names must all have one length, so at most ten pages.
constexpr int MaxPages = 10;
// Empty pixels around every cell so linear filtering never bleeds.
constexpr int Padding = 1;
// Control characters have no picture.
constexpr Uint16 FirstPrintable = 32;

struct Options
{
    std::string FontPath;
    int PointSize = 0;
    std::string Name;
    std::string FontsFolder;
    std::string ImagesFolder;
    int PageSize = 512;
};

// Returns false for a wrong number of arguments or a size that is not positive. atoi gives 0 for
// text without a leading number, so such input is refused too.
bool ReadOptions(int argc, char** argv, Options& options)
{
    if (argc != 6 && argc != 7)
        return false;
    // The values fill the members in the order they are declared, so reordering Options would mix
    // them up silently.
    options = {argv[1], std::atoi(argv[2]), argv[3], argv[4], argv[5], argc == 7 ? std::atoi(argv[6]) : 512};
    return options.PointSize > 0 && options.PageSize > 0;
}

Surface NewPage(int size)
{
    Surface page(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32));
    // Empty pixels are white with zero alpha, so filtering at a glyph's edge blends towards white
    // and leaves no dark fringe.
    SDL_FillRect(page.get(), nullptr, SDL_MapRGBA(page->format, 255, 255, 255, 0));
    return page;
}

// Places cells left to right in rows, starting a new page when one is full.
class PagePacker
{
public:
    explicit PagePacker(int pageSize) : PageSize(pageSize) {}

    // Blits the cell and fills in where it went; false when it cannot be placed.
    bool Place(SDL_Surface& cell, FontFile::Char& record)
    {
        // A cell has to fit with padding on both sides, or even a fresh page could not hold it: a
        // 512 page takes cells up to 510.
        if (cell.w + 2 * Padding > PageSize || cell.h + 2 * Padding > PageSize)
            return false;
        if (Pages.empty())
            NextPage();
        // The row is checked before the page because NextRow moves Y down, which may be what fills
        // the page. With X = 500 on a 512 page, a cell 12 wide needs 513 and wraps.
        if (X + cell.w + Padding > PageSize)
            NextRow();
        if (Y + cell.h + Padding > PageSize)
            NextPage();
        // The page just added is what exceeds the limit, so placing fails when an eleventh would
        // be used.
        if (static_cast<int>(Pages.size()) > MaxPages)
            return false;
        SDL_Rect target{X, Y, cell.w, cell.h};
        // Without blending, the cell's alpha is copied as it is instead of being composited with
        // the empty page.
        SDL_SetSurfaceBlendMode(&cell, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(&cell, nullptr, Pages.back().get(), &target);
        record.X = static_cast<std::uint16_t>(X);
        record.Y = static_cast<std::uint16_t>(Y);
        record.Page = static_cast<std::uint8_t>(Pages.size() - 1);
        X += cell.w + Padding;
        // Cells in a row may differ in height; the tallest decides where the next row begins.
        RowHeight = std::max(RowHeight, cell.h);
        return true;
    }

    std::vector<Surface>& GetPages() { return Pages; }

private:
    void NextRow()
    {
        Y += RowHeight + Padding;
        X = Padding;
        RowHeight = 0;
    }

    // Earlier pages stay in the list but get no more cells, as Place draws on the last one.
    void NextPage()
    {
        Pages.push_back(NewPage(PageSize));
        X = Y = Padding;
        RowHeight = 0;
    }

    int PageSize;
    std::vector<Surface> Pages;
    int X = Padding;
    int Y = Padding;
    int RowHeight = 0;
};

// Fills in what is known from the font and the options. The page count and names follow in
// SavePages, and the characters in RenderGlyphs.
FontFile Describe(TTF_Font& font, const Options& options)
{
    FontFile file;
    // A font without a family name takes the name given on the command line.
    file.FontInfo.FontName = TTF_FontFaceFamilyName(&font) ? TTF_FontFaceFamilyName(&font) : options.Name;
    file.FontInfo.FontSize = static_cast<std::int16_t>(options.PointSize);
    file.FontInfo.Aa = 1;
    file.FontInfo.StretchH = 100;
    file.FontCommon.LineHeight = static_cast<std::uint16_t>(TTF_FontLineSkip(&font));
    file.FontCommon.Base = static_cast<std::uint16_t>(TTF_FontAscent(&font));
    file.FontCommon.ScaleW = file.FontCommon.ScaleH = static_cast<std::uint16_t>(options.PageSize);
    return file;
}

// Characters that the font lacks or that fail to render are left out and the run goes on, while a
// cell that cannot be placed ends it, since the font would be incomplete.
bool RenderGlyphs(TTF_Font& font, PagePacker& packer, FontFile& file)
{
    for (Uint16 code = FirstPrintable; code < FontFile::GlyphCount; ++code)
    {
        int advance = 0;
        if (!TTF_GlyphIsProvided(&font, code) ||
            TTF_GlyphMetrics(&font, code, nullptr, nullptr, nullptr, nullptr, &advance) != 0)
            continue;
        const Surface cell(TTF_RenderGlyph_Blended(&font, code, SDL_Color{255, 255, 255, 255}));
        if (!cell)
            continue;
        FontFile::Char record;
        record.Id = code;
        record.Width = static_cast<std::uint16_t>(cell->w);
        record.Height = static_cast<std::uint16_t>(cell->h);
        // The advance comes from the font's metrics and not from the cell's width, as the two can
        // differ.
        record.XAdvance = static_cast<std::int16_t>(advance);
        record.Chnl = 15;
        if (!packer.Place(*cell, record))
            return false;
        file.Chars.push_back(record);
    }
    return true;
}

// Names are added in page order, so a character's Page number is also the index of its image's
// name.
bool SavePages(std::vector<Surface>& pages, const Options& options, FontFile& file)
{
    for (std::size_t i = 0; i < pages.size(); ++i)
    {
        const std::string name = options.Name + "_" + std::to_string(i) + ".png";
        if (IMG_SavePNG(pages[i].get(), (options.ImagesFolder + "/" + name).c_str()) != 0)
            return false;
        // The name is stored without the images folder, which serves only for writing the image.
        file.PageNames.push_back(name);
    }
    file.FontCommon.Pages = static_cast<std::uint16_t>(pages.size());
    return true;
}

bool MakeFont(const Options& options)
{
    TTF_Font* font = TTF_OpenFont(options.FontPath.c_str(), options.PointSize);
    if (!font)
    {
        Log::Line("Cannot open " + options.FontPath + ": " + TTF_GetError());
        return false;
    }
    FontFile file = Describe(*font, options);
    PagePacker packer(options.PageSize);
    const bool rendered = RenderGlyphs(*font, packer, file);
    // The pages hold their own pixels, so the font is no longer needed once the glyphs are drawn.
    TTF_CloseFont(font);
    if (!rendered || !SavePages(packer.GetPages(), options, file))
    {
        Log::Line("Cannot lay out or save the pages of " + options.Name);
        return false;
    }
    // The description is written after the pages are saved, so a failed page leaves no new .fnt
    // behind; images saved before the failure remain.
    std::ostringstream out(std::ios::binary);
    VantorEngine::BitmapFontWriter::Write(out, file);
    if (!VantorEngine::Modules::FileSystem::WriteFile(options.FontsFolder + "/" + options.Name + ".fnt", out.str()))
        return false;
    Log::Line("Wrote " + options.Name + ".fnt with " + std::to_string(file.PageNames.size()) + " page(s)");
    return true;
}
}

int main(int argc, char** argv)
{
    VantorEngine::Platform::Process::IgnoreWriteFailureSignals();
    Options options;
    if (!ReadOptions(argc, argv, options))
    {
        Log::Line("usage: fontmaker <font.ttf> <point size> <name> <fonts folder> <images folder> [page size]");
        // Exit code 2 means wrong arguments, 1 a failure while working.
        return 2;
    }
    // No SDL subsystem is asked for, since surfaces work in memory without a window.
    if (SDL_Init(0) != 0 || TTF_Init() != 0)
        return 1;
    // The font and page surfaces live inside MakeFont, so they are released before the libraries
    // shut down below.
    const bool made = MakeFont(options);
    TTF_Quit();
    SDL_Quit();
    return made ? 0 : 1;
}
