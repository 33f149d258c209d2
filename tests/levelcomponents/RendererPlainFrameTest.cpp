#include "engine/levelcomponents/Renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/components/Camera.h"
#include "engine/components/Light.h"
#include "engine/components/Model.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/Sprite.h"
#include "engine/components/SpriteText.h"
#include "engine/components/Transform.h"
#include "engine/components/VisionCone.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "engine/graphics/BitmapFontWriter.h"
#include "engine/graphics/FontFile.h"
#include "engine/levelcomponents/Light.h"
#include "engine/math/Random.h"
#include "engine/rendering/Mesh.h"
#include "tests/graphics/WindowTesting.h"
#include "tests/support/FrameCapture.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/Stage.h"
#include "tests/support/WindowFixture.h"

// The renderer's speed-ups leave out, cut and reorder what it draws; with
// QUIETMOOR_PLAIN_FRAME=1 it draws every frame the plain way instead. Both
// must put the same picture on the screen, read resolved from the
// multisampled window, frame after frame.

using VantorEngine::Color;
using VantorEngine::Entity;
using VantorEngine::Point;
using VantorEngine::RandomFloat;
using VantorEngine::RandomInt;
using VantorEngine::State;
using VantorEngine::Vector;
using VantorEngine::Components::Transform;

namespace
{
const char* const Pictures[] = {"soft.png", "solid.png", "lamp.png"};

// A 16x16 picture: clear at its border, soft towards an opaque middle.
void SaveSoftPicture()
{
    std::vector<SDL_Color> texels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const int edge = std::min({x, y, 15 - x, 15 - y});
            const auto alpha = static_cast<Uint8>(edge == 0 ? 0 : std::min(255, edge * 70));
            texels.push_back({static_cast<Uint8>(40 + x * 13), static_cast<Uint8>(200 - y * 9), 120, alpha});
        }
    SDL_Surface* surface = Testing::MakeSurface(SDL_PIXELFORMAT_RGBA32, 16, 16, texels);
    IMG_SavePNG(surface, "soft.png");
    SDL_FreeSurface(surface);
}

// An opaque 8x8 checker of two colours.
void SaveSolidPicture()
{
    std::vector<SDL_Color> texels;
    for (int i = 0; i < 64; ++i)
        texels.push_back((i / 8 + i) % 2 ? SDL_Color{230, 90, 30, 255} : SDL_Color{30, 60, 200, 255});
    SDL_Surface* surface = Testing::MakeSurface(SDL_PIXELFORMAT_RGBA32, 8, 8, texels);
    IMG_SavePNG(surface, "solid.png");
    SDL_FreeSurface(surface);
}

// A 32x32 falloff that fades out before its edge, as the levels' lamps do.
void SaveLampPicture()
{
    std::vector<SDL_Color> texels;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const float distance = std::hypot(static_cast<float>(x) - 15.5f, static_cast<float>(y) - 15.5f) / 15.5f;
            const auto level = static_cast<Uint8>(255.0f * std::max(0.0f, 1.0f - distance));
            texels.push_back({level, level, level, level});
        }
    SDL_Surface* surface = Testing::MakeSurface(SDL_PIXELFORMAT_RGBA32, 32, 32, texels);
    IMG_SavePNG(surface, "lamp.png");
    SDL_FreeSurface(surface);
}

// A font whose glyphs 'a' to 'z' are 8x16 cells of the soft picture.
void SaveFont()
{
    VantorEngine::FontFile file;
    file.FontCommon.LineHeight = 16;
    file.FontCommon.ScaleW = 16;
    file.FontCommon.ScaleH = 16;
    file.FontCommon.Pages = 1;
    file.PageNames = {"soft.png"};
    for (char c = 'a'; c <= 'z'; ++c)
    {
        VantorEngine::FontFile::Char glyph;
        glyph.Id = static_cast<std::uint32_t>(c);
        glyph.X = static_cast<std::uint16_t>((c - 'a') % 2 * 8);
        glyph.Width = 8;
        glyph.Height = 16;
        glyph.XAdvance = 9;
        file.Chars.push_back(glyph);
    }
    std::ofstream out("soft.fnt", std::ios::binary);
    VantorEngine::BitmapFontWriter::Write(out, file);
}

void SaveMesh(const std::string& name, VantorEngine::Mesh& mesh)
{
    VantorEngine::Serializer file;
    mesh.Serialize(file);
    file.WriteFile(name);
}

// A quad from (left, bottom) to (right, top) of one colour.
void SaveQuad(const std::string& name, Point lowerLeft, Point upperRight, const Color& color)
{
    VantorEngine::Mesh mesh;
    mesh.AddVertex(lowerLeft.x, lowerLeft.y, 0.0f, 0.0f);
    mesh.AddVertex(upperRight.x, lowerLeft.y, 0.0f, 0.0f);
    mesh.AddVertex(upperRight.x, upperRight.y, 0.0f, 0.0f);
    mesh.AddVertex(lowerLeft.x, upperRight.y, 0.0f, 0.0f);
    mesh.AddFace(0, 1, 2, color.GetR(), color.GetG(), color.GetB(), color.GetA());
    mesh.AddFace(0, 2, 3, color.GetR(), color.GetG(), color.GetB(), color.GetA());
    SaveMesh(name, mesh);
}

Entity& AddEntity(State& scene, Point position, float scaleX, float scaleY, float rotation, int zOrder, bool ui)
{
    Entity& entity = *scene.AddEntity("");
    entity.AddComponent(
        std::make_unique<Transform>(entity, position, scaleX, scaleY, rotation, zOrder, ui));
    return entity;
}

void AddSprite(Entity& entity, const std::string& picture, const Color& color, int blendingMode)
{
    entity.AddComponent(std::make_unique<VantorEngine::Components::Sprite>(entity, picture, true, color, blendingMode,
                                                                          false, false, false, 24.0f, 1.0f, 0));
}

void AddModel(Entity& entity, const std::string& mesh, int blendingMode)
{
    entity.AddComponent(std::make_unique<VantorEngine::Components::Model>(
        entity, true, false, false, mesh, "", Color(1, 1, 1, 1), blendingMode, false, false, false, false, 24.0f, 0u,
        ""));
}

VantorEngine::Components::Light& AddLight(Entity& entity, const Color& color, int mode, float radius,
                                          const std::string& texture, bool pointLight)
{
    entity.AddComponent(std::make_unique<VantorEngine::Components::Light>(
        entity, true, true, false, Vector(), Vector(0.0f, -1.0f), 1.2f, color, mode, radius, texture, pointLight));
    return *entity.GetComponent<VantorEngine::Components::Light>();
}

void AddParticles(Entity& entity, const std::string& picture, int blendingMode, int count)
{
    entity.AddComponent(std::make_unique<VantorEngine::Components::ParticleSystem>(
        entity, true, blendingMode, Color(1, 1, 1, 1), 64u, Vector(), picture));
    auto& system = *entity.GetComponent<VantorEngine::Components::ParticleSystem>();
    const Point& at = entity.GetComponent<Transform>()->Position;
    for (int i = 0; i < count; ++i)
    {
        VantorEngine::Particle particle;
        particle.Life = 100.0f;
        particle.Position = at + Vector(RandomFloat(-3, 3), RandomFloat(-3, 3));
        particle.Size = RandomFloat(0.2f, 4.0f);
        particle.Rotation = RandomFloat(0, 6.3f);
        particle.Color = Color(RandomFloat(0, 1), RandomFloat(0, 1), RandomFloat(0, 1), RandomFloat(0.2f, 1));
        system.SpawnParticle(particle);
    }
}

Color AnyColor()
{
    const float alpha = RandomInt(0, 2) == 0 ? 1.0f : RandomFloat(0.1f, 1.0f);
    return Color(RandomFloat(0, 1), RandomFloat(0, 1), RandomFloat(0, 1), alpha);
}

// How a scene is put together and what happens to it between frames.
struct Scene
{
    // Order of the level components: a screen runs its renderer before the
    // lights, a level last.
    bool RendererFirst = false;
    std::function<void(State&, VantorEngine::LevelComponents::Renderer&)> Build;
    // Called after each frame but the last.
    std::function<void(State&, int frame)> Change;
    int Frames = 3;
};

Entity& AddCamera(State& scene, VantorEngine::LevelComponents::Renderer& renderer, Point at, float size,
                  float rotation)
{
    Entity& camera = AddEntity(scene, at, 1, 1, rotation, 0, false);
    camera.AddComponent(std::make_unique<VantorEngine::Components::Camera>(camera, 0.0f, 1.0f, size, 1.0f));
    renderer.SetCamera(&camera);
    return camera;
}

// Sprites of every blend mode, tint and alpha, mirrored, turned, minified and
// magnified, in both layers, with text, particles sharing their pictures,
// vision cones, opaque models and lights of every mode.
void BuildBusyScene(State& scene, VantorEngine::LevelComponents::Renderer& renderer, float cameraTurn)
{
    const float size = RandomFloat(8.0f, 30.0f);
    const Point centre(RandomFloat(-5, 5), RandomFloat(-5, 5));
    AddCamera(scene, renderer, centre, size, cameraTurn);
    const auto anywhere = [&] { return centre + Vector(RandomFloat(-size, size), RandomFloat(-size, size) * 0.6f); };
    SaveQuad("wall.json", Point(-1, -1), Point(1, 1), Color(0.3f, 0.5f, 0.2f, 1.0f));
    SaveQuad("veil.json", Point(-1, -1), Point(1, 1), Color(0.9f, 0.2f, 0.4f, 0.5f));
    for (int i = 0; i < 70; ++i)
    {
        const bool upright = RandomInt(0, 2) == 0;
        const float scale = RandomInt(0, 3) == 0 ? RandomFloat(0.05f, 0.5f) : RandomFloat(0.5f, size * 0.4f);
        const float mirrorX = RandomInt(0, 4) == 0 ? -1.0f : 1.0f;
        const float mirrorY = RandomInt(0, 6) == 0 ? -1.0f : 1.0f;
        Entity& entity = AddEntity(scene, anywhere(), scale * mirrorX, scale * RandomFloat(0.5f, 2.0f) * mirrorY,
                                   upright ? 0.0f : RandomFloat(0, 6.3f), RandomInt(-3, 4), RandomInt(0, 5) == 0);
        const int kind = RandomInt(0, 10);
        // Now and then a mode that names no blend function, as a sign's
        // may: it keeps whichever the plain order left in force.
        if (kind < 6)
            AddSprite(entity, Pictures[RandomInt(0, 3)], AnyColor(), RandomInt(0, 8) == 0 ? 7 : RandomInt(0, 5));
        else if (kind < 8)
            AddModel(entity, RandomInt(0, 3) == 0 ? "veil.json" : "wall.json", RandomInt(0, 3));
        else if (kind < 9)
            AddParticles(entity, Pictures[RandomInt(0, 3)], RandomInt(1, 3), RandomInt(1, 8));
        else
            entity.AddComponent(std::make_unique<VantorEngine::Components::SpriteText>(entity, "soft.fnt", "moor\nfen",
                                                                                     AnyColor()));
        if (RandomInt(0, 12) == 0)
            entity.AddComponent(std::make_unique<VantorEngine::Components::VisionCone>(
                entity, true, true, RandomInt(0, 2) == 0, Vector(), RandomFloat(1, 6), Vector(1, 0), 1.0f,
                AnyColor()));
    }
    for (int i = 0; i < 6; ++i)
    {
        Entity& lamp = AddEntity(scene, anywhere(), 1, 1, 0, RandomInt(-3, 4), false);
        const bool textured = RandomInt(0, 3) != 0;
        AddLight(lamp, RandomInt(0, 2) ? Color(1, 1, 1, 1) : AnyColor(), RandomInt(0, 5), RandomFloat(0, size * 0.5f),
                 textured ? "lamp.png" : "", RandomInt(0, 3) != 0);
    }
}

// Radii, colours, modes, offsets and pictures of the lights, changed.
void ChangeLights(State& scene, int)
{
    for (Entity* entity : scene.GetEntities())
        if (auto* light = entity->GetComponent<VantorEngine::Components::Light>())
        {
            light->Radius *= RandomFloat(0.3f, 1.5f);
            light->LightColor = RandomInt(0, 2) ? Color(1, 1, 1, 1) : AnyColor();
            light->LightMode = RandomInt(0, 2) ? light->LightMode : RandomInt(0, 5);
            light->Offset = Vector(RandomFloat(-1, 1), RandomFloat(-1, 1));
            if (RandomInt(0, 4) == 0)
                light->LightTexture = light->LightTexture.empty() ? "lamp.png" : "";
        }
}

class RendererPlainFrameTest : public Testing::WindowFixture
{
protected:
    RendererPlainFrameTest()
    {
        GameWindow->SetBeforePresent([this] {
            Resolved.Read(Width, Height);
            Frames.push_back(Resolved.Bytes());
        });
    }

    // Every frame of the scene, drawn fast or plain, from a fresh engine so
    // that textures meet their first frame in both.
    std::vector<std::vector<std::uint8_t>> Play(const Scene& scene, bool plain)
    {
        const Testing::ScopedVariable plainFrame("QUIETMOOR_PLAIN_FRAME",
                                                 plain ? std::optional<std::string>("1") : std::nullopt);
        Testing::Stage stage;
        MakeEngine({&stage});
        Engine->Window = GameWindow.get();
        SaveSoftPicture();
        SaveSolidPicture();
        SaveLampPicture();
        SaveFont();
        VantorEngine::ResetRandom();
        auto renderer = std::make_unique<VantorEngine::LevelComponents::Renderer>(stage);
        auto& draw = *renderer;
        auto lighting = std::make_unique<VantorEngine::LevelComponents::Light>(stage, Color(0.3f, 0.3f, 0.4f, 1.0f));
        if (scene.RendererFirst)
            stage.AddLevelComponent(std::move(renderer));
        stage.AddLevelComponent(std::move(lighting));
        if (!scene.RendererFirst)
            stage.AddLevelComponent(std::move(renderer));
        scene.Build(stage, draw);
        Frames.clear();
        stage.EachFrame = [&](int frame) {
            Present();
            if (scene.Change && frame < scene.Frames)
                scene.Change(stage, frame);
        };
        stage.Run(scene.Frames);
        // OpenGL objects go while the window's context still exists.
        stage.DeleteAllEntities();
        stage.DeleteAllLevelComponents();
        return std::move(Frames);
    }

    // Fast and plain frames of the scene are the same, byte for byte.
    void ExpectSamePictures(const std::string& name, const Scene& scene)
    {
        const auto fast = Play(scene, false);
        const auto plain = Play(scene, true);
        ASSERT_EQ(fast.size(), static_cast<std::size_t>(scene.Frames)) << name;
        ASSERT_EQ(plain.size(), fast.size()) << name;
        for (std::size_t frame = 0; frame < fast.size(); ++frame)
            EXPECT_EQ("", Differences(fast[frame], plain[frame])) << name << ", frame " << frame + 1;
    }

    // How many pixels differ, and the first of them; empty when none does.
    static std::string Differences(const std::vector<std::uint8_t>& fast, const std::vector<std::uint8_t>& plain)
    {
        int count = 0;
        std::ostringstream first;
        for (std::size_t at = 0; at < fast.size(); at += 4)
        {
            if (std::equal(&fast[at], &fast[at] + 3, &plain[at]))
                continue;
            if (count++ == 0)
                first << " first at (" << at / 4 % Width << ", " << at / 4 / Width << "): (" << int(fast[at]) << ", "
                      << int(fast[at + 1]) << ", " << int(fast[at + 2]) << ") for (" << int(plain[at]) << ", "
                      << int(plain[at + 1]) << ", " << int(plain[at + 2]) << ")";
        }
        return count ? std::to_string(count) + " pixels differ," + first.str() : "";
    }

    Testing::FrameCapture Resolved;
    std::vector<std::vector<std::uint8_t>> Frames;
};

// Without a camera world units are device units: a pixel is 2 / 1280 wide
// and 2 / 720 high.
constexpr float PixelX = 2.0f / 1280.0f;
constexpr float PixelY = 2.0f / 720.0f;

TEST_F(RendererPlainFrameTest, EachSpeedUpShowsWhatThePlainFrameShows)
{
    const struct Case
    {
        const char* Name;
        Scene Shape;
    } cases[] = {
        // Opaque steps leave runs of uncovered cells of different widths
        // stacked over each other, each its own scissor.
        {"a soft sprite kept in stacked runs",
         {false,
          [](State& scene, auto&) {
              AddSprite(AddEntity(scene, Point(0, 0), 1, 1, 0, 0, false), "soft.png", Color(1, 0.8f, 0.6f, 0.6f), 2);
              SaveQuad("low.json", Point(-1.5f, -1.5f), Point(0.3f, -0.3f), Color(0.2f, 0.2f, 0.2f, 1));
              SaveQuad("high.json", Point(-1.5f, 0.2f), Point(-0.4f, 1.5f), Color(0.2f, 0.2f, 0.2f, 1));
              AddModel(AddEntity(scene, Point(0, 0), 1, 1, 0, 1, false), "low.json", 0);
              AddModel(AddEntity(scene, Point(0, 0), 1, 1, 0, 1, false), "high.json", 1);
          },
          nullptr, 1}},
        // Parts of one sprite drawn under scissors that meet blend twice
        // where they meet: the opaque middle is drawn apart from the soft
        // rim only where the rim's parts stay apart.
        {"a soft sprite with an opaque middle",
         {false,
          [](State& scene, auto& renderer) {
              AddCamera(scene, renderer, Point(0, 0), 10, 0);
              // Inside the window, wider than it and taller than it.
              AddSprite(AddEntity(scene, Point(0, 0), 30, 30, 0, 0, false), "solid.png", Color(1, 1, 1, 1), 0);
              AddSprite(AddEntity(scene, Point(-3, 1.5f), 3, 2.5f, 0, 0, false), "soft.png", Color(1, 1, 1, 1), 1);
              AddSprite(AddEntity(scene, Point(0, -3), 30, 1.2f, 0, 0, false), "soft.png", Color(1, 1, 1, 1), 1);
              AddSprite(AddEntity(scene, Point(5, 0), 1.2f, 30, 0, 0, false), "soft.png", Color(1, 1, 1, 1), 1);
          },
          nullptr, 1}},
        // A sprite drawn under scissors ends the batch its picture's other
        // sprites would have shared.
        {"sprites of one picture after one kept in some cells",
         {false,
          [](State& scene, auto& renderer) {
              AddCamera(scene, renderer, Point(0, 0), 10, 0);
              SaveQuad("corner.json", Point(-20, -20), Point(0, 0), Color(0.2f, 0.2f, 0.2f, 1));
              AddSprite(AddEntity(scene, Point(-1.3f, -0.7f), 3, 2, 0, 0, false), "soft.png", Color(1, 0.5f, 1, 0.7f),
                        1);
              for (int i = 0; i < 12; ++i)
                  AddSprite(AddEntity(scene, Point(1.0f + 0.37f * i, 0.5f + 0.29f * i), 0.3f + 0.1f * i, 0.4f,
                                      0.1f * i, 0, false),
                            "soft.png", Color(1, 1, 0.5f, 0.8f), 1);
              AddModel(AddEntity(scene, Point(0, 0), 1, 1, 0, 1, false), "corner.json", 0);
          },
          nullptr, 1}},
        // The window's samples lie 1/8 pixel inside its border.
        {"opaque walls a fifth of a pixel inside every border",
         {false,
          [](State& scene, auto&) {
              AddSprite(AddEntity(scene, Point(0, 0), 1, 1, 0, 0, false), "solid.png", Color(1, 1, 1, 1), 1);
              SaveQuad("walls.json", Point(-1 + 0.2f * PixelX, -1 + 0.2f * PixelY),
                       Point(1 - 0.2f * PixelX, 1 - 0.2f * PixelY), Color(0.2f, 0.6f, 0.2f, 1));
              AddModel(AddEntity(scene, Point(0, 0), 1, 1, 0, 1, false), "walls.json", 0);
          },
          nullptr, 1}},
        // On a screen the renderer draws the fans the lights built in the
        // frame before, whatever was changed since.
        {"a lamp shrunk on a screen",
         {true,
          [](State& scene, auto& renderer) {
              AddCamera(scene, renderer, Point(0, 0), 10, 0);
              AddSprite(AddEntity(scene, Point(0, 0), 9, 5, 0, 0, false), "solid.png", Color(1, 1, 1, 1), 0);
              AddLight(AddEntity(scene, Point(0, 0), 1, 1, 0, 1, false), Color(1, 1, 1, 1), 2, 4, "lamp.png", true);
          },
          [](State& scene, int) {
              for (Entity* entity : scene.GetEntities())
                  if (auto* light = entity->GetComponent<VantorEngine::Components::Light>())
                  {
                      light->Radius = 1.0f;
                      light->LightColor = Color(0.5f, 0.2f, 0.2f, 1);
                  }
          },
          3}},
        // Modes that name no blend function keep the one last applied in
        // depth order, whichever layer that was drawn into.
        {"parts in modes naming no blend function after lamps, cones and text",
         {false,
          [](State& scene, auto& renderer) {
              AddCamera(scene, renderer, Point(0, 0), 10, 0);
              SaveQuad("veil.json", Point(-1, -1), Point(1, 1), Color(0.9f, 0.2f, 0.4f, 0.5f));
              AddSprite(AddEntity(scene, Point(0, 0), 9, 5, 0, 0, false), "solid.png", Color(1, 1, 1, 1), 0);
              AddLight(AddEntity(scene, Point(-2, 0), 1, 1, 0, 1, false), Color(1, 1, 1, 1), 2, 4, "lamp.png", true);
              AddSprite(AddEntity(scene, Point(-2, 1), 3, 2, 0, 2, false), "soft.png", Color(1, 0.8f, 0.6f, 0.7f), 7);
              Entity& coned = AddEntity(scene, Point(2, -1), 2, 2, 0, 3, false);
              AddModel(coned, "veil.json", 7);
              coned.AddComponent(std::make_unique<VantorEngine::Components::VisionCone>(
                  coned, true, true, false, Vector(), 3.0f, Vector(1, 0), 1.0f, Color(0.2f, 0.9f, 0.3f, 0.5f)));
              AddLight(AddEntity(scene, Point(2, 2), 1, 1, 0, 4, false), Color(0.8f, 0.6f, 1, 1), 9, 3, "", true);
              Entity& sign = AddEntity(scene, Point(3, 2), 2, 1, 0, 5, true);
              sign.AddComponent(std::make_unique<VantorEngine::Components::SpriteText>(sign, "soft.fnt", "moor",
                                                                                      Color(1, 1, 1, 1)));
              AddParticles(AddEntity(scene, Point(0, -2), 1, 1, 0, 6, false), "soft.png", 7, 8);
              AddSprite(AddEntity(scene, Point(-3, -2), 2, 2, 0, 7, true), "soft.png", Color(0.5f, 1, 1, 0.8f), 3);
              AddSprite(AddEntity(scene, Point(-3, -1), 3, 3, 0, 8, false), "solid.png", Color(1, 1, 1, 0.6f), -1);
          },
          nullptr, 2}},
        // Wrapping is set by a picture's first use: the particles come first
        // in depth order, before the interface sprite.
        {"a window particle and an interface sprite sharing a picture in the first frame",
         {false,
          [](State& scene, auto& renderer) {
              AddCamera(scene, renderer, Point(0, 0), 10, 0);
              AddParticles(AddEntity(scene, Point(0, 0), 1, 1, 0, 0, false), "soft.png", 1, 8);
              AddSprite(AddEntity(scene, Point(3, 3), 1, 1, 0, 1, true), "soft.png", Color(1, 1, 1, 1), 1);
          },
          nullptr, 2}},
    };
    for (const Case& c : cases)
        ExpectSamePictures(c.Name, c.Shape);
}

TEST_F(RendererPlainFrameTest, GeneratedScenesLookTheSameFastAndPlain)
{
    const struct Case
    {
        const char* Name;
        bool RendererFirst;
        float CameraTurn;
    } cases[] = {
        {"a level through an upright camera", false, 0.0f},
        {"a level through a turned camera", false, 0.7f},
        {"a screen through an upright camera", true, 0.0f},
        {"a screen through a turned camera", true, -2.1f},
    };
    for (const Case& c : cases)
    {
        const float turn = c.CameraTurn;
        ExpectSamePictures(c.Name, {c.RendererFirst,
                                    [turn](State& scene, VantorEngine::LevelComponents::Renderer& renderer) {
                                        BuildBusyScene(scene, renderer, turn);
                                    },
                                    ChangeLights, 3});
    }
}

// A driver without sampler objects, as OpenGL 3.0 may be; asked for before
// the window makes its context, in a process that has made none before.
struct WithoutSamplerObjects
{
    Testing::ScopedVariable Version{"MESA_GL_VERSION_OVERRIDE", std::optional<std::string>("3.0")};
    Testing::ScopedVariable Extensions{"MESA_EXTENSION_OVERRIDE",
                                      std::optional<std::string>("-GL_ARB_sampler_objects")};
};

class RendererWithoutSamplerObjectsTest : private WithoutSamplerObjects, public RendererPlainFrameTest
{
};

TEST_F(RendererWithoutSamplerObjectsTest, LitFramesLookTheSameFastAndPlain)
{
    if (!Testing::FreshProcess::IsThisTestsCopy())
        return Testing::FreshProcess::Run();
    ASSERT_FALSE(GLEW_VERSION_3_3 || GLEW_ARB_sampler_objects);
    const auto build = [](State& scene, VantorEngine::LevelComponents::Renderer& renderer) {
        BuildBusyScene(scene, renderer, 0.7f);
    };
    ExpectSamePictures("a level through a turned camera", {false, build, ChangeLights, 2});
}
}
