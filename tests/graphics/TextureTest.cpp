/*
 * Writes small pictures to a temporary folder, loads them through the resource manager in a hidden
 * window's OpenGL context, and checks colours, sizes, visible and opaque rectangles, region
 * corners and refusals. The images folder has to exist before a file is saved in it, and the file
 * before its texture is asked for: GetTexture reads the file on first use and later hands back the
 * same object. The cases of a table therefore use distinct names. A refused picture is told by a
 * null texture and two printed lines.
 */
#include "engine/graphics/Texture.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include <sys/stat.h>

#include "engine/graphics/TextureRegion.h"
#include "tests/graphics/WindowTesting.h"
#include "tests/support/CapturedOutput.h"

namespace
{
using Testing::HiddenWindowFixture;

// How a case's image is written: Png and Bmp save a surface through SDL, while GreyPng is made
// from Greys and ignores the case's Layout.
enum class FileKind
{
    Png,
    Bmp,
    GreyPng
};

struct LayoutCase
{
    const char* Name;
    Uint32 Layout;
    FileKind Kind;
    // Decides both the alpha of the source colours and the texture format expected of the driver,
    // GL_RGBA or GL_RGB.
    bool HasAlpha;
};

// A row of 3 RGB texels takes 9 bytes, no multiple of OpenGL's default row alignment of 4, so
// wrong handling of row padding would garble the second row.
constexpr int Width = 3;
constexpr int Height = 2;

// The six texels of a 3 by 2 image. Besides opaque ones there are a green of alpha 128 and a
// wholly clear blue, whose colour must still arrive unchanged. Without alpha each texel gets 255,
// the value an RGB texture reads back as.
std::vector<SDL_Color> Colours(bool withAlpha)
{
    std::vector<SDL_Color> colours = {{255, 0, 0, 255},     {0, 255, 0, 128}, {0, 0, 255, 0},
                                      {255, 255, 255, 255}, {0, 0, 0, 255},   {10, 20, 30, 200}};
    if (!withAlpha)
    {
        for (SDL_Color& c : colours)
            c.a = 255;
    }
    return colours;
}

// Saves a 4 by 3 image of the texels, rows from the first, each texel's alpha
// by its letter, and loads it.
const VantorEngine::Texture* LoadTexels(VantorEngine::Modules::ResourceManager& resources, const char* name,
                                        const char* texels, Uint32 layout, Uint8 (*alphaOf)(char))
{
    std::vector<SDL_Color> colours;
    // Each letter makes one texel, so the text must hold 4 x 3 = 12 of them. The colour is the
    // same throughout and only the alpha differs.
    for (const char* texel = texels; *texel; ++texel)
        colours.push_back({200, 100, 50, alphaOf(*texel)});
    SDL_Surface* surface = Testing::MakeSurface(layout, 4, 3, colours);
    // The path is relative to the test's working folder, and the images folder must already be
    // there.
    IMG_SavePNG(surface, (std::string("images/") + name).c_str());
    SDL_FreeSurface(surface);
    return resources.GetTexture(name);
}

// A 4 by 3 image, its texels given row by row from the first, and the
// rectangle of them a texture must report.
struct TexelCase
{
    const char* Name;
    const char* Texels;
    Uint32 Layout;
    // Left and Top are the first column and row inside, Right and Bottom the first ones past it:
    // {1, 1, 3, 2} is two texels wide and one high. All zeros stands for no texels.
    VantorEngine::Texture::TexelRect Expected;
};

// Loads each case's image, its alpha read through alphaOf, and compares the
// rectangle rectOf reports with the expected one.
void ExpectTexelRects(const std::vector<TexelCase>& cases, Uint8 (*alphaOf)(char),
                      const VantorEngine::Texture::TexelRect& (VantorEngine::Texture::*rectOf)() const,
                      Testing::AssetFolder& assets)
{
    // The empty file is written for its folder, into which LoadTexels saves the images.
    assets.Folder.WriteFile("images/.keep", "");
    auto& resources = assets.MakeEngine().GetResourceManager();
    for (const TexelCase& c : cases)
    {
        const VantorEngine::Texture* texture = LoadTexels(resources, c.Name, c.Texels, c.Layout, alphaOf);
        ASSERT_NE(texture, nullptr) << c.Name;
        // The getter is passed as a pointer to member, so the visible and the opaque rectangle
        // share this loop.
        const VantorEngine::Texture::TexelRect& found = (texture->*rectOf)();
        EXPECT_TRUE(found == c.Expected) << c.Name << ": " << found.Left << ", " << found.Top << ", " << found.Right
                                         << ", " << found.Bottom;
    }
}

// Flattens the colours to four bytes a texel in R, G, B, A order, the form in which TexturePixels
// is compared.
std::vector<std::uint8_t> Bytes(const std::vector<SDL_Color>& colours)
{
    std::vector<std::uint8_t> bytes;
    for (const SDL_Color& c : colours)
        bytes.insert(bytes.end(), {c.r, c.g, c.b, c.a});
    return bytes;
}

// One value for each texel, so there must be Width x Height = 6 of them.
const std::vector<std::uint8_t> Greys = {0, 50, 100, 150, 200, 255};

// Writes the case's image and returns the R,G,B,A bytes it must upload as.
std::vector<std::uint8_t> WriteCase(const LayoutCase& c, const std::string& path)
{
    if (c.Kind == FileKind::GreyPng)
    {
        Testing::WriteGreyPng(path, Width, Height, Greys);
        // A grey image has one channel; level 50 must reach the texture as 50, 50, 50, 255.
        std::vector<SDL_Color> colours;
        for (std::uint8_t v : Greys)
            colours.push_back({v, v, v, 255});
        return Bytes(colours);
    }
    const std::vector<SDL_Color> colours = Colours(c.HasAlpha);
    SDL_Surface* surface = Testing::MakeSurface(c.Layout, Width, Height, colours);
    if (c.Kind == FileKind::Png)
        IMG_SavePNG(surface, path.c_str());
    else
        SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
    // The expected bytes come from the source colours and not from the saved file, so a channel
    // swapped on the way through the file shows up.
    return Bytes(colours);
}

TEST_F(HiddenWindowFixture, ImagesOfEveryLayoutUploadTheirColours)
{
    const LayoutCase cases[] = {
        {"rgb.png", SDL_PIXELFORMAT_RGB24, FileKind::Png, false},
        {"rgba.png", SDL_PIXELFORMAT_RGBA32, FileKind::Png, true},
        {"palette.png", SDL_PIXELFORMAT_INDEX8, FileKind::Png, false},
        {"grey.png", SDL_PIXELFORMAT_UNKNOWN, FileKind::GreyPng, false},
        {"bgr.bmp", SDL_PIXELFORMAT_RGB24, FileKind::Bmp, false},
        {"argb.bmp", SDL_PIXELFORMAT_ARGB8888, FileKind::Bmp, true},
    };
    Assets.Folder.WriteFile("images/.keep", "");
    auto& resources = Assets.MakeEngine().GetResourceManager();
    for (const LayoutCase& c : cases)
    {
        const std::vector<std::uint8_t> expected = WriteCase(c, std::string("images/") + c.Name);
        const VantorEngine::Texture* texture = resources.GetTexture(c.Name);
        ASSERT_NE(texture, nullptr) << c.Name;
        EXPECT_EQ(texture->GetName(), c.Name);
        EXPECT_EQ(texture->GetWidth(), Width) << c.Name;
        EXPECT_EQ(texture->GetHeight(), Height) << c.Name;
        // The pixels alone would not show a wrong format, since an opaque RGBA texture reads back
        // the same bytes as an RGB one.
        EXPECT_EQ(Testing::TextureFormat(texture->GetID()), c.HasAlpha ? GL_RGBA : GL_RGB) << c.Name;
        EXPECT_EQ(Testing::TexturePixels(texture->GetID(), Width, Height), expected) << c.Name;
    }
}

// The file is deleted after the first load, so a second attempt to read it would fail. The same
// pointer and no output show that the texture came from memory.
TEST_F(HiddenWindowFixture, TextureIsDecodedOnce)
{
    Testing::WriteImage(Assets.Folder.Path() + "/images/once.png", 4, 4);
    auto& resources = Assets.MakeEngine().GetResourceManager();
    const VantorEngine::Texture* first = resources.GetTexture("once.png");
    ASSERT_NE(first, nullptr);
    std::remove("images/once.png");
    Testing::CapturedOutput output;
    EXPECT_EQ(resources.GetTexture("once.png"), first);
    EXPECT_TRUE(output.Lines().empty());
}

// A "#" has alpha 1, the least that counts as visible. In border.png only columns 1 and 2 of row 1
// are set, which gives {1, 1, 3, 2}; in corners.png two opposite corners stretch the rectangle
// over the whole image. opaque.png is saved as RGB24, which drops the alpha of 0, so all of it is
// visible.
TEST_F(HiddenWindowFixture, VisibleTexelsAreTheSmallestRectangleOfTexelsNotWhollyClear)
{
    // "#" a texel of some alpha, "." a clear one; an image without alpha is
    // visible throughout.
    ExpectTexelRects(
        {
            {"border.png", "...."".##.""....", SDL_PIXELFORMAT_RGBA32, {1, 1, 3, 2}},
            {"corners.png", "#...""....""...#", SDL_PIXELFORMAT_RGBA32, {0, 0, 4, 3}},
            {"lowrow.png", "....""....""#...", SDL_PIXELFORMAT_RGBA32, {0, 2, 1, 3}},
            {"clear.png", "....""....""....", SDL_PIXELFORMAT_RGBA32, {0, 0, 0, 0}},
            {"opaque.png", "....""....""....", SDL_PIXELFORMAT_RGB24, {0, 0, 4, 3}},
        },
        [](char texel) -> Uint8 { return texel == '#' ? 1 : 0; }, &VantorEngine::Texture::GetVisibleTexels, Assets);
}

// In rows.png the gap in row 0 leaves a choice between the two full rows below, 2 x 4 = 8 texels,
// and the two left columns, 3 x 2 = 6; the rows win with {0, 1, 4, 3}. A "+" has alpha 254, which
// is not enough, so nearly.png has no opaque rectangle at all.
TEST_F(HiddenWindowFixture, OpaqueTexelsAreTheLargestRectangleOfWhollyOpaqueTexels)
{
    // "#" a wholly opaque texel, "+" a nearly opaque one, "." a clear one;
    // an image without alpha is opaque throughout.
    ExpectTexelRects(
        {
            {"rows.png", "##.#""####""####", SDL_PIXELFORMAT_RGBA32, {0, 1, 4, 3}},
            {"column.png", ".#..""+#.#"".#..", SDL_PIXELFORMAT_RGBA32, {1, 0, 2, 3}},
            {"nearly.png", "++++""+..+""++++", SDL_PIXELFORMAT_RGBA32, {0, 0, 0, 0}},
            {"solid.png", "....""....""....", SDL_PIXELFORMAT_RGB24, {0, 0, 4, 3}},
        },
        [](char texel) -> Uint8 { return texel == '#' ? 255 : texel == '+' ? 254 : 0; },
        &VantorEngine::Texture::GetOpaqueTexels, Assets);
}

// A texture can be loaded in the middle of drawing, as GetTexture loads on first use. The load
// must put back the earlier binding, or later draw calls would use the wrong image.
TEST_F(HiddenWindowFixture, LoadingATextureLeavesTheBoundOneBound)
{
    Testing::WriteImage(Assets.Folder.Path() + "/images/drawn.png", 4, 4);
    Testing::WriteImage(Assets.Folder.Path() + "/images/loaded.png", 4, 4);
    auto& resources = Assets.MakeEngine().GetResourceManager();
    const VantorEngine::Texture* drawn = resources.GetTexture("drawn.png");
    ASSERT_NE(drawn, nullptr);
    glBindTexture(GL_TEXTURE_2D, drawn->GetID());
    ASSERT_NE(resources.GetTexture("loaded.png"), nullptr);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), drawn->GetID());
}

// Unlike GetTexture, LoadTexture reads the file again even if the name is known. The texture is
// fetched anew after the reload, as a pointer from before may no longer be valid, and the name
// must be listed only once.
TEST_F(HiddenWindowFixture, LoadingAgainReplacesTheTexture)
{
    Testing::WriteImage(Assets.Folder.Path() + "/images/again.png", 4, 4);
    auto& resources = Assets.MakeEngine().GetResourceManager();
    ASSERT_NE(resources.GetTexture("again.png"), nullptr);
    Testing::WriteImage(Assets.Folder.Path() + "/images/again.png", 8, 2);
    resources.LoadTexture("again.png");
    const VantorEngine::Texture* reloaded = resources.GetTexture("again.png");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->GetWidth(), 8);
    EXPECT_EQ(resources.GetTextureNames(), std::vector<std::string>{"again.png"});
}

TEST_F(HiddenWindowFixture, RegionCornersFollowThePixelRectangle)
{
    struct Case
    {
        // The order of the region's constructor: both columns first, then both rows.
        int Left, Right, Bottom, Top;
        int Width, Height;
        float U[4][2];
    };
    // The corners run right-bottom, left-bottom, left-top, right-top. In the second case the
    // columns give 48 / 64 = 0.75 and 16 / 64 = 0.25, the rows 0 and 32 / 64 = 0.5.
    const Case cases[] = {
        {0, 64, 0, 64, 64, 64, {{1, 0}, {0, 0}, {0, 1}, {1, 1}}},
        {16, 48, 0, 32, 32, 32, {{0.75f, 0}, {0.25f, 0}, {0.25f, 0.5f}, {0.75f, 0.5f}}},
    };
    Testing::WriteImage(Assets.Folder.Path() + "/images/square.png", 64, 64);
    auto& resources = Assets.MakeEngine().GetResourceManager();
    for (const Case& c : cases)
    {
        // The region is given only a texture name and no manager, so the engine has to be made
        // before it.
        const VantorEngine::TextureRegion region("square.png", c.Left, c.Right, c.Bottom, c.Top);
        EXPECT_EQ(region.GetTextureName(), "square.png");
        EXPECT_EQ(region.GetTextureID(), resources.GetTexture("square.png")->GetID());
        EXPECT_EQ(region.GetWidth(), c.Width);
        EXPECT_EQ(region.GetHeight(), c.Height);
        for (int corner = 0; corner < 4; ++corner)
        {
            EXPECT_FLOAT_EQ(region.GetUV()[corner].x, c.U[corner][0]) << corner;
            EXPECT_FLOAT_EQ(region.GetUV()[corner].y, c.U[corner][1]) << corner;
        }
    }
}

// Width and height come from the pixel bounds alone, 10 - 0 and 20 - 0, so they hold without a
// texture. Corners need the texture's size to divide by and stay at 0.
TEST_F(HiddenWindowFixture, RegionOfAMissingTextureHasNoCorners)
{
    Assets.MakeEngine();
    const VantorEngine::TextureRegion region("gone.png", 0, 10, 0, 20);
    EXPECT_EQ(region.GetWidth(), 10);
    EXPECT_EQ(region.GetHeight(), 20);
    EXPECT_EQ(region.GetTextureID(), 0u);
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_EQ(region.GetUV()[corner].x + region.GetUV()[corner].y, 0.0f);
}
}

namespace
{
// A PNG that is no more than its header: decoding it would first make room
// for every pixel it states.
void WriteStatedSizePng(const std::string& path, std::uint32_t width, std::uint32_t height)
{
    // The content of the header chunk is 4 + 4 + 5 = 13 bytes.
    std::string header;
    Testing::AppendU32(header, width);
    Testing::AppendU32(header, height);
    // The length is given because the literal contains zero bytes; the signature below has none
    // and needs no length.
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    Testing::AppendChunk(png, "IHDR", header);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(path, std::ios::binary) << png;
}

// The limit 16777216 is 4096 x 4096. The second case exceeds it by a single column, 4097 x 4096 =
// 16781312. The third has few pixels but one side more than the driver takes, so only the driver's
// limit can refuse it. The first two must give the pixel reason even with a driver whose largest
// side is smaller than theirs, so the pixel count is checked first.
TEST_F(HiddenWindowFixture, PicturesTooLargeToKeepAreRefusedBeforeTheyAreDecoded)
{
    GLint largestSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestSide);
    const auto side = static_cast<std::uint32_t>(largestSide);
    struct Case
    {
        std::uint32_t Width;
        std::uint32_t Height;
        std::string Why;
    };
    const Case cases[] = {
        {16384, 16384, "16384x16384 pixels, more than the 16777216 a picture may have"},
        {4097, 4096, "4097x4096 pixels, more than the 16777216 a picture may have"},
        {side + 1, 8,
         std::to_string(side + 1) + "x8 pixels, and the driver's largest texture is " + std::to_string(side) +
             " on a side"},
    };
    Assets.Folder.WriteFile("images/.keep", "");
    auto& resources = Assets.MakeEngine().GetResourceManager();
    for (const Case& c : cases)
    {
        // The position in the table makes the name unique, from huge0.png on; it works because c
        // refers to the array element itself.
        const std::string name = "huge" + std::to_string(&c - cases) + ".png";
        WriteStatedSizePng("images/" + name, c.Width, c.Height);
        Testing::CapturedOutput output;
        EXPECT_EQ(resources.GetTexture(name), nullptr) << c.Why;
        // Two lines in this order: the reason with the path, then the failure with the bare name.
        EXPECT_EQ(output.Lines(), (std::vector<std::string>{"Unable to load texture: images/" + name + ": " + c.Why,
                                                             "Failed to load texture: " + name}));
    }
}

// Pictures of every kind whose size is read before decoding load, a JPEG
// and an icon among them; what is of no such kind, or no regular file that
// could be read without waiting, is refused.
TEST_F(HiddenWindowFixture, PicturesOfEveryKindWithAReadableSizeLoad)
{
    // The 15 colours fill 5 x 3 texels. Only sizes are compared below, as JPEG does not keep
    // colours exactly.
    SDL_Surface* surface = Testing::MakeSurface(SDL_PIXELFORMAT_RGB24, 5, 3, std::vector<SDL_Color>(15, {9, 9, 9, 255}));
    Assets.Folder.WriteFile("images/.keep", "");
    IMG_SaveJPG(surface, "images/photo.jpg", 90);
    SDL_SaveBMP(surface, "images/plain.bmp");
    IMG_SavePNG(surface, "images/drawn.png");
    SDL_FreeSurface(surface);
    Assets.Folder.WriteFile("images/notes.txt", "not a picture");
    // Nothing ever writes to this pipe, so a plain open for reading would wait forever and hang
    // the test instead of failing it. Its name ends in .png to show that the kind of file decides
    // and not the name.
    ASSERT_EQ(mkfifo("images/pipe.png", 0600), 0);
    std::filesystem::copy_file(std::string(QUIETMOOR_SOURCE_DIR) + "/assets/Quietmoor.ico", "images/icon.ico");
    auto& resources = Assets.MakeEngine().GetResourceManager();
    struct Case
    {
        const char* Name;
        int Width;
        int Height;
    };
    const Case cases[] = {{"photo.jpg", 5, 3}, {"plain.bmp", 5, 3}, {"drawn.png", 5, 3}, {"icon.ico", 64, 64}};
    for (const Case& c : cases)
    {
        const VantorEngine::Texture* texture = resources.GetTexture(c.Name);
        ASSERT_NE(texture, nullptr) << c.Name;
        EXPECT_EQ(texture->GetWidth(), c.Width) << c.Name;
        EXPECT_EQ(texture->GetHeight(), c.Height) << c.Name;
    }
    const std::pair<const char*, const char*> refusals[] = {
        {"notes.txt", "not a PNG, JPEG, BMP or ICO picture, or damaged"},
        {"pipe.png", "not a regular file but a pipe"},
    };
    for (const auto& [name, why] : refusals)
    {
        // A new capture for each name, so that the lines of one refusal do not count towards the
        // next.
        Testing::CapturedOutput output;
        EXPECT_EQ(resources.GetTexture(name), nullptr);
        EXPECT_EQ(output.Lines(),
                  (std::vector<std::string>{"Unable to load texture: images/" + std::string(name) + ": " + why,
                                            "Failed to load texture: " + std::string(name)}));
    }
}
}
