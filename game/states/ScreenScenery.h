#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Point.h"

namespace VantorEngine
{
class Entity;
class State;
namespace Components
{
class Model;
}
}

// The scene pieces that the screens outside the levels build alike: the
// camera, the light, the night background and its mask, the seated fox
// and the wisp. Each call appends its entities (or level component) to the
// screen, so the order of the calls is the order in which they are drawn.
class ScreenScenery
{
public:
    explicit ScreenScenery(VantorEngine::State& screen);

    // The renderer, then the "Camera" entity it looks through (a view 50
    // units high); the renderer becomes the screen's first level component.
    void Camera();
    // The screen's light level component with its ambient colour.
    void Light(const VantorEngine::Color& ambient);
    // "Background": the night moor filling the view, at zOrder.
    void Background(int zOrder = 0);
    // "BackgroundMask": a grey square that darkens what is drawn before it.
    void BackgroundMask(int zOrder = 0);
    // "Player": the fox sitting and breathing, facing left.
    void SeatedFox();
    // "MenuFollow": the wisp from its blueprint at position, with the menus'
    // follow offset and speed and a light of radius 5. What the blueprint
    // lacks is left out.
    VantorEngine::Entity& Wisp(const VantorEngine::Point& position);

    // An entity with a Transform at position and a Model of a named mesh.
    VantorEngine::Components::Model& AddModel(const std::string& name, const VantorEngine::Point& position,
                                              float scaleX, float scaleY, const std::string& mesh,
                                              const VantorEngine::Color& color, int blendingMode, int zOrder = 0);
    // An entity with a Transform at position and a Sprite showing picture.
    VantorEngine::Entity* AddPicture(const std::string& name, const VantorEngine::Point& position, float scale,
                                     const std::string& picture, bool visible = true, int zOrder = 0);

private:
    VantorEngine::State& Screen;
};
