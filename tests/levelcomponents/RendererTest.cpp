/*
 * Draws small scenes with a real Renderer into a test window and compares single pixels of the
 * result with colours worked out beforehand. A test puts entities and level components into the
 * fixture's State, or loads a whole level from JSON, then has frames drawn and asks for pixels,
 * whose rows count upwards from the bottom of the window. Images, fonts, meshes and animations are
 * written to files by the tests, because the components take them by name. Without a camera one
 * device unit is half the window, 640 pixels across and 360 up, and many expected positions follow
 * from that. Some tests look at the printed output, the saved JSON or OpenGL's own state instead.
 */
#include "engine/levelcomponents/Renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include <GL/glew.h>
#include <SDL_image.h>
#include <unistd.h>

#include "engine/components/Camera.h"
#include "engine/components/Collision.h"
#include "engine/components/Model.h"
#include "engine/components/Sprite.h"
#include "engine/components/SpriteText.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Level.h"
#include "engine/core/Serializer.h"
#include "engine/graphics/BitmapFontWriter.h"
#include "engine/graphics/FontFile.h"
#include "engine/levelcomponents/Light.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshAnimation.h"
#include "tests/graphics/WindowTesting.h"
#include "tests/support/EmptyState.h"
#include "tests/support/JsonText.h"
#include "tests/support/WindowFixture.h"

using VantorEngine::Color;
using VantorEngine::Entity;
using VantorEngine::Point;
using VantorEngine::Components::Camera;
using VantorEngine::Components::Sprite;
using VantorEngine::Components::SpriteText;
using VantorEngine::Components::Transform;
using VantorEngine::LevelComponents::Light;
using VantorEngine::LevelComponents::Renderer;

namespace
{
using Pixel = std::array<std::uint8_t, 4>;

const Color White(1.0f, 1.0f, 1.0f, 1.0f);
const Color Red(1.0f, 0.0f, 0.0f, 1.0f);
const Color Blue(0.0f, 0.0f, 1.0f, 1.0f);

// An image of the colours colourAt gives its pixels, counted from the top
// left.
void SaveImage(const std::string& path, int width, int height, const std::function<SDL_Color(int, int)>& colourAt)
{
    std::vector<SDL_Color> colours;
    // Rows run on the outside, so the list holds the top row first and goes left to right within a
    // row.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            colours.push_back(colourAt(x, y));
    SDL_Surface* surface = Testing::MakeSurface(SDL_PIXELFORMAT_RGBA32, width, height, colours);
    IMG_SavePNG(surface, path.c_str());
    // The surface is a plain SDL object with no destructor, and it belongs to this function once
    // made, so it is freed here after the file is written.
    SDL_FreeSurface(surface);
}

// White texels leave a sprite's own colour unchanged when the two are multiplied, so the tests can
// expect the sprite's colour in the window as it was given.
void SaveWhiteImage(const std::string& path, int width, int height)
{
    SaveImage(path, width, height, [](int, int) { return SDL_Color{255, 255, 255, 255}; });
}

// A font whose 'A' and 'B' are solid 8 by 16 blocks on a white page, with a
// line height of 16.
void SaveBlockFont(const std::string& name)
{
    SaveWhiteImage("blocks.png", 64, 64);
    VantorEngine::FontFile file;
    file.FontCommon.LineHeight = 16;
    file.FontCommon.Base = 12;
    file.FontCommon.ScaleW = 64;
    file.FontCommon.ScaleH = 64;
    file.FontCommon.Pages = 1;
    // Must be the name the white image was just saved under, or the font would have no page to
    // draw from.
    file.PageNames = {"blocks.png"};
    // Neither glyph is given a place on the page, so both use the same default one. On a page that
    // is white throughout this makes no difference to the picture.
    for (const char c : {'A', 'B'})
    {
        VantorEngine::FontFile::Char glyph;
        glyph.Id = static_cast<std::uint32_t>(c);
        glyph.Width = 8;
        glyph.Height = 16;
        // Equal to the width, so neighbouring glyphs touch: "AB" is one block 16 units wide with
        // no gap in it.
        glyph.XAdvance = 8;
        file.Chars.push_back(glyph);
    }
    std::ofstream out(name, std::ios::binary);
    // The stream is flushed and closed when it goes out of scope on return, so the font is
    // complete on disk before a test names it.
    VantorEngine::BitmapFontWriter::Write(out, file);
}

class RendererTest : public Testing::WindowFixture
{
protected:
    RendererTest()
    {
        // Written before any test body runs, since AddSprite and the level files refer to this
        // image by name.
        SaveWhiteImage("white.png", 4, 4);
        auto renderer = std::make_unique<Renderer>(Scene);
        // Taken before the move, which empties the unique_ptr. From then on Scene owns the
        // renderer and Draw only points at it, so Draw must not be used after the level components
        // are deleted.
        Draw = renderer.get();
        Scene.AddLevelComponent(std::move(renderer));
    }

    ~RendererTest() override
    {
        // OpenGL objects go while the window's context still exists.
        Scene.DeleteAllLevelComponents();
    }

    // A sprite reaches scale units to each side of its position, whatever the size of its image:
    // scale 0.25 at x 0 covers device -0.25 to 0.25, which is columns 480 to 800 of 1280. Blending
    // mode 1, the default, is alpha blending. The entity returned still belongs to Scene.
    Entity& AddSprite(float x, float y, float scale, int zOrder, const Color& color, int blendingMode = 1,
                      bool uiLayer = false)
    {
        Entity& entity = *Scene.AddEntity("");
        entity.AddComponent(std::make_unique<Transform>(entity, x, y, scale, scale, 0.0f, zOrder, uiLayer));
        entity.AddComponent(std::make_unique<Sprite>(entity, "white.png", true, color, blendingMode, false, false,
                                                     false, 24.0f, 1.0f, 0));
        return entity;
    }

    // The size is the height of the view in world units, so size 10 in a window 720 pixels high
    // gives 72 pixels to the unit. The renderer is told of the camera last, when the entity
    // already has both its components.
    Entity& AddCamera(float x, float y, float size)
    {
        Entity& entity = *Scene.AddEntity("Camera");
        entity.AddComponent(std::make_unique<Transform>(entity, x, y));
        entity.AddComponent(std::make_unique<Camera>(entity, 0.0f, 1.0f, size, 1.0f));
        Draw->SetCamera(&entity);
        return entity;
    }

    // Runs the renderer over the Scene's entities and ends the frame. A test that needs to draw
    // more into the same frame makes the two calls itself, with its own drawing in between.
    void RenderFrame()
    {
        Scene.GetLevelComponent(VantorEngine::ComponentTypes::Renderer)->Update(Scene.GetEntities());
        Present();
    }

    Testing::EmptyState Scene;
    Renderer* Draw = nullptr;
};

// Compares red, green and blue only; alpha is left out. The tolerance is inclusive, so 127 passes
// for 128 with a tolerance of 1, which absorbs rounding in the blending. The first channel that is
// too far off ends the comparison, and the message then gives both colours whole.
testing::AssertionResult IsColour(const Pixel& actual, const Pixel& expected, int tolerance)
{
    for (int i = 0; i < 3; ++i)
    {
        if (std::abs(static_cast<int>(actual[i]) - static_cast<int>(expected[i])) > tolerance)
            return testing::AssertionFailure() << "pixel is (" << int(actual[0]) << ", " << int(actual[1]) << ", "
                                               << int(actual[2]) << "), expected (" << int(expected[0]) << ", "
                                               << int(expected[1]) << ", " << int(expected[2]) << ")";
    }
    return testing::AssertionSuccess();
}

// The parts must lie in 0 to 255, as the casts would wrap larger values round. The alpha of 255
// merely fills the fourth place; IsColour does not look at it.
Pixel Rgb(int r, int g, int b)
{
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255};
}
}

TEST_F(RendererTest, WithoutACameraWorldUnitsAreDeviceUnits)
{
    // Covers the top-right quarter of the device square.
    AddSprite(0.5f, 0.5f, 0.5f, 0, Red);
    RenderFrame();
    // The sprite spans device 0 to 1 on both axes, columns 640 to 1279 and rows 360 to 719. The
    // other two checks stay two pixels off the centre on either side, clear of the edge itself.
    EXPECT_TRUE(IsColour(PixelAt(Width - 1, Height - 1), Rgb(255, 0, 0), 1));
    EXPECT_TRUE(IsColour(PixelAt(Width / 2 + 2, Height / 2 + 2), Rgb(255, 0, 0), 1));
    EXPECT_TRUE(IsColour(PixelAt(Width / 2 - 2, Height / 2 - 2), Rgb(0, 0, 0), 1));
}

TEST_F(RendererTest, CameraCentresItsPositionAndShowsSizeUnitsHigh)
{
    AddCamera(10.0f, 5.0f, 50.0f);
    // Two world units wide: 28.8 pixels at 720 / 50 pixels per unit.
    AddSprite(10.0f, 5.0f, 1.0f, 0, Red);
    RenderFrame();
    // Half the sprite's width is 14.4 pixels, so 12 pixels from the centre is still inside it and
    // 17 is outside. A wrong scale in either direction fails one of these checks.
    EXPECT_TRUE(IsColour(PixelAt(640, 360), Rgb(255, 0, 0), 1));
    EXPECT_TRUE(IsColour(PixelAt(640 + 12, 360 + 12), Rgb(255, 0, 0), 1));
    EXPECT_TRUE(IsColour(PixelAt(640 + 17, 360), Rgb(0, 0, 0), 1));
}

TEST_F(RendererTest, DrawsByDepthThenInListOrder)
{
    // On the left the red sprite is added first but has the higher ZOrder, so list order alone
    // would leave blue on top. On the right the orders are equal and the later one, blue, has to
    // win.
    AddSprite(-0.5f, 0.0f, 0.25f, 1, Red);
    AddSprite(-0.5f, 0.0f, 0.25f, 0, Blue);
    AddSprite(0.5f, 0.0f, 0.25f, 0, Red);
    AddSprite(0.5f, 0.0f, 0.25f, 0, Blue);
    RenderFrame();
    EXPECT_TRUE(IsColour(PixelAt(320, 360), Rgb(255, 0, 0), 1)) << "higher ZOrder drawn later";
    EXPECT_TRUE(IsColour(PixelAt(960, 360), Rgb(0, 0, 255), 1)) << "equal ZOrder in list order";
}

TEST_F(RendererTest, BlackAmbientLightHidesTheSceneButNotTheInterface)
{
    Scene.AddLevelComponent(std::make_unique<Light>(Scene, Color(0.0f, 0.0f, 0.0f, 1.0f)));
    // Two like sprites on either side of the centre, differing in colour and layer. The last
    // argument of the second puts it on the interface layer, which the ambient light must leave as
    // it is.
    AddSprite(-0.5f, 0.0f, 0.25f, 0, Red);
    AddSprite(0.5f, 0.0f, 0.25f, 0, Blue, 1, true);
    RenderFrame();
    EXPECT_TRUE(IsColour(PixelAt(320, 360), Rgb(0, 0, 0), 1));
    EXPECT_TRUE(IsColour(PixelAt(960, 360), Rgb(0, 0, 255), 1));
}

TEST_F(RendererTest, AnInterfaceSpriteThatMovesLeavesNothingWhereItStood)
{
    // From pixels 480 to 800 across, then 19 pixels to the right: still in
    // the cells it was drawn into, which the interface is laid over again.
    Entity& sprite = AddSprite(0.0f, 0.0f, 0.25f, 0, Blue, 1, true);
    RenderFrame();
    sprite.GetComponent<Transform>()->Position = Point(0.03f, 0.0f);
    RenderFrame();
    // The move is 0.03 * 640 = 19.2 pixels, so the left edge goes from column 480 to about 499.
    // Column 488 was blue in the first frame and must be cleared; column 505 is covered in both.
    EXPECT_TRUE(IsColour(PixelAt(488, 360), Rgb(0, 0, 0), 1));
    EXPECT_TRUE(IsColour(PixelAt(505, 360), Rgb(0, 0, 255), 1));
}

TEST_F(RendererTest, RenderTargetsOfTheOldSizeStillFitAWindowMadeSmaller)
{
    // An interface sprite over the top-right quarter, lit by a white ambient
    // light: both render targets take part in the picture.
    Scene.AddLevelComponent(std::make_unique<Light>(Scene, White));
    AddSprite(0.5f, 0.5f, 0.5f, 0, Blue, 1, true);
    GameWindow->SetResolution(640, 360);
    // The first pass draws with targets still sized for the larger window, the second after they
    // have been made anew. The picture has to be the same both times.
    for (const bool resized : {false, true})
    {
        if (resized)
            Draw->ResizeFramebuffers();
        RenderFrame();
        // In the smaller window the top-right quarter is columns 320 to 639 and rows 180 to 359.
        // The three points are its far corner, one just inside its near corner and one just
        // outside.
        EXPECT_TRUE(IsColour(PixelAt(639, 359), Rgb(0, 0, 255), 1)) << "resized " << resized;
        EXPECT_TRUE(IsColour(PixelAt(330, 190), Rgb(0, 0, 255), 1)) << "resized " << resized;
        EXPECT_TRUE(IsColour(PixelAt(310, 170), Rgb(0, 0, 0), 1)) << "resized " << resized;
    }
}

TEST_F(RendererTest, RenderTargetsOfTheOldSizeAreStretchedSmoothly)
{
    // An interface sprite from texel column 641 of a 1280-wide target to its
    // right edge, laid over a window half as wide: window column 320 meets
    // target columns 640 and 641 halfway, and smooth sampling mixes them.
    const float left = 2.0f * 641.0f / 1280.0f - 1.0f;
    // The centre is midway between left and 1 and the half-width matches, so the sprite spans
    // exactly left to 1, about 0.0016 to 1. AddSprite gives both axes one scale, so ScaleX is
    // narrowed afterwards while the height stays that of the whole window.
    AddSprite((left + 1.0f) / 2.0f, 0.0f, 1.0f, 0, Blue, 1, true)
        .GetComponent<Transform>()
        ->ScaleX = (1.0f - left) / 2.0f;
    GameWindow->SetResolution(640, 360);
    // Smooth sampling halves both the blue and the alpha at window column 320, and blending then
    // multiplies the two: 255 * 0.5 * 0.5 is about 64. Sampling the nearest texel would give 0 or
    // 255 there.
    RenderFrame();
    // Half a clear texel and half a blue one, blended by their mean alpha.
    EXPECT_TRUE(IsColour(PixelAt(320, 180), Rgb(0, 0, 64), 2));
    // Two columns further on, the samples come from around target column 645, where both
    // neighbouring texels are blue, so nothing is mixed.
    EXPECT_TRUE(IsColour(PixelAt(322, 180), Rgb(0, 0, 255), 1));
}

TEST_F(RendererTest, ASpriteSourceShowsTheWholeImage)
{
    // Quarters of four colours: red and green above, blue and white below.
    SaveImage("wide.png", 512, 256, [](int x, int y) {
        // Each quarter has a colour of its own, so a picture that is mirrored, turned or cut off
        // puts a wrong colour in at least one corner.
        const bool right = x >= 256;
        const bool top = y < 128;
        return top ? (right ? SDL_Color{0, 255, 0, 255} : SDL_Color{255, 0, 0, 255})
                   : (right ? SDL_Color{255, 255, 255, 255} : SDL_Color{0, 0, 255, 255});
    });
    // Over the whole window, in place of the small white image it started with.
    Sprite& sprite = *AddSprite(0.0f, 0.0f, 1.0f, 0, White).GetComponent<Sprite>();
    sprite.SetSpriteSource("wide.png");
    // No test writes this file, so loading it fails and the sprite must go on with the image set
    // just before.
    sprite.SetSpriteSource("gone.png");
    const VantorEngine::TextureRegion& region = sprite.GetTextureRegion();
    EXPECT_EQ(region.GetTextureName(), "wide.png") << "an image that cannot be loaded keeps the picture";
    // The sprite began with an image of 4 by 4, so these sizes show that the region was measured
    // again for the wide one and that the failed load did not disturb it.
    EXPECT_EQ(region.GetWidth(), 512);
    EXPECT_EQ(region.GetHeight(), 256);
    RenderFrame();
    // Each corner of the window shows the image's own corner.
    EXPECT_TRUE(IsColour(PixelAt(8, Height - 8), Rgb(255, 0, 0), 1)) << "top left";
    EXPECT_TRUE(IsColour(PixelAt(Width - 8, Height - 8), Rgb(0, 255, 0), 1)) << "top right";
    EXPECT_TRUE(IsColour(PixelAt(8, 8), Rgb(0, 0, 255), 1)) << "bottom left";
    EXPECT_TRUE(IsColour(PixelAt(Width - 8, 8), Rgb(255, 255, 255), 1)) << "bottom right";
}

TEST_F(RendererTest, HalfBlackOverlayHalvesThePicture)
{
    AddCamera(0.0f, 0.0f, 10.0f);
    // The sprite reaches 20 units to each side while the view is 10 high and about 17.8 wide, so
    // white fills the window and one pixel anywhere will do.
    AddSprite(0.0f, 0.0f, 20.0f, 0, White);
    // Black at alpha 0.5 leaves half of the white: 255 * (1 - 0.5) = 127.5, hence 128 with a
    // little room for rounding.
    Draw->SetOverlayColor(0.0f, 0.0f, 0.0f, 0.5f);
    RenderFrame();
    EXPECT_TRUE(IsColour(PixelAt(100, 100), Rgb(128, 128, 128), 2));
}

TEST_F(RendererTest, TextStartsEachLineOneLineHeightLower)
{
    SaveBlockFont("blocks.fnt");
    Entity& entity = *Scene.AddEntity("Text");
    // Lines half a device unit high, from the top-left corner at (-0.5, 0.5).
    entity.AddComponent(std::make_unique<Transform>(entity, -0.5f, 0.5f, 0.5f, 0.5f));
    entity.AddComponent(std::make_unique<SpriteText>(entity, "blocks.fnt", "A\nB", White));
    // The text's corner is pixel (320, 540) and a line is 180 pixels high. A fills rows 360 to 540
    // and B rows 180 to 360, both over columns 320 to 480. Column 560 is the middle of the next
    // glyph's place, where B would appear if the line break did not go back to the left edge.
    RenderFrame();
    // Each block is a quarter device unit wide: 160 by 180 pixels.
    EXPECT_TRUE(IsColour(PixelAt(400, 450), Rgb(255, 255, 255), 1)) << "A";
    EXPECT_TRUE(IsColour(PixelAt(400, 270), Rgb(255, 255, 255), 1)) << "B below A";
    EXPECT_TRUE(IsColour(PixelAt(560, 450), Rgb(0, 0, 0), 1)) << "nothing right of A";
    EXPECT_TRUE(IsColour(PixelAt(560, 270), Rgb(0, 0, 0), 1)) << "B starts at the left edge again";
}

TEST_F(RendererTest, BlendingModesCombineAsDocumented)
{
    // Source (0.5, 1, 0, 0.25) over a background of 0.5 grey.
    struct Case
    {
        int Mode;
        Pixel Expected;
    };
    // The source's channels differ and its alpha is not a half, so mixing up alpha with 1 - alpha
    // changes the result. In green, mode 1 gives 1 * 0.25 + 0.5 * 0.75 = 0.625, or 159; mode 3
    // gives 0.5 * 1 + 0.5 * 0.75 = 0.875, or 223; mode 4 gives 0.5 * 1 + 0.5 * 0.25 = 0.625 again.
    const Case cases[] = {
        {0, Rgb(128, 255, 0)},  // source replaces
        {1, Rgb(128, 159, 96)}, // alpha blending
        {2, Rgb(159, 191, 128)}, // additive by source alpha
        {3, Rgb(159, 223, 96)},  // destination times source, plus destination times (1 - alpha)
        {4, Rgb(96, 159, 32)},   // destination times source, plus destination times alpha
    };
    AddSprite(0.0f, 0.0f, 1.0f, 0, Color(0.5f, 0.5f, 0.5f, 1.0f));
    Entity& top = AddSprite(0.0f, 0.0f, 0.5f, 1, Color(0.5f, 1.0f, 0.0f, 0.25f));
    for (const Case& c : cases)
    {
        // The same sprite is drawn anew in each mode. The opaque grey below it covers the whole
        // window every frame, so no case builds on the result of the one before.
        top.GetComponent<Sprite>()->BlendingMode = c.Mode;
        RenderFrame();
        EXPECT_TRUE(IsColour(PixelAt(640, 360), c.Expected, 2)) << "mode " << c.Mode;
    }
}

TEST_F(RendererTest, UnknownBlendingModeKeepsTheLastFunction)
{
    AddSprite(0.0f, 0.0f, 1.0f, 0, Color(0.5f, 0.5f, 0.5f, 1.0f));
    Entity& top = AddSprite(0.0f, 0.0f, 0.5f, 1, Color(0.5f, 1.0f, 0.0f, 0.25f), 7);
    // Set on the component too, so the mode is 7 when the frame is drawn, whatever the constructor
    // made of its argument.
    top.GetComponent<Sprite>()->BlendingMode = 7;
    RenderFrame();
    // Mode 7 follows the background's mode 1: alpha blending stays.
    EXPECT_TRUE(IsColour(PixelAt(640, 360), Rgb(128, 159, 96), 2));
}

namespace
{
// Adds meshes and models to the fixture. They meet through files: a test saves a mesh under a name
// and gives that name to the model.
class RendererMeshTest : public RendererTest
{
protected:
    void SaveMesh(const std::string& name, VantorEngine::Mesh& mesh)
    {
        VantorEngine::Serializer file;
        mesh.Serialize(file);
        file.WriteFile(name);
    }

    // The reference stays good as long as the entity does, so a test can change the model between
    // frames and draw it again.
    VantorEngine::Components::Model& AddModel(const std::string& mesh, float x, float y, float scale)
    {
        Entity& entity = *Scene.AddEntity("");
        entity.AddComponent(std::make_unique<Transform>(entity, x, y, scale, scale));
        entity.AddComponent(std::make_unique<VantorEngine::Components::Model>(
            entity, true, false, false, mesh, "", White, 0, false, false, false, false, 24.0f, 0u, ""));
        return *entity.GetComponent<VantorEngine::Components::Model>();
    }
};
}

TEST_F(RendererMeshTest, ModelsStandWhereTheirTransformPutsThemAndMirrorAboutTheCentre)
{
    // A right triangle with its corner at the mesh's centre, the origin.
    VantorEngine::Mesh triangle;
    triangle.AddVertex(0.0f, 0.0f, 0.0f, 0.0f);
    triangle.AddVertex(1.0f, 0.0f, 0.0f, 0.0f);
    triangle.AddVertex(0.0f, 1.0f, 0.0f, 0.0f);
    triangle.AddFace(0, 1, 2, 1.0f, 0.0f, 0.0f, 1.0f);
    SaveMesh("triangle.json", triangle);

    struct Case
    {
        const char* Name;
        bool FlipX;
        bool FlipY;
        int RedX, RedY;     // inside the triangle
        int BlackX, BlackY; // where it would be without the mirror
    };
    // The model stands at (0.2, 0.2) with scale 0.5: device (0.3, 0.3) is
    // pixel (832, 468).
    const Case cases[] = {
        {"plain", false, false, 832, 468, 704, 468},
        {"FlipY mirrors left-right", false, true, 704, 468, 832, 468},
        {"FlipX mirrors upside-down", true, false, 832, 396, 832, 468},
    };
    // The mirror axis runs through the model's own position, not through the middle of the window.
    // About x 0.2, device 0.3 goes to 0.1, column 640 + 0.1 * 640 = 704; about y 0.2, row 468 goes
    // to 360 + 0.1 * 360 = 396.
    VantorEngine::Components::Model& model = AddModel("triangle.json", 0.2f, 0.2f, 0.5f);
    for (const Case& c : cases)
    {
        // Both flags are assigned in each case, so a mirror from the case before does not linger.
        model.FlipX = c.FlipX;
        model.FlipY = c.FlipY;
        RenderFrame();
        EXPECT_TRUE(IsColour(PixelAt(c.RedX, c.RedY), Rgb(255, 0, 0), 1)) << c.Name;
        EXPECT_TRUE(IsColour(PixelAt(c.BlackX, c.BlackY), Rgb(0, 0, 0), 1)) << c.Name;
    }
}

TEST_F(RendererMeshTest, ASpriteUnderAModelShowsWhereverTheModelLetsItThrough)
{
    // A white sprite over the whole window, then a model over its left half.
    struct Case
    {
        const char* Name;
        int BlendingMode;
        float Alpha;
        Pixel Left;
    };
    // Over white, red at alpha 0.5 keeps its full red and leaves half of the white's green and
    // blue, 128. Mode 0 replaces the sprite and so ignores the same alpha. Mode 2 adds to white,
    // which is already at its limit and stays white.
    const Case cases[] = {
        {"opaque", 1, 1.0f, Rgb(255, 0, 0)},
        {"half clear", 1, 0.5f, Rgb(255, 128, 128)},
        {"replacing", 0, 0.5f, Rgb(255, 0, 0)},
        {"added", 2, 1.0f, Rgb(255, 255, 255)},
    };
    AddSprite(0.0f, 0.0f, 1.0f, 0, White);
    for (const Case& c : cases)
    {
        VantorEngine::Mesh half;
        half.AddVertex(-1.0f, -1.0f, 0.0f, 0.0f);
        half.AddVertex(0.0f, -1.0f, 0.0f, 0.0f);
        half.AddVertex(0.0f, 1.0f, 0.0f, 0.0f);
        half.AddVertex(-1.0f, 1.0f, 0.0f, 0.0f);
        // The two triangles share the diagonal from vertex 0 to vertex 2 and together fill device
        // x -1 to 0, the left half of the window.
        half.AddFace(0, 1, 2, 1.0f, 0.0f, 0.0f, c.Alpha);
        half.AddFace(0, 2, 3, 1.0f, 0.0f, 0.0f, c.Alpha);
        // The case's index makes the name, half0.json to half3.json, so no case can be handed a
        // mesh that belongs to an earlier one.
        const std::string name = "half" + std::to_string(&c - cases) + ".json";
        SaveMesh(name, half);
        VantorEngine::Components::Model& model = AddModel(name, 0.0f, 0.0f, 1.0f);
        model.BlendingMode = c.BlendingMode;
        RenderFrame();
        EXPECT_TRUE(IsColour(PixelAt(320, 360), c.Left, 1)) << c.Name;
        // A tolerance of 0, because the model does not reach this half and the white there must be
        // untouched.
        EXPECT_TRUE(IsColour(PixelAt(960, 360), Rgb(255, 255, 255), 0)) << c.Name;
        // Models pile up in the Scene from case to case. Hiding this one leaves the next alone
        // over the sprite.
        model.Visible = false;
    }
}

TEST_F(RendererMeshTest, EdgesAreDrawnAfterTheFaceOfTheirOrder)
{
    // Three faces covering the screen, red, green, then blue; two edges of
    // order 0 along device y = -0.5 and one of order 5 along x = 0.5.
    VantorEngine::Mesh mesh;
    // Vertices 0 to 2 make one triangle larger than the window: its long side passes through the
    // corner (1, 1), so it covers the whole device square. Vertices 3 to 6 are the ends of the
    // edges.
    for (const Point& p : {Point(-1, -1), Point(3, -1), Point(-1, 3), Point(-1, -0.5f), Point(1, -0.5f),
                           Point(0.5f, -1), Point(0.5f, 1)})
        mesh.AddVertex(p.x, p.y, 0.0f, 0.0f);
    mesh.AddEdge(3, 4, 0);
    mesh.AddEdge(4, 3, 0);
    // The faces are numbered 0 to 2, so no face has order 5. Such an edge must still be drawn,
    // after the last face.
    mesh.AddEdge(5, 6, 5);
    mesh.AddFace(0, 1, 2, 1.0f, 0.0f, 0.0f, 1.0f);
    mesh.AddFace(0, 1, 2, 0.0f, 1.0f, 0.0f, 1.0f);
    mesh.AddFace(0, 1, 2, 0.0f, 0.0f, 1.0f, 1.0f);
    SaveMesh("layers.json", mesh);
    AddModel("layers.json", 0.0f, 0.0f, 1.0f).DrawEdges = true;

    RenderFrame();
    // Row 180 is device y -0.5 and column 960 is device x 0.5, so the first two checks lie right
    // on the edges. The third is away from both and shows only the topmost face.
    EXPECT_TRUE(IsColour(PixelAt(300, 180), Rgb(0, 0, 255), 1)) << "order-0 edges lie under faces 1 and 2";
    EXPECT_TRUE(IsColour(PixelAt(960, 500), Rgb(0, 0, 0), 1)) << "order-5 edge lies above every face";
    EXPECT_TRUE(IsColour(PixelAt(300, 500), Rgb(0, 0, 255), 1)) << "the last face is on top";
}

TEST_F(RendererMeshTest, AnimatedModelsShowTheirFrameUnlessItLacksPoints)
{
    // A red right triangle with its corner at the origin, and an animation
    // whose frame 1 moves every point by (-1, -1). At scale 0.5 the mesh's
    // own triangle holds pixel (704, 396), the moved one pixel (384, 216).
    struct Case
    {
        const char* Name;
        int AnimationPoints;
        bool Moved;
    };
    const Case cases[] = {
        {"one point per vertex", 3, true},
        {"extra points are ignored", 4, true},
        {"too few points draw the mesh itself", 2, false},
    };
    VantorEngine::Mesh triangle;
    for (const Point& p : {Point(0, 0), Point(1, 0), Point(0, 1)})
        triangle.AddVertex(p.x, p.y, 0.0f, 0.0f);
    triangle.AddFace(0, 1, 2, 1.0f, 0.0f, 0.0f, 1.0f);
    SaveMesh("triangle.json", triangle);
    VantorEngine::Components::Model& model = AddModel("triangle.json", 0.0f, 0.0f, 0.5f);
    model.FrameRate = 1.0f;

    for (const Case& c : cases)
    {
        VantorEngine::Mesh points;
        // Points 0 to 2 repeat the triangle's corners, and a fourth one lies at the origin again.
        // Before frame 1 is moved, the animation therefore has the same shape as the mesh.
        for (int i = 0; i < c.AnimationPoints; ++i)
            points.AddVertex(i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f, 0.0f, 0.0f);
        VantorEngine::MeshAnimation animation(points, c.Name);
        // The animation starts with frame 0, so the added one is frame 1. Its points are moved in
        // place, which has to happen before the animation is serialized.
        animation.AddFrame();
        for (Point& p : animation.GetFrame(1))
            p = Point(p.x - 1.0f, p.y - 1.0f);
        const std::string name = "moved" + std::to_string(c.AnimationPoints) + ".json";
        VantorEngine::Serializer file;
        animation.Serialize(file);
        file.WriteFile(name);

        // The animation is set before the frame, since the frame number is meant to count within
        // the new animation.
        model.SetAnimation(name);
        model.SetFrame(1);
        RenderFrame();
        // In each case one of the two pixels is red and the other black. Drawing both shapes, or
        // neither, fails as surely as drawing the wrong one.
        EXPECT_TRUE(IsColour(PixelAt(384, 216), c.Moved ? Rgb(255, 0, 0) : Rgb(0, 0, 0), 1)) << c.Name;
        EXPECT_TRUE(IsColour(PixelAt(704, 396), c.Moved ? Rgb(0, 0, 0) : Rgb(255, 0, 0), 1)) << c.Name;
    }
}

TEST_F(RendererMeshTest, FacesAndEdgesOnMissingVerticesAreLeftOut)
{
    // A hand-edited file: face 1 and edge 0 name vertices the mesh lacks.
    VantorEngine::Mesh mesh;
    for (const Point& p : {Point(-1, -1), Point(3, -1), Point(-1, 3)})
        mesh.AddVertex(p.x, p.y, 0.0f, 0.0f);
    mesh.AddFace(0, 1, 2, 1.0f, 0.0f, 0.0f, 1.0f);
    // Vertices 0 to 2 exist, so 9 is out of range here, as is 7 in the edge below. This face comes
    // after the red one and is blue, so blue in the middle would mean that it had been drawn after
    // all.
    mesh.AddFace(0, 1, 9, 0.0f, 0.0f, 1.0f, 1.0f);
    mesh.AddEdge(0, 7, 0);
    SaveMesh("damaged.json", mesh);
    AddModel("damaged.json", 0.0f, 0.0f, 1.0f).DrawEdges = true;

    ASSERT_NO_THROW(RenderFrame());
    EXPECT_TRUE(IsColour(PixelAt(640, 360), Rgb(255, 0, 0), 1));
    // The counts are of what was drawn, not of what the mesh lists: two faces and one edge went
    // in, one triangle and no line came out.
    EXPECT_EQ(Draw->GetTriangleCount(), 1);
    EXPECT_EQ(Draw->GetLineCount(), 0);
}

TEST_F(RendererTest, TextWithoutAFontSaysSoUnlessThereIsNothingToWrite)
{
    struct Case
    {
        const char* Text;
        bool Complains;
    };
    Entity& entity = *Scene.AddEntity("Text");
    entity.AddComponent(std::make_unique<Transform>(entity));
    entity.AddComponent(std::make_unique<SpriteText>(entity, "gone.fnt"));
    // The empty text comes first, so the test also shows that the silent frame does not use up the
    // complaint the second one has to make.
    for (const Case& c : {Case{"", false}, Case{"moor", true}})
    {
        entity.GetComponent<SpriteText>()->Text = c.Text;
        // Leaves only the coming frame's output to be judged.
        Output.Clear();
        RenderFrame();
        EXPECT_EQ(Output.Contains("Font gone.fnt not loaded"), c.Complains) << '"' << c.Text << '"';
        EXPECT_EQ(Output.Lines().size() > 1, c.Complains) << '"' << c.Text << '"';
    }
}

namespace
{
// AddressSanitizer keeps freed memory in quarantine, so only a plain build
// can tell growth from its bookkeeping.
#ifdef __SANITIZE_ADDRESS__
constexpr bool MeasuresMemory = false;
#else
constexpr bool MeasuresMemory = true;
#endif

// Resident memory of this process in bytes.
long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    // The second number in statm is the resident size in pages, taken here as 4096 bytes each:
    // 1000 pages make 4,096,000 bytes.
    return resident * 4096;
}

// CurrentCamera names the camera entity by its ID, 7, so the two have to be changed together. The
// camera's Size of 10 makes a world unit 72 pixels, which the test's pixel positions build on. The
// level also needs white.png and blocks.fnt on disk.
const char* const ShowcaseLevel = R"({"State": {"Name": "Showcase", "Entities": [
    {"Entity": {"ID": 7, "Name": "Camera", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": 0, "Y": 0}, "ScaleX": 1, "ScaleY": 1}},
        {"Type": 16, "Camera": {"Size": 10}}]}},
    {"Entity": {"ID": 8, "Name": "Stone", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": 4, "Y": 0}, "ScaleX": 1, "ScaleY": 1}},
        {"Type": 32, "Sprite": {"Visible": true, "BlendingMode": 1,
            "Color": {"R": 0, "G": 1, "B": 0, "A": 1},
            "TextureRegion": {"TextureRegion": {"Source": "white.png", "Width": 4, "Height": 4}}}}]}},
    {"Entity": {"ID": 9, "Name": "Title", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": -6, "Y": 3}, "ScaleX": 2, "ScaleY": 2}},
        {"Type": 128, "SpriteText": {"Font": "blocks.fnt", "Text": "AB",
            "Color": {"R": 1, "G": 1, "B": 1, "A": 1}}}]}}],
    "LevelComponents": [{"Type": 256, "Renderer": {"CurrentCamera": 7,
        "ClearColor": {"Color": {"R": 0, "G": 0, "B": 0, "A": 1}}}}]}})";
}

TEST_F(RendererTest, ALevelFileShowsItsSceneFrameAfterFrameWithoutGrowing)
{
    SaveBlockFont("blocks.fnt");
    Folder.WriteFile("showcase.json", ShowcaseLevel);
    VantorEngine::Level level("showcase.json");
    level.Load();
    level.Initialize();

    long residentAfterWarmUp = 0;
    // The first 100 frames let caches fill and one-time allocations happen, so only what the later
    // 500 frames add is measured.
    for (int frame = 1; frame <= 600; ++frame)
    {
        level.Update();
        if (frame == 100)
            residentAfterWarmUp = ResidentBytes();
    }
    // World x = 4 is 4 * 72 pixels right of the centre; the text's first
    // line spans world y 3 down to 1, from x = -6.
    EXPECT_TRUE(IsColour(PixelAt(640 + 288, 360), Rgb(0, 255, 0), 1)) << "sprite";
    // The text is at scale 2, so a line is 2 units high and a glyph 1 unit, 72 pixels, wide. This
    // point is 20 pixels in from the left edge of the A and at world y 2, halfway down the line.
    EXPECT_TRUE(IsColour(PixelAt(640 - 6 * 72 + 20, 360 + 2 * 72), Rgb(255, 255, 255), 1)) << "text";
    EXPECT_TRUE(IsColour(PixelAt(640, 360), Rgb(0, 0, 0), 1)) << "background";
    if (MeasuresMemory)
    {
        // 2 MiB over 500 frames is about 4 KiB a frame: a steady loss larger than that fails,
        // while small swings in the allocator pass.
        EXPECT_LT(ResidentBytes() - residentAfterWarmUp, 2 * 1024 * 1024);
    }
    // Taken down in the reverse order of Load and Initialize.
    level.Deinitialize();
    level.Unload();
}

// Sprites, texts and models ask for what they draw every frame; what cannot
// be read is named once, not once a frame.
TEST_F(RendererTest, WhatCannotBeReadIsNamedOnceFrameAfterFrame)
{
    // The links open like ordinary files but give zero bytes without end, so code that reads a
    // file to its end before judging it would never come back. The asserts stop the test at once
    // if a link cannot be made.
    ASSERT_EQ(symlink("/dev/zero", "zero.png"), 0);
    ASSERT_EQ(symlink("/dev/zero", "zero.fnt"), 0);
    // Well-formed JSON whose count is a word instead of a number, so it can be parsed and fails
    // only when the mesh is read from it.
    Folder.WriteFile("broken.json", R"({"VertexCount": "many"})");
    Folder.WriteFile("unreadable.json", R"({"State": {"Name": "Unreadable", "Entities": [
        {"Entity": {"ID": 7, "Name": "Camera", "Components": [
            {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}}, {"Type": 16, "Camera": {"Size": 10}}]}},
        {"Entity": {"ID": 8, "Name": "Stone", "Components": [
            {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}},
            {"Type": 32, "Sprite": {"Visible": true, "BlendingMode": 1, "Color": {"R": 1, "G": 1, "B": 1, "A": 1},
                "TextureRegion": {"TextureRegion": {"Source": "zero.png", "Width": 4, "Height": 4}}}}]}},
        {"Entity": {"ID": 9, "Name": "Title", "Components": [
            {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}},
            {"Type": 128, "SpriteText": {"Font": "zero.fnt", "Text": "AB"}}]}},
        {"Entity": {"ID": 10, "Name": "Fox", "Components": [
            {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}},
            {"Type": 64, "Model": {"Visible": true, "BlendingMode": 1, "Mesh": "broken.json"}}]}}],
        "LevelComponents": [{"Type": 256, "Renderer": {"CurrentCamera": 7}}]}})");
    VantorEngine::Level level("unreadable.json");
    level.Load();
    level.Initialize();
    for (int frame = 0; frame < 100; ++frame)
        level.Update();
    const std::vector<std::string> lines = Output.Lines();
    // Whole lines are compared, and the count must be exactly 1: 0 would mean that the failure
    // went unreported, 100 that it was repeated every frame. The font has two lines, one for the
    // failed load and one for the text that lacks it.
    for (const char* line : {"Failed to load texture: zero.png", "Failed to load font: zero.fnt",
                             "Font zero.fnt not loaded", "Failed to load mesh: broken.json"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
    level.Deinitialize();
    level.Unload();
}

TEST_F(RendererTest, CollisionDebugViewOutlinesEveryBoxOfTheRunningLevel)
{
    // One box spanning device x from -0.25 to 0.75: its left edge is column 480.
    Folder.WriteFile("boxes.json", R"({"State": {"Name": "Boxes", "Entities": [
        {"Entity": {"ID": 3, "Name": "Box", "Components": [
            {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}},
            {"Type": 8, "Collision": {"Width": 1, "Height": 1, "OffsetX": 0.25, "ResolveCollisions": true}}]}}],
        "LevelComponents": [{"Type": 256, "Renderer": {}}]}})");
    struct Case
    {
        bool DebugView;
        bool Outlined;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}})
    {
        VantorEngine::Level level("boxes.json");
        // The window and the debug flag are set after this call because they belong to the engine
        // it makes, and each case runs an engine of its own.
        MakeEngine({&level});
        Engine->Window = GameWindow.get();
        Engine->GetDebugFlags().DrawCollision = c.DebugView;
        // The quit is queued before the loop starts, so the loop ends by itself and the test need
        // not step in.
        PushQuit();
        RunMainLoop();

        bool outlined = false;
        // A line on the boundary at column 480 may be rasterised on either side of it, so any
        // column from 478 to 481 that is clearly not black counts as the outline.
        for (int x = 478; x <= 481; ++x)
            outlined = outlined || !IsColour(PixelAt(x, 360), Rgb(0, 0, 0), 8);
        EXPECT_EQ(outlined, c.Outlined) << "debug view " << c.DebugView;
        EXPECT_TRUE(IsColour(PixelAt(640, 360), Rgb(0, 0, 0), 1)) << "outline only";
    }
}

TEST_F(RendererTest, AMissingOrUnusableCameraKeepsTheLastViewAndSaysWhyOnce)
{
    struct Case
    {
        const char* Name;
        bool WithEntity;
        bool WithCamera;
        float Size;
        const char* Line;
    };
    const Case cases[] = {
        {"no such entity", false, false, 10.0f, "Entity not found."},
        {"no camera component", true, false, 10.0f, "Error finding component."},
        {"camera of size 0", true, true, 0.0f, nullptr},
    };
    // Seen through the identity view this covers the top-right quarter. The cameras below stand at
    // (100, 100), so a view taken from one of them would move the sprite off the window and turn
    // the checked corner black.
    AddSprite(0.5f, 0.5f, 0.5f, 0, Red);
    for (const Case& c : cases)
    {
        // Removes the camera of the case before; in the first case there is none yet.
        Scene.DeleteEntity("Camera");
        Draw->SetCamera(VantorEngine::EntityID(99));
        if (c.WithEntity)
        {
            Entity& camera = *Scene.AddEntity("Camera");
            camera.AddComponent(std::make_unique<Transform>(camera, 100.0f, 100.0f));
            if (c.WithCamera)
                camera.AddComponent(std::make_unique<Camera>(camera, 0.0f, 1.0f, c.Size, 1.0f));
            Draw->SetCamera(&camera);
        }
        Output.Clear();
        ASSERT_NO_THROW(RenderFrame()) << c.Name;
        // The camera of size 0 has no expected line, so for it only the absence of an exception
        // and the kept view are checked.
        if (c.Line)
        {
            EXPECT_TRUE(Output.Contains(c.Line)) << c.Name;
            Output.Clear();
            RenderFrame();
            EXPECT_FALSE(Output.Contains(c.Line)) << c.Name << ": said again on the next frame";
        }
        // The first frame's view, the identity, is kept.
        EXPECT_TRUE(IsColour(PixelAt(Width - 1, Height - 1), Rgb(255, 0, 0), 1)) << c.Name;
    }
}

// Every number OpenGL's feedback mode reports for what draw sends.
std::vector<float> FeedbackOf(const std::function<void()>& draw)
{
    // OpenGL wants the buffer before feedback mode is entered. While that mode is on, primitives
    // are written to the buffer as numbers and no pixels are drawn.
    std::vector<float> buffer(4096);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns how many numbers were written, or a negative value if the
    // buffer was too small. The latter is turned into 0, so an overflow comes back as an empty
    // list.
    buffer.resize(static_cast<std::size_t>(std::max(glRenderMode(GL_RENDER), 0)));
    return buffer;
}

TEST_F(RendererTest, AnArrowFromAPointToItselfHasNoDirectionAndSendsNothing)
{
    AddCamera(0.0f, 0.0f, 10.0f);
    // A whole frame first puts the camera's view in force. Feedback reports only what survives
    // clipping, and the arrow to (3, 2) lies well inside a view 10 units high.
    RenderFrame();
    Draw->SetDrawingColor(White);
    EXPECT_TRUE(FeedbackOf([this] { Draw->DrawArrow(Point(1, 2), Point(1, 2)); }).empty());
    // Feedback itself works: a real arrow sends its strip.
    EXPECT_FALSE(FeedbackOf([this] { Draw->DrawArrow(Point(1, 2), Point(3, 2)); }).empty());
}

TEST_F(RendererTest, SavesItsClearColourAndCameraInTheirExactForm)
{
    Draw->SetClearColor(0.25f, 0.5f, 1.0f, 1.0f);
    // No entity has this ID. It is expected in the file as given, so saving must not depend on the
    // camera being found.
    Draw->SetCamera(VantorEngine::EntityID(42));
    VantorEngine::Serializer saved;
    Draw->Serialize(saved);
    EXPECT_EQ(Testing::JsonText(saved), Testing::JsonText(Testing::ParseJson(R"({"Type": 256, "Renderer": {
        "ClearColor": {"Color": {"R": 0.25, "G": 0.5, "B": 1.0, "A": 1.0}}, "CurrentCamera": 42, "Type": 256}})")));
}

TEST_F(RendererTest, ARendererOutlivingTheWindowLeavesOpenGLAlone)
{
    // A second State holds a renderer that Scene does not own, so deleting Scene's level
    // components leaves it alive. Being declared first, the State also outlasts its renderer.
    Testing::EmptyState editorScene;
    auto renderer = std::make_unique<Renderer>(editorScene);
    renderer->ResizeFramebuffers();
    // The fixture's own renderer goes while its context is still there. Draw points at nothing
    // usable from here on.
    Scene.DeleteAllLevelComponents();
    GameWindow.reset();
    // Engine holds a plain pointer to the window just destroyed, so it has to be cleared by hand.
    Engine->Window = nullptr;
    ASSERT_EQ(SDL_GL_GetCurrentContext(), nullptr);

    // A new window's context gives out the same names again: the old
    // renderer's are not its to delete.
    GameWindow = VantorEngine::Window::CreateGameWindow(WindowedProperties());
    Engine->Window = GameWindow.get();
    constexpr int Count = 8;
    GLuint framebuffers[Count];
    GLuint textures[Count];
    glGenFramebuffers(Count, framebuffers);
    glGenTextures(Count, textures);
    for (int i = 0; i < Count; ++i)
    {
        // Generating only reserves names. OpenGL creates the object at the first bind, and until
        // then glIsFramebuffer and glIsTexture would answer false for an untouched name too.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[i]);
        glBindTexture(GL_TEXTURE_2D, textures[i]);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Destroyed with the new context current. If it deleted its old names now, objects made above
    // under the same numbers would vanish, and the checks below would find them gone.
    renderer.reset();
    for (int i = 0; i < Count; ++i)
    {
        EXPECT_TRUE(glIsFramebuffer(framebuffers[i])) << framebuffers[i];
        EXPECT_TRUE(glIsTexture(textures[i])) << textures[i];
    }
    glDeleteFramebuffers(Count, framebuffers);
    glDeleteTextures(Count, textures);
}

TEST_F(RendererTest, DebugLinesAfterAnArrowStillReachTheWindow)
{
    AddCamera(0.0f, 0.0f, 10.0f);
    // Update without Present, so the arrow and the line are drawn into the same frame, on top of
    // what the renderer has just put there.
    Scene.GetLevelComponent(VantorEngine::ComponentTypes::Renderer)->Update(Scene.GetEntities());
    Draw->SetDrawingColor(White);
    Draw->SetLineWidth(3.0f);
    // The arrow lies at world y 2, 144 pixels above the line, so it cannot colour the pixel
    // checked. That pixel is white only if the line, drawn after the arrow, arrives as well.
    Draw->DrawArrow(Point(-4, 2), Point(4, 2));
    Draw->DrawLine(Point(-4, 0), Point(4, 0));
    Present();
    EXPECT_TRUE(IsColour(PixelAt(640, 360), Rgb(255, 255, 255), 1));
}
