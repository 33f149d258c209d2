#pragma once

#include <string>

namespace VantorEngine
{
class Entity;
class State;

namespace Components
{
class Light;
}

namespace LevelComponents
{
class Light;
class Renderer;
}
}

namespace Bench
{
// A camera entity at the origin showing 50 units high, and a renderer
// looking through it, added last to the scene's level components.
VantorEngine::LevelComponents::Renderer& AddCameraAndRenderer(VantorEngine::State& scene);

// A white point light, added over what lies below it. By default it takes
// shadows from 100 units round and lights all it sees; a texture fades it out
// over its reach.
VantorEngine::Components::Light& AddPointLight(VantorEngine::State& scene, float x, float y, float reach = 100.0f,
                                               const std::string& texture = "");

// Gives the entity a square box of that side that shadows lights.
void MakeOccluder(VantorEngine::Entity& entity, float side);

// The drawn-frame scenes: sprites and lights through a camera over a dim
// ambient light. The drawing benchmarks measure them at full size, and a test
// compares small ones with reference pictures, so both see the same scenes.
struct DrawnScene
{
    VantorEngine::LevelComponents::Renderer* Draw;
    VantorEngine::LevelComponents::Light* Lighting;

    // Rebuilds every light's polygon, then draws the frame (not presented).
    void DrawFrame(VantorEngine::State& scene) const;
};

// Sprites over the view in mixed layers and blend modes, a fifth of them in
// the interface layer, so nearly every sprite changes some drawing state: the
// worst case. Every twentieth is a box that shadows the lights, which stand in
// a row across the middle. Writes its tile image into the working folder.
DrawnScene BuildMixedScene(VantorEngine::State& scene, int sprites, int lights);

// Shaped like a level: sprites listed layer by layer in five depth layers with
// one blend mode each, four tile images placed in runs as rows of tiles are,
// a tenth of the sprites in the interface layer, every twentieth world sprite
// shadowing the row of lights, which are lamps that fade out over their reach
// as the levels' do. Writes its tile and lamp images into the working folder.
DrawnScene BuildLevelScene(VantorEngine::State& scene, int sprites, int lights);
}
