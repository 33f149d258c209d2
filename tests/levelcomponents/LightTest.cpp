#include "engine/levelcomponents/Light.h"

#include <cmath>
#include <string>

#include <SDL_image.h>

#include "engine/components/Light.h"
#include "engine/core/Entity.h"
#include "engine/core/Level.h"
#include "tests/graphics/WindowTesting.h"
#include "tests/support/WindowFixture.h"

namespace
{
using Pixel = std::array<std::uint8_t, 4>;

// Camera 1 at the origin showing 50 units high, a white sprite over the whole
// view, and a white light 2 at the origin reaching 100 units: a point light,
// or a quarter-turn cone facing down.
std::string LitLevel(const std::string& lightExtras, const std::string& entities, bool pointLight = true,
                     const std::string& texture = "")
{
    return R"({"State": {"Name": "Lit", "Entities": [
    {"Entity": {"ID": 1, "Name": "Camera", "Components": [
        {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1}},
        {"Type": 16, "Camera": {"Size": 50}}]}},
    {"Entity": {"ID": 3, "Name": "Wall", "Components": [
        {"Type": 1, "Transform": {"ScaleX": 50, "ScaleY": 30}},
        {"Type": 32, "Sprite": {"Visible": true, "BlendingMode": 1, "Color": {"R": 1, "G": 1, "B": 1, "A": 1},
            "TextureRegion": {"TextureRegion": {"Source": "white.png", "Width": 4, "Height": 4}}}}]}},
    {"Entity": {"ID": 2, "Name": "Lamp", "Components": [
        {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1, "ZOrder": 1}},
        {"Type": 512, "Light": {"Active": true, "Direction": {"X": 0, "Y": -1}, "Angle": 1.5707964,
            "LightColor": {"Color": {"R": 1, "G": 1, "B": 1, "A": 1}}, "LightMode": 2, "Radius": 100,
            "LightTexture": ")" +
           texture + R"(", "PointLight": )" + (pointLight ? "true" : "false") + "}}" + lightExtras + R"(]}})" + entities + R"(],
    "LevelComponents": [
        {"Type": 256, "Renderer": {"CurrentCamera": 1, "ClearColor": {"Color": {"R": 0, "G": 0, "B": 0, "A": 1}}}},
        {"Type": 512, "Light": {"AmbientLight": {"Color": {"R": 0.2, "G": 0.2, "B": 0.2, "A": 1}}}}]}})";
}

std::string Box(float x, bool blocksLight)
{
    return R"(, {"Entity": {"ID": 5, "Name": "Box", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": )" +
           std::to_string(x) + R"(, "Y": 0}, "ScaleX": 1, "ScaleY": 1}},
        {"Type": 8, "Collision": {"Width": 2, "Height": 2, "ResolveCollisions": true}},
        {"Type": 67108864, "Occluder": {"BlocksVision": true, "BlocksLight": )" +
           (blocksLight ? "true" : "false") + "}}]}}";
}

const char* const OwnBox = R"(,
        {"Type": 8, "Collision": {"Width": 2, "Height": 2, "ResolveCollisions": true}},
        {"Type": 67108864, "Occluder": {"BlocksVision": true, "BlocksLight": true}})";

// What the lamp's polygon held in the frame just drawn.
struct Polygon
{
    int Vertices = 0;
    int Faces = 0;
    // Rim vertices short of the view's edge: something shadows the light.
    int Shadowed = 0;
};

class RecordingLevel : public VantorEngine::Level
{
public:
    using Level::Level;

    void Update() override
    {
        Level::Update();
        VantorEngine::Mesh& mesh = GetEntityByID(2, true)->GetComponent<VantorEngine::Components::Light>()->GetMesh();
        Seen.Vertices = mesh.GetVertexCount();
        Seen.Faces = mesh.GetFaceCount();
        Seen.Shadowed = 0;
        constexpr float HalfWidth = 25.0f * 1280.0f / 720.0f;
        for (int i = 1; i < mesh.GetVertexCount(); ++i)
        {
            const VantorEngine::Point& p = mesh.GetVertex(i);
            if (std::abs(std::abs(p.x) - HalfWidth) > 0.01f && std::abs(std::abs(p.y) - 25.0f) > 0.01f)
                ++Seen.Shadowed;
        }
    }

    Polygon Seen;
};

class LightTest : public Testing::WindowFixture
{
protected:
    LightTest()
    {
        SDL_Surface* surface = Testing::MakeSurface(SDL_PIXELFORMAT_RGBA32, 4, 4,
                                                    std::vector<SDL_Color>(16, SDL_Color{255, 255, 255, 255}));
        IMG_SavePNG(surface, "white.png");
        SDL_FreeSurface(surface);
    }

    Polygon RunOneFrame(const std::string& level)
    {
        Folder.WriteFile("lit.json", level);
        RecordingLevel lit("lit.json");
        MakeEngine({&lit});
        Engine->Window = GameWindow.get();
        PushQuit();
        RunMainLoop();
        return lit.Seen;
    }
};

testing::AssertionResult IsGrey(const Pixel& actual, int level)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(static_cast<int>(actual[i]) - level) > 2)
            return testing::AssertionFailure() << "channel " << i << " is " << int(actual[i]) << ", not " << level;
    return testing::AssertionSuccess();
}
}

TEST_F(LightTest, OnlyLightBlockingOccludersOfOtherEntitiesShadowALight)
{
    struct Case
    {
        const char* Name;
        std::string LightExtras;
        std::string Entities;
        int Vertices;
        bool Shadowed;
    };
    const Case cases[] = {
        {"no occluders", "", "", 13, false},
        {"the light's own box", OwnBox, "", 13, false},
        {"a box holding the light", "", Box(0.0f, true), -1, false},
        {"a box that lets light through", "", Box(10.0f, false), 13, false},
        {"a box in the way", "", Box(10.0f, true), -1, true},
    };
    for (const Case& c : cases)
    {
        const Polygon seen = RunOneFrame(LitLevel(c.LightExtras, c.Entities));
        if (c.Vertices > 0)
        {
            EXPECT_EQ(seen.Vertices, c.Vertices) << c.Name;
            EXPECT_EQ(seen.Faces, c.Vertices - 1) << c.Name << ": the fan closes behind the light";
        }
        EXPECT_EQ(seen.Shadowed > 0, c.Shadowed) << c.Name;
        EXPECT_TRUE(Output.Contains("Light Update")) << c.Name;
    }
}

TEST_F(LightTest, AnOccluderCastsAmbientShadowInTheLight)
{
    RunOneFrame(LitLevel("", Box(10.0f, true)));
    // 14.4 pixels per world unit from the centre of the window.
    EXPECT_TRUE(IsGrey(PixelAt(640 + 72, 360), 255)) << "between the light and the box";
    EXPECT_TRUE(IsGrey(PixelAt(640 + 288, 360), 51)) << "behind the box";
    EXPECT_TRUE(IsGrey(PixelAt(640 - 288, 360), 255)) << "the other side";
}

TEST_F(LightTest, AConeLightsOnlyAheadOfIt)
{
    const Polygon seen = RunOneFrame(LitLevel("", "", false));
    EXPECT_EQ(seen.Vertices, 7) << "the origin and three rays along each edge of the cone";
    EXPECT_EQ(seen.Faces, 5) << "a cone's fan stays open behind the light";
    EXPECT_TRUE(IsGrey(PixelAt(640, 360 - 144), 255)) << "ahead";
    EXPECT_TRUE(IsGrey(PixelAt(640 - 288, 360 - 72), 51)) << "beside the cone";
    EXPECT_TRUE(IsGrey(PixelAt(640, 360 + 144), 51)) << "behind the light";
}

TEST_F(LightTest, ALightTextureIsLaidOverTheReachAroundTheLight)
{
    // Black on the left half, white on the right: the texture spans the
    // light's reach, 100 units either way, so its seam lies on the light.
    constexpr int Side = 64;
    std::vector<SDL_Color> halves;
    for (int i = 0; i < Side * Side; ++i)
        halves.push_back(i % Side < Side / 2 ? SDL_Color{0, 0, 0, 255} : SDL_Color{255, 255, 255, 255});
    SDL_Surface* surface = Testing::MakeSurface(SDL_PIXELFORMAT_RGBA32, Side, Side, halves);
    IMG_SavePNG(surface, "halves.png");
    SDL_FreeSurface(surface);
    RunOneFrame(LitLevel("", "", true, "halves.png"));
    EXPECT_TRUE(IsGrey(PixelAt(640 + 144, 360), 255)) << "right of the light";
    EXPECT_TRUE(IsGrey(PixelAt(640 - 144, 360), 51)) << "left of the light";
}
