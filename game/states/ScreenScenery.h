#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/components/Menu.h"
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
    // Where the title and pause screens stand their main and options menus,
    // and their confirmations and pictures' menus below them.
    static const VantorEngine::Point MenuPosition;
    static const VantorEngine::Point SubMenuPosition;

    // A screen's first menu opens as soon as it is built; the others wait
    // for an item to open them.
    enum class MenuStart
    {
        Open,
        Closed,
    };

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
    // Camera, a grey Light, Background and BackgroundMask, in that order: the
    // night moor most screens start from.
    void NightBackdrop();
    // "Player": the fox sitting and breathing, facing left.
    void SeatedFox();
    // "Player": the fox running in place, facing left when asked.
    VantorEngine::Components::Model& RunningFox(const VantorEngine::Point& position, float scale, bool facingLeft);
    // "MenuFollow": the wisp from its blueprint at position, with the menus'
    // follow offset and a light of radius 5, and unless keepBlueprintSpeed
    // the menus' follow speed. What the blueprint lacks is left out.
    VantorEngine::Entity& Wisp(const VantorEngine::Point& position, bool keepBlueprintSpeed = false);

    // "BackgroundMusic": plays the music or ambience event from its first
    // frame and stops it when the scene goes.
    void Music(const std::string& event);

    // A screen menu: the entity name at position with a Menu holding items in
    // the order given. Its texts stand 2 high and 2.5 apart downward, white,
    // the focused one yellow and a greyed Accept grey, and it steers
    // "MenuFollow". An open menu is activated at once, so its item entities
    // follow it directly in the entity list.
    template <class... Items>
    VantorEngine::Components::Menu& Menu(const std::string& name, const VantorEngine::Point& position,
                                         MenuStart start, std::unique_ptr<Items>... items)
    {
        VantorEngine::Components::Menu& menu = AddMenu(name, position, start == MenuStart::Open);
        (menu.AddItem(std::move(items)), ...);
        if (start == MenuStart::Open)
            menu.Activate();
        return menu;
    }
    // "OptionsMenu", closed, at MenuPosition: resolution, fullscreen and
    // muting, then "Accept" and "Back" to "Menu".
    void OptionsMenu();

    // An entity with a Transform at position and a Model of a named mesh.
    VantorEngine::Components::Model& AddModel(const std::string& name, const VantorEngine::Point& position,
                                              float scaleX, float scaleY, const std::string& mesh,
                                              const VantorEngine::Color& color, int blendingMode, int zOrder = 0);
    // An entity with a Transform at position and a Sprite showing picture.
    VantorEngine::Entity* AddPicture(const std::string& name, const VantorEngine::Point& position, float scale,
                                     const std::string& picture, bool visible = true, int zOrder = 0);

private:
    VantorEngine::Components::Menu& AddMenu(const std::string& name, const VantorEngine::Point& position, bool active);

    VantorEngine::State& Screen;
};
