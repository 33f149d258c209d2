#include "bench/DrawingScenes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/components/Camera.h"
#include "engine/components/Collision.h"
#include "engine/components/Light.h"
#include "engine/components/Occluder.h"
#include "engine/components/Sprite.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/State.h"
#include "engine/levelcomponents/Light.h"
#include "engine/levelcomponents/Renderer.h"

namespace Bench
{
namespace
{
using namespace VantorEngine;

constexpr int TileSide = 32;
constexpr int LevelLayers = 5;
// How many sprites of one image follow each other in the level scene's list.
constexpr int TileRun = 25;
const char* const LevelTiles[] = {"moss.png", "stone.png", "bark.png", "lamp.png"};
constexpr int LevelTileCount = sizeof(LevelTiles) / sizeof(LevelTiles[0]);
const char* const LampLight = "falloff.png";
// Three tenths of the 50 units the camera shows, as a level's lamp of 6
// units is of the 20 its camera shows.
constexpr float LampReach = 15.0f;

// A 32x32 tile of one hue: 8-pixel checks in two shades inside a
// half-transparent rim, so blend modes and sampling show in the picture.
void SaveTile(const std::string& name, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, TileSide, TileSide, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < TileSide; ++y)
    {
        auto* row = static_cast<std::uint8_t*>(image->pixels) + y * image->pitch;
        for (int x = 0; x < TileSide; ++x)
        {
            const bool rim = x < 3 || y < 3 || x >= TileSide - 3 || y >= TileSide - 3;
            const int shade = (x / 8 + y / 8) % 2 == 0 ? 255 : 160;
            std::uint8_t* pixel = row + x * 4;
            pixel[0] = static_cast<std::uint8_t>(r * shade / 255);
            pixel[1] = static_cast<std::uint8_t>(g * shade / 255);
            pixel[2] = static_cast<std::uint8_t>(b * shade / 255);
            pixel[3] = rim ? 128 : 255;
        }
    }
    IMG_SavePNG(image, name.c_str());
    SDL_FreeSurface(image);
}

// A lamp's light: white at the centre of a square picture, fading evenly to
// clear at the rim of the circle inside it, as the levels' lamps fade.
void SaveFalloff(const std::string& name)
{
    constexpr int side = 128;
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < side; ++y)
    {
        auto* row = static_cast<std::uint8_t*>(image->pixels) + y * image->pitch;
        for (int x = 0; x < side; ++x)
        {
            const float fromCentre = std::hypot(x + 0.5f - side / 2.0f, y + 0.5f - side / 2.0f) / (side / 2.0f);
            const auto level = static_cast<std::uint8_t>(255.0f * std::max(0.0f, 1.0f - fromCentre));
            std::uint8_t* pixel = row + x * 4;
            pixel[0] = pixel[1] = pixel[2] = pixel[3] = level;
        }
    }
    IMG_SavePNG(image, name.c_str());
    SDL_FreeSurface(image);
}

// A tint of its own for each of a few neighbouring sprites.
Color Tint(int index)
{
    return Color(0.55f + 0.15f * static_cast<float>(index % 4), 0.55f + 0.15f * static_cast<float>(index / 4 % 4),
                 0.55f + 0.15f * static_cast<float>(index / 16 % 4), 1.0f);
}

// Where sprite index of a grid of 3-unit steps stands: 30 columns across and
// 17 rows up the 89 by 50 view.
Point GridPlace(int index)
{
    return Point(static_cast<float>(index % 30) * 3.0f - 44.0f, static_cast<float>(index / 30 % 17) * 3.0f - 24.0f);
}

Entity& AddSprite(State& scene, const Point& place, int zOrder, bool uiLayer, const std::string& image,
                  int blendingMode, const Color& tint)
{
    Entity& sprite = *scene.AddEntity("");
    sprite.AddComponent(
        std::make_unique<Components::Transform>(sprite, place.x, place.y, 1.0f, 1.0f, 0.0f, zOrder, uiLayer));
    sprite.AddComponent(std::make_unique<Components::Sprite>(sprite, image, true, tint, blendingMode, false, false,
                                                             false, 24.0f, 1.0f, 0));
    return sprite;
}

// How far across the view light i of a row of lights stands.
float RowPlace(int i, int lights)
{
    return static_cast<float>(i) * 80.0f / static_cast<float>(lights) - 40.0f;
}

// The camera and the renderer, and a dim ambient light.
DrawnScene AddRendererAndAmbient(State& scene)
{
    LevelComponents::Renderer& draw = AddCameraAndRenderer(scene);
    auto lighting = std::make_unique<LevelComponents::Light>(scene, Color(0.2f, 0.2f, 0.3f, 1.0f));
    LevelComponents::Light& light = *lighting;
    scene.AddLevelComponent(std::move(lighting));
    return {&draw, &light};
}
}

LevelComponents::Renderer& AddCameraAndRenderer(State& scene)
{
    Entity& camera = *scene.AddEntity("Camera");
    camera.AddComponent(std::make_unique<Components::Transform>(camera, 0.0f, 0.0f));
    camera.AddComponent(std::make_unique<Components::Camera>(camera, 0.0f, 1.0f, 50.0f, 1.0f));
    auto renderer = std::make_unique<LevelComponents::Renderer>(scene);
    renderer->SetCamera(&camera);
    LevelComponents::Renderer& added = *renderer;
    scene.AddLevelComponent(std::move(renderer));
    return added;
}

Components::Light& AddPointLight(State& scene, float x, float y, float reach, const std::string& texture)
{
    Entity& lamp = *scene.AddEntity("");
    lamp.AddComponent(std::make_unique<Components::Transform>(lamp, x, y));
    auto light = std::make_unique<Components::Light>(lamp, true, true, false, Vector(), Vector(0.0f, -1.0f), 1.57f,
                                                     Color(), 2, reach, texture, true);
    Components::Light& added = *light;
    lamp.AddComponent(std::move(light));
    return added;
}

void MakeOccluder(Entity& entity, float side)
{
    entity.AddComponent(std::make_unique<Components::Collision>(entity, side, side, true, 0.0f, 0.0f));
    entity.AddComponent(std::make_unique<Components::Occluder>(entity, true, true));
}

void DrawnScene::DrawFrame(State& scene) const
{
    Lighting->Update(scene.GetEntities());
    Draw->Update(scene.GetEntities());
}

DrawnScene BuildMixedScene(State& scene, int sprites, int lights)
{
    SaveTile("tile.png", 255, 255, 255);
    for (int i = 0; i < sprites; ++i)
    {
        Entity& sprite = AddSprite(scene, GridPlace(i), i % 7, i % 5 == 0, "tile.png", i % 3, Tint(i));
        if (i % 20 == 0)
            MakeOccluder(sprite, 1.0f);
    }
    for (int i = 0; i < lights; ++i)
        AddPointLight(scene, RowPlace(i, lights), 1.5f);
    return AddRendererAndAmbient(scene);
}

DrawnScene BuildLevelScene(State& scene, int sprites, int lights)
{
    SaveTile(LevelTiles[0], 120, 200, 90);
    SaveTile(LevelTiles[1], 170, 170, 190);
    SaveTile(LevelTiles[2], 200, 140, 90);
    SaveTile(LevelTiles[3], 255, 230, 140);
    // From the sky at the back to the foreground: replace, then alpha, with
    // one additive layer of glows.
    const int layerBlendModes[LevelLayers] = {0, 1, 1, 2, 1};
    const int interface = sprites / 10;
    const int world = sprites - interface;
    int listed = 0;
    for (int layer = 0; layer < LevelLayers; ++layer)
    {
        // Every other grid cell, a cell further on for each layer up.
        const int count = (layer + 1) * world / LevelLayers - layer * world / LevelLayers;
        for (int k = 0; k < count; ++k, ++listed)
        {
            Entity& sprite = AddSprite(scene, GridPlace(k * 2 + layer), layer, false,
                                       LevelTiles[listed / TileRun % LevelTileCount], layerBlendModes[layer],
                                       Tint(listed));
            if (listed % 20 == 0)
                MakeOccluder(sprite, 1.0f);
        }
    }
    // The interface along the top of the view, over everything.
    for (int i = 0; i < interface; ++i)
        AddSprite(scene, Point(static_cast<float>(i % 30) * 3.0f - 44.0f, 22.0f - static_cast<float>(i / 30) * 3.0f),
                  LevelLayers, true, LevelTiles[i / TileRun % LevelTileCount], 1, Tint(i));
    // Lamps reaching as far, for the height of the view, as the levels' do.
    SaveFalloff(LampLight);
    for (int i = 0; i < lights; ++i)
        AddPointLight(scene, RowPlace(i, lights), 1.5f, LampReach, LampLight);
    return AddRendererAndAmbient(scene);
}
}
