/*
 * Plays levels with a lamp in front of a white wall and checks both the polygon the light builds
 * and the pixels it leaves in the window. LitLevel writes the level as JSON text with boxes and
 * further components spliced in, RunFrames plays it and copies the lamp's mesh through Record, and
 * the tests then read pixels of the last frame. Full light on the wall reads 255, and the ambient
 * light of 0.2 alone reads 0.2 * 255 = 51. The last two tests use the lighting level component
 * directly, without a level.
 */
#include "engine/levelcomponents/Light.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include <SDL_image.h>

#include "engine/components/Light.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "tests/graphics/WindowTesting.h"
#include "tests/support/EmptyState.h"
#include "tests/support/JsonText.h"
#include "tests/support/LevelFixture.h"
#include "tests/support/NotFinite.h"
#include "tests/support/WindowFixture.h"

using VantorEngine::Point;

namespace
{
using Pixel = std::array<std::uint8_t, 4>;

// Where the lamp stands and what kind of light it is.
struct Lamp
{
    // The defaults give an untextured point light at the origin. Tests fill the arguments from the
    // left in braces, so {"", false} is a cone and {"", true, "", 0.0f, 20.0f} a point light with
    // an offset; changing the parameter order would change their meaning.
    Lamp(std::string extras = "", bool pointLight = true, std::string texture = "", float x = 0.0f,
         float offsetX = 0.0f)
        : Extras(std::move(extras)), PointLight(pointLight), Texture(std::move(texture)), X(x), OffsetX(offsetX)
    {
    }

    // JSON text pasted right after the Light component in the lamp's component list, so it is
    // either empty or starts with a comma.
    std::string Extras;
    bool PointLight;
    std::string Texture;
    float X;
    float OffsetX;
};

// Camera 1 at the origin showing 50 units high, a white sprite over the whole
// view, and a white light 2 reaching 100 units: a point light, or a
// quarter-turn cone facing down.
std::string LitLevel(const Lamp& lamp, const std::string& entities)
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
        {"Type": 1, "Transform": {"Position": {"X": )" +
           std::to_string(lamp.X) + R"(, "Y": 0}, "ScaleX": 1, "ScaleY": 1, "ZOrder": 1}},
        {"Type": 512, "Light": {"Active": true, "Offset": {"X": )" +
           std::to_string(lamp.OffsetX) + R"(, "Y": 0}, "Direction": {"X": 0, "Y": -1}, "Angle": 1.5707964,
            "LightColor": {"Color": {"R": 1, "G": 1, "B": 1, "A": 1}}, "LightMode": 2, "Radius": 100,
            "LightTexture": ")" +
           lamp.Texture + R"(", "PointLight": )" + (lamp.PointLight ? "true" : "false") + "}}" + lamp.Extras +
           R"(]}})" + entities + R"(],
    "LevelComponents": [
        {"Type": 256, "Renderer": {"CurrentCamera": 1, "ClearColor": {"Color": {"R": 0, "G": 0, "B": 0, "A": 1}}}},
        {"Type": 512, "Light": {"AmbientLight": {"Color": {"R": 0.2, "G": 0.2, "B": 0.2, "A": 1}}}}]}})";
}

// Gives one more entry for the entity list, with its leading comma, so results can be joined with
// +. IDs 1 to 3 are taken by LitLevel, and boxes in the same level need different ids.
// BlocksVision stays true whatever blocksLight says, so a box that lets light through differs in
// that one flag.
std::string Box(float x, bool blocksLight, int id = 5)
{
    return R"(, {"Entity": {"ID": )" + std::to_string(id) + R"(, "Name": "Box", "Components": [
        {"Type": 1, "Transform": {"Position": {"X": )" +
           std::to_string(x) + R"(, "Y": 0}, "ScaleX": 1, "ScaleY": 1}},
        {"Type": 8, "Collision": {"Width": 2, "Height": 2, "ResolveCollisions": true}},
        {"Type": 67108864, "Occluder": {"BlocksVision": true, "BlocksLight": )" +
           (blocksLight ? "true" : "false") + "}}]}}";
}

// Passed as Lamp::Extras, this puts the box and the occluder on the lamp's own entity instead of
// on a neighbour.
const char* const OwnBox = R"(,
        {"Type": 8, "Collision": {"Width": 2, "Height": 2, "ResolveCollisions": true}},
        {"Type": 67108864, "Occluder": {"BlocksVision": true, "BlocksLight": true}})";

// The view's half extents: 50 units high on a 1280 by 720 window.
constexpr float HalfWidth = 25.0f * 1280.0f / 720.0f;
constexpr float HalfHeight = 25.0f;

// The point has to lie inside the view rectangle on both axes before its distance to a side
// counts. Without that, (60, 25) would pass for its y alone, though it is far outside. The view is
// centred on the world origin, so vertices relative to a lamp standing elsewhere must be shifted
// first.
bool OnTheViewsEdge(const Point& p)
{
    const bool acrossX = std::abs(p.x) <= HalfWidth + 0.01f && std::abs(p.y) <= HalfHeight + 0.01f;
    return acrossX && (std::abs(std::abs(p.x) - HalfWidth) <= 0.01f || std::abs(std::abs(p.y) - HalfHeight) <= 0.01f);
}

// What the lamp's polygon held in the frame just drawn.
struct Polygon
{
    int Vertices = 0;
    int Faces = 0;
    // Rim vertices short of the view's edge: something shadows the light.
    int Shadowed = 0;
    // Relative to the lamp's position, with the fan's centre at index 0 and the rim after it. UVs
    // runs parallel to it.
    std::vector<Point> Points;
    std::vector<Point> UVs;
};

// What the light's polygon holds.
Polygon Record(const VantorEngine::Mesh& mesh)
{
    Polygon seen;
    seen.Vertices = mesh.GetVertexCount();
    seen.Faces = mesh.GetFaceCount();
    for (int i = 0; i < mesh.GetVertexCount(); ++i)
    {
        seen.Points.push_back(mesh.GetVertex(i));
        seen.UVs.push_back(mesh.GetUV(i));
        // Vertex 0 is the fan's centre, which lies inside the view and would otherwise count as
        // shadowed.
        if (i > 0 && !OnTheViewsEdge(mesh.GetVertex(i)))
            ++seen.Shadowed;
    }
    return seen;
}

class LightTest : public Testing::LevelFixture<Testing::WindowFixture>
{
protected:
    LightTest()
    {
        // The wall's sprite in LitLevel names this image, so it has to be on disk before a level
        // is played.
        SDL_Surface* surface = Testing::MakeSurface(SDL_PIXELFORMAT_RGBA32, 4, 4,
                                                    std::vector<SDL_Color>(16, SDL_Color{255, 255, 255, 255}));
        IMG_SavePNG(surface, "white.png");
        SDL_FreeSurface(surface);
    }

    // Looks the entity up by its ID in LitLevel, so it works only while such a level is current.
    // Inside the fixture this name hides the struct Lamp, which is why tests pass the struct's
    // values in braces.
    static VantorEngine::Components::Light& Lamp()
    {
        return *Current().GetEntityByID(2, true)->GetComponent<VantorEngine::Components::Light>();
    }

    // Runs frames frames and gives the lamp's polygon after the last;
    // betweenFrames, when given, sees the one before each frame but the first.
    Polygon RunFrames(const std::string& level, int frames = 1,
                      const std::function<void(const Polygon& seen)>& betweenFrames = nullptr)
    {
        Polygon seen;
        std::vector<Testing::SteppedLevel::Step> steps(static_cast<std::size_t>(frames));
        // Step 0 stays empty because no polygon exists before the first frame. With two frames,
        // the first is drawn and recorded in seen, step 1 hands that polygon to betweenFrames, and
        // the second frame then overwrites seen.
        for (std::size_t frame = 1; betweenFrames && frame < steps.size(); ++frame)
            steps[frame] = [&](Testing::SteppedLevel&) { betweenFrames(seen); };
        Play(level, std::move(steps), [&seen](Testing::SteppedLevel&) { seen = Record(Lamp().GetMesh()); });
        return seen;
    }

    // Black on the left half, white on the right.
    static void SaveHalves(const std::string& name)
    {
        constexpr int Side = 64;
        std::vector<SDL_Color> halves;
        // Pixels go row by row, so i % 64 is the column: 0 to 31 come out black, 32 to 63 white.
        for (int i = 0; i < Side * Side; ++i)
            halves.push_back(i % Side < Side / 2 ? SDL_Color{0, 0, 0, 255} : SDL_Color{255, 255, 255, 255});
        SDL_Surface* surface = Testing::MakeSurface(SDL_PIXELFORMAT_RGBA32, Side, Side, halves);
        IMG_SavePNG(surface, name.c_str());
        SDL_FreeSurface(surface);
    }
};

// Allows 2 either way for rounding, so 51 accepts 49 to 53. Alpha is not compared.
testing::AssertionResult IsGrey(const Pixel& actual, int level)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(static_cast<int>(actual[i]) - level) > 2)
            return testing::AssertionFailure() << "channel " << i << " is " << int(actual[i]) << ", not " << level;
    return testing::AssertionSuccess();
}

// Compares exactly, so it suits values that are set or come out without rounding; computed ones go
// through EXPECT_NEAR.
testing::AssertionResult IsAt(const Point& actual, float x, float y)
{
    if (actual.x == x && actual.y == y)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not at (" << x << ", " << y << ")";
}

// Lists of different lengths are unequal, but two empty ones are equal. Callers therefore first
// assert that the polygon they compare with holds something.
bool SamePoints(const std::vector<Point>& a, const std::vector<Point>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Point& p, const Point& q) { return p.x == q.x && p.y == q.y; });
}

// The window pixel showing world point (x, y): 14.4 pixels per world unit
// from the centre.
int PixelX(float x)
{
    // For example, PixelX(10) is 640 + 144 = 784, and PixelX(11) rounds 158.4 down to give 798.
    return 640 + static_cast<int>(std::lround(x * 14.4f));
}
}

TEST_F(LightTest, OnlyLightBlockingOccludersOfOtherEntitiesShadowALight)
{
    struct Case
    {
        const char* Name;
        std::string LightExtras;
        std::string Entities;
        // -1 leaves the counts unchecked, for cases where a box adds rays of its own.
        int Vertices;
        bool Shadowed;
    };
    const Case cases[] = {
        {"no occluders", "", "", 13, false},
        {"the light's own box", OwnBox, "", 13, false},
        {"a box holding the light", "", Box(0.0f, true), -1, false},
        {"a box that lets light through", "", Box(10.0f, false), 13, false},
        {"a box in the way", "", Box(10.0f, true), -1, true},
        {"a box beyond a box holding the light", "", Box(0.0f, true) + Box(10.0f, true, 6), -1, true},
    };
    for (const Case& c : cases)
    {
        const Polygon seen = RunFrames(LitLevel({c.LightExtras}, c.Entities));
        if (c.Vertices > 0)
        {
            EXPECT_EQ(seen.Vertices, c.Vertices) << c.Name;
            // A point light's fan has one triangle per rim vertex, the last joining the final
            // vertex to the first: 13 vertices are a centre and 12 on the rim, hence 12 faces.
            EXPECT_EQ(seen.Faces, c.Vertices - 1) << c.Name << ": the fan closes behind the light";
        }
        EXPECT_EQ(seen.Shadowed > 0, c.Shadowed) << c.Name;
        EXPECT_TRUE(Output.Contains("Light Update")) << c.Name;
    }
}

// Boxes heaped at one spot cast the shadow one box casts there, beside boxes
// as near on the other side, a few or a heap of them.
TEST_F(LightTest, BoxesHeapedAtOneSpotCastTheFanOneBoxCasts)
{
    const std::string besideOne = Box(10.0f, true) + Box(-10.0f, true, 6);
    const Polygon one = RunFrames(LitLevel({}, besideOne));
    // Without a shadow in the reference polygon, matching it would say nothing about the boxes.
    ASSERT_GT(one.Shadowed, 0);
    for (int heap : {2, 9, 40})
    {
        std::string boxes = besideOne;
        // The ids start at 7 because besideOne uses 5 and 6. It already has a box at x = 10, so a
        // heap of 2 puts three boxes there.
        for (int id = 7; id < 7 + heap; ++id)
            boxes += Box(10.0f, true, id);
        const Polygon seen = RunFrames(LitLevel({}, boxes));
        EXPECT_TRUE(SamePoints(seen.Points, one.Points)) << heap << " boxes heaped";
    }
}

// A lamp flung out of all measure, or pointing nowhere, lights nothing, with
// a box in view that it would otherwise cast rays at; the frame runs on.
TEST_F(LightTest, ALightThatIsNotFiniteLightsNothing)
{
    using Testing::Infinity;
    using Testing::NaN;
    struct Case
    {
        const char* Name;
        bool PointLight;
        Point Position;
        VantorEngine::Vector Direction;
    };
    const Case cases[] = {
        {"a point light at NaN", true, Point(NaN, 0.0f), VantorEngine::Vector(0.0f, -1.0f)},
        {"a point light at infinity", true, Point(Infinity, -Infinity), VantorEngine::Vector(0.0f, -1.0f)},
        {"a cone at NaN", false, Point(0.0f, NaN), VantorEngine::Vector(0.0f, -1.0f)},
        {"a cone pointing at NaN", false, Point(0.0f, 0.0f), VantorEngine::Vector(NaN, -1.0f)},
        {"a cone pointing at infinity", false, Point(0.0f, 0.0f), VantorEngine::Vector(Infinity, 0.0f)},
    };
    for (const Case& c : cases)
    {
        Polygon seen;
        // JSON has no number for NaN or infinity, so the values are set on the live components
        // once the level is loaded and before its frame is drawn.
        const Step fling = [&c](Testing::SteppedLevel&) {
            Named("Lamp").GetComponent<VantorEngine::Components::Transform>()->Position = c.Position;
            Lamp().Direction = c.Direction;
        };
        Play(LitLevel({"", c.PointLight}, Box(10.0f, true)), {fling},
             [&seen](Testing::SteppedLevel&) { seen = Record(Lamp().GetMesh()); });
        EXPECT_EQ(seen.Vertices, 0) << c.Name;
        EXPECT_EQ(seen.Faces, 0) << c.Name;
    }
}

TEST_F(LightTest, AnOccluderCastsAmbientShadowInTheLight)
{
    // The box stands at x = 10. The pixels checked lie 72 / 14.4 = 5 units right of the lamp,
    // before the box, and 288 / 14.4 = 20 units to either side, one of them behind it.
    RunFrames(LitLevel({}, Box(10.0f, true)));
    // 14.4 pixels per world unit from the centre of the window.
    EXPECT_TRUE(IsGrey(PixelAt(640 + 72, 360), 255)) << "between the light and the box";
    EXPECT_TRUE(IsGrey(PixelAt(640 + 288, 360), 51)) << "behind the box";
    EXPECT_TRUE(IsGrey(PixelAt(640 - 288, 360), 255)) << "the other side";
}

TEST_F(LightTest, AConeLightsOnlyAheadOfIt)
{
    // The six rim vertices make five triangles, since no face joins the last to the first.
    const Polygon seen = RunFrames(LitLevel({"", false}, ""));
    EXPECT_EQ(seen.Vertices, 7) << "the origin and three rays along each edge of the cone";
    EXPECT_EQ(seen.Faces, 5) << "a cone's fan stays open behind the light";
    EXPECT_TRUE(IsGrey(PixelAt(640, 360 - 144), 255)) << "ahead";
    // This is the world point (-20, -5), about 76 degrees off straight down, while a quarter-turn
    // cone reaches 45 degrees to each side. Smaller y arguments to PixelAt lie lower in the world.
    EXPECT_TRUE(IsGrey(PixelAt(640 - 288, 360 - 72), 51)) << "beside the cone";
    EXPECT_TRUE(IsGrey(PixelAt(640, 360 + 144), 51)) << "behind the light";
}

TEST_F(LightTest, ALightThatReplacesShowsOverTheWhiteOfALightDrawnBeforeIt)
{
    // A grey cone facing down, drawn after the white light, replaces what
    // that light left in the lighting layer.
    const std::string greyCone = R"(, {"Entity": {"ID": 7, "Name": "Grey", "Components": [
        {"Type": 1, "Transform": {"ScaleX": 1, "ScaleY": 1, "ZOrder": 2}},
        {"Type": 512, "Light": {"Active": true, "Direction": {"X": 0, "Y": -1}, "Angle": 1.5707964,
            "LightColor": {"Color": {"R": 0.5, "G": 0.5, "B": 0.5, "A": 1}}, "LightMode": 0, "Radius": 100,
            "LightTexture": "", "PointLight": false}}]}})";
    // Grey replacing white reads 0.5 * 255 = 127.5, within the tolerance around 128. Grey added to
    // white would have stayed at 255, so the value tells the two apart.
    RunFrames(LitLevel({}, greyCone));
    EXPECT_TRUE(IsGrey(PixelAt(640, 360 - 144), 128)) << "ahead of the grey cone";
    EXPECT_TRUE(IsGrey(PixelAt(640, 360 + 144), 255)) << "behind it";
}

TEST_F(LightTest, ALightTextureIsLaidOverTheReachAroundTheLight)
{
    // The texture spans the light's reach, 100 units either way, so its
    // seam lies on the light.
    SaveHalves("halves.png");
    // The pixels lie 10 units either side of the lamp. On the right the texture is read at 0.5 +
    // 10 / 200 = 0.55, in the white half; on the left at 0.45, where black adds nothing and the
    // ambient light remains.
    RunFrames(LitLevel({"", true, "halves.png"}, ""));
    EXPECT_TRUE(IsGrey(PixelAt(640 + 144, 360), 255)) << "right of the light";
    EXPECT_TRUE(IsGrey(PixelAt(640 - 144, 360), 51)) << "left of the light";
}

TEST_F(LightTest, ALightBesideTheViewLightsAllOfItUpToItsEdges)
{
    // The view's left edge is at about x = -44.4, so the lamp stands some 15 units outside it.
    const Polygon seen = RunFrames(LitLevel({"", true, "", -60.0f}, ""));
    ASSERT_EQ(seen.Vertices, 13);
    EXPECT_EQ(seen.Faces, 12);
    int onTheEdge = 0;
    for (int i = 1; i < seen.Vertices; ++i)
    {
        // Vertices are kept relative to the lamp at (-60, 0).
        const Point rim(seen.Points[i].x - 60.0f, seen.Points[i].y);
        // Adding 60 undoes the shift above, giving the ray's length from the lamp.
        const float reach = std::hypot(rim.x + 60.0f, rim.y);
        if (OnTheViewsEdge(rim))
            ++onTheEdge;
        else
            EXPECT_NEAR(reach, 9999.0f, 1.0f) << "a ray missing the view runs its whole length: " << rim;
    }
    EXPECT_GE(onTheEdge, 6) << "rays across the view end where they leave it";
    // The far corners lie about 107 units from the lamp, beyond its Radius of 100, and are still
    // expected at full light: without a texture, Radius does not cut the light off.
    for (const auto& [x, y] : {std::pair{2, 2}, {1277, 2}, {2, 717}, {1277, 717}, {640, 360}})
        EXPECT_TRUE(IsGrey(PixelAt(x, y), 255)) << x << ", " << y;
}

TEST_F(LightTest, AnOffsetMovesTheFansCentreAndItsRays)
{
    // The origin at (20, 0) lies beyond the box at (10, 0), so the shadow
    // falls to the left of the box.
    const Polygon seen = RunFrames(LitLevel({"", true, "", 0.0f, 20.0f}, Box(10.0f, true)));
    ASSERT_GT(seen.Vertices, 1);
    // Vertices are relative to the lamp's position and not to the light's origin, so the centre
    // shows the offset instead of (0, 0).
    EXPECT_TRUE(IsAt(seen.Points[0], 20.0f, 0.0f));
    EXPECT_TRUE(IsAt(seen.UVs[0], 0.5f, 0.5f));
    for (int i = 1; i < seen.Vertices; ++i)
        EXPECT_TRUE(IsAt(seen.UVs[i], 0.0f, 0.0f)) << "untextured, vertex " << i;
    // This is the lamp's own position, dark because the rays start at the offset origin on the far
    // side of the box.
    EXPECT_TRUE(IsGrey(PixelAt(PixelX(0.0f), 360), 51)) << "behind the box";
    EXPECT_TRUE(IsGrey(PixelAt(PixelX(-30.0f), 360), 51)) << "far behind the box";
    EXPECT_TRUE(IsGrey(PixelAt(PixelX(15.0f), 360), 255)) << "between the box and the origin";
    EXPECT_TRUE(IsGrey(PixelAt(PixelX(30.0f), 360), 255)) << "beyond the origin";
}

TEST_F(LightTest, ALightTextureIsCentredOnTheOriginAndReachesRadiusEachWay)
{
    SaveHalves("halves.png");
    const Polygon seen = RunFrames(LitLevel({"", true, "halves.png", 0.0f, 20.0f}, ""));
    ASSERT_EQ(seen.Vertices, 13);
    EXPECT_TRUE(IsAt(seen.UVs[0], 0.5f, 0.5f));
    for (int i = 1; i < seen.Vertices; ++i)
    {
        // The texture is 200 units across, twice the Radius, and centred on the origin at x = 20.
        // A rim vertex on the view's right edge, x = 44.4, gets 0.5 + 24.4 / 200 = 0.622.
        EXPECT_NEAR(seen.UVs[i].x, 0.5f + (seen.Points[i].x - 20.0f) / 200.0f, 1e-5f) << "vertex " << i;
        EXPECT_NEAR(seen.UVs[i].y, 0.5f + seen.Points[i].y / 200.0f, 1e-5f) << "vertex " << i;
    }
    // This point is left of the origin but right of the lamp, so a texture centred on the lamp
    // would show white here.
    EXPECT_TRUE(IsGrey(PixelAt(PixelX(10.0f), 360), 51)) << "left of the origin";
    EXPECT_TRUE(IsGrey(PixelAt(PixelX(30.0f), 360), 255)) << "right of the origin";
}

TEST_F(LightTest, PastItsTexturesReachALightLeavesTheLayerButAReplacingOneClearsIt)
{
    // White, fine enough that sampling it smoothly blurs no more than a
    // third of a unit at the rim.
    SDL_Surface* surface = Testing::MakeSurface(SDL_PIXELFORMAT_RGBA32, 64, 64,
                                                std::vector<SDL_Color>(64 * 64, SDL_Color{255, 255, 255, 255}));
    IMG_SavePNG(surface, "lamp.png");
    SDL_FreeSurface(surface);
    // Reaching 10 units each way from the lamp at the origin. Past its
    // reach a light that adds or blends leaves the ambient light; one that
    // replaces leaves clear black, which the composite lets the wall through.
    const struct Case
    {
        int Mode;
        int Past;
    } cases[] = {{2, 51}, {1, 51}, {0, 255}};
    for (const Case& c : cases)
    {
        // LitLevel fixes Radius and LightMode, so they are swapped in its text. The search strings
        // must match that text to the space: if one is not found, replace throws
        // std::out_of_range.
        std::string level = LitLevel({"", true, "lamp.png"}, "");
        for (const auto& [from, to] : {std::pair<std::string, std::string>{R"("Radius": 100)", R"("Radius": 10)"},
                                       {R"("LightMode": 2)", R"("LightMode": )" + std::to_string(c.Mode)}})
            level.replace(level.find(from), from.size(), to);
        RunFrames(level);
        // The point is (9, -9), about 12.7 units from the lamp yet lit, because the texture's
        // reach is a square of 10 units each way and not a circle.
        EXPECT_TRUE(IsGrey(PixelAt(PixelX(9.0f), 360 - 130), 255)) << "mode " << c.Mode << " within the reach";
        // All three points leave the square through x, at 11, -20 and 20.
        for (const auto& [x, y] : {std::pair{PixelX(11.0f), 360}, {PixelX(-20.0f), 504}, {PixelX(20.0f), 250}})
            EXPECT_TRUE(IsGrey(PixelAt(x, y), c.Past)) << "mode " << c.Mode << " past the reach at " << x << ", " << y;
    }
}

TEST_F(LightTest, ALightTextureWithoutARadiusShowsItsCentreEverywhere)
{
    SaveHalves("halves.png");
    std::string level = LitLevel({"", true, "halves.png"}, "");
    const std::string radius = R"("Radius": 100)";
    level.replace(level.find(radius), radius.size(), R"("Radius": 0)");
    // With a Radius of 0 there is no span to divide by, so every vertex, rim included, is expected
    // to take the middle of the texture.
    const Polygon seen = RunFrames(level);
    ASSERT_GT(seen.Vertices, 1);
    for (int i = 0; i < seen.Vertices; ++i)
        EXPECT_TRUE(IsAt(seen.UVs[i], 0.5f, 0.5f)) << "vertex " << i;
}

TEST_F(LightTest, AnInactiveLightKeepsItsPolygonAndIsNotDrawn)
{
    Polygon whileActive;
    // The callback runs once, between the two frames. A rebuilt polygon would show the move:
    // vertices are relative to the lamp, so one on the right edge would go from x = 44.4 to 39.4.
    const Polygon seen = RunFrames(LitLevel({}, ""), 2, [&whileActive](const Polygon& before) {
        whileActive = before;
        Lamp().Active = false;
        // A polygon built anew would follow the lamp.
        Current().GetEntityByID(2, true)->GetComponent<VantorEngine::Components::Transform>()->Position = Point(5, 0);
    });
    // Makes sure the first frame built a full polygon, since comparing two empty ones would also
    // succeed.
    ASSERT_EQ(whileActive.Vertices, 13);
    EXPECT_TRUE(SamePoints(seen.Points, whileActive.Points));
    EXPECT_TRUE(IsGrey(PixelAt(640, 360), 51));
    EXPECT_TRUE(IsGrey(PixelAt(2, 2), 51));
}

TEST_F(LightTest, AmbientLightIsSavedAsAColourAndMissingReadsAsTransparentBlack)
{
    Testing::EmptyState scene;
    VantorEngine::LevelComponents::Light original(scene, VantorEngine::Color(0.5f, 0.25f, 1.0f, 0.75f));
    VantorEngine::Serializer saved;
    original.Serialize(saved);
    // Both sides go through JsonText, so they are compared in the same form. The colour's parts
    // are exact in binary, which also lets the values read back below be compared without a
    // tolerance.
    EXPECT_EQ(Testing::JsonText(saved), Testing::JsonText(Testing::ParseJson(R"({"Type": 512, "Light": {"Type": 512,
        "AmbientLight": {"Color": {"R": 0.5, "G": 0.25, "B": 1.0, "A": 0.75}}}})")));

    struct Case
    {
        const char* Name;
        VantorEngine::Serializer Document;
        std::array<float, 4> Ambient;
    };
    const Case cases[] = {
        {"saved", saved, {0.5f, 0.25f, 1.0f, 0.75f}},
        {"no AmbientLight", Testing::ParseJson(R"({"Type": 512, "Light": {"Type": 512}})"), {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        VantorEngine::LevelComponents::Light read(scene, VantorEngine::Color());
        // The case is const, so Deserialize gets a copy of its own to work on.
        VantorEngine::Serializer document = c.Document;
        read.Deserialize(document);
        const VantorEngine::Color& a = read.AmbientLight;
        EXPECT_EQ((std::array<float, 4>{a.GetR(), a.GetG(), a.GetB(), a.GetA()}), c.Ambient) << c.Name;
    }
}

TEST_F(LightTest, EachUpdateSaysSoOnceEvenWithoutLights)
{
    Testing::EmptyState scene;
    VantorEngine::Entity& plain = *scene.AddEntity("Plain");
    plain.AddComponent(std::make_unique<VantorEngine::Components::Transform>(plain));
    VantorEngine::LevelComponents::Light lighting(scene, VantorEngine::Color());
    // Counts whole lines equal to the message. The test uses the difference between two counts, so
    // lines written earlier do not matter.
    const auto said = [this] {
        const std::vector<std::string> lines = Output.Lines();
        return std::count(lines.begin(), lines.end(), "Light Update");
    };
    const auto before = said();
    lighting.Update(scene.GetEntities());
    lighting.Update(scene.GetEntities());
    EXPECT_EQ(said() - before, 2);
}
