/*
 * Assembles the shared scene pieces by adding entities and level components to the screen it was
 * given, keeping only a reference to that screen. The public calls rest on a few helpers:
 * AddTransform places an entity, AddModel and AddPicture give it something to show, and AddMenu
 * gives it a menu that the Menu template then fills. Later code reaches the pieces through fixed
 * entity names such as "Player", "MenuFollow" and "OptionsMenu". Calls take effect in the order
 * made, so a backdrop has to come before whatever should stand in front of it.
 */
#include "game/states/ScreenScenery.h"

#include <memory>

#include "engine/components/BackgroundMusic.h"
#include "engine/components/Camera.h"
#include "engine/components/Follow.h"
#include "engine/components/Light.h"
#include "engine/components/Model.h"
#include "engine/components/Sprite.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/State.h"
#include "engine/levelcomponents/Light.h"
#include "engine/levelcomponents/Renderer.h"
#include "engine/modules/AssetType.h"
#include "engine/modules/Engine.h"
#include "engine/modules/FileSystem.h"
#include "game/menus/ActivateAndDeactivate.h"
#include "game/menus/FinalAccept.h"
#include "game/menus/Fullscreen.h"
#include "game/menus/Resolution.h"
#include "game/menus/ToggleAudio.h"

using namespace VantorEngine;

namespace
{
const Color White(1.0f, 1.0f, 1.0f, 1.0f);
const Color FocusYellow(1.0f, 1.0f, 0.0f, 1.0f);
const Color DisabledGrey(0.5f, 0.5f, 0.5f, 1.0f);

// The rotation is fixed at 0, so callers choose only position, scale and drawing order. The
// returned pointer is the component just handed to the entity.
Components::Transform* AddTransform(Entity& entity, const Point& position, float scaleX, float scaleY, int zOrder)
{
    auto* transform = new Components::Transform(entity, position, scaleX, scaleY, 0.0f, zOrder, false);
    entity.AddComponent(transform);
    return transform;
}
}

const Point ScreenScenery::MenuPosition(-35.0f, -6.0f);
// Lies 7 units below MenuPosition and shares its x, so the sub-menus line up with the main menu.
const Point ScreenScenery::SubMenuPosition(-35.0f, -13.0f);

// The screen is held by reference, so it must outlive this object; the screens create theirs as a
// local in Initialize, where that holds.
ScreenScenery::ScreenScenery(State& screen)
    : Screen(screen)
{
}

void ScreenScenery::Camera()
{
    auto renderer = std::make_unique<LevelComponents::Renderer>(Screen);
    Entity* camera = Screen.AddEntity("Camera");
    AddTransform(*camera, Point(0.0f, 0.0f), 1.0f, 1.0f, 0);
    camera->AddComponent(new Components::Camera(*camera, 0.0f, 1.0f, 50.0f, 1.0f));
    // The renderer is made first but added last, when it already has its camera.
    renderer->SetCamera(camera);
    Screen.AddLevelComponent(std::move(renderer));
}

void ScreenScenery::Light(const Color& ambient)
{
    Screen.AddLevelComponent(std::make_unique<LevelComponents::Light>(Screen, ambient));
}

void ScreenScenery::Background(int zOrder)
{
    Entity* background = Screen.AddEntity("Background");
    AddTransform(*background, Point(0.0f, 0.0f), 45.0f, 25.0f, zOrder);
    background->AddComponent(new Components::Sprite(*background, "", true, White, 1, false, false, false, 24.0f, 1.0f, 0));
    background->GetComponent<Components::Sprite>(true)->SetSpriteSource("bg7_test2.png");
    background->GetComponent<Components::Sprite>(true)->AnimationActive = false;
}

void ScreenScenery::BackgroundMask(int zOrder)
{
    AddModel("BackgroundMask", Point(0.0f, 0.0f), 50.0f, 50.0f, "1-1Block.json", Color(0.75f, 0.75f, 0.75f, 1.0f), 3,
             zOrder);
}

void ScreenScenery::NightBackdrop()
{
    // The mask darkens what was added before it, so it must follow Background; whatever a screen
    // adds after this call keeps its own brightness.
    Camera();
    Light(Color(0.5f, 0.5f, 0.5f, 1.0f));
    Background();
    BackgroundMask();
}

void ScreenScenery::SeatedFox()
{
    Entity* fox = Screen.AddEntity("Player");
    AddTransform(*fox, Point(25.0f, -11.0f), 15.0f, 15.0f, 0);
    // Built directly instead of through AddModel, because one of the flags differs from the values
    // AddModel passes.
    auto* model = new Components::Model(*fox, true, false, true, "foxSit.json", "", White, 0, false, false, false,
                                        false, 24.0f, 0u, "");
    model->SetAnimation("foxSitAni.json");
    model->AnimationActive = true;
    model->Looping = true;
    model->FrameRate = 3.0f;
    fox->AddComponent(model);
}

Components::Model& ScreenScenery::RunningFox(const Point& position, float scale, bool facingLeft)
{
    // AddModel has already added the model to its entity; the settings below reach it through the
    // returned reference.
    Components::Model& fox = AddModel("Player", position, scale, scale, "fox.json", White, 0);
    fox.FlipY = facingLeft;
    fox.SetAnimation("a");
    fox.AnimationActive = true;
    fox.Looping = true;
    fox.FrameRate = 4.0f;
    return fox;
}

Entity& ScreenScenery::Wisp(const Point& position, bool keepBlueprintSpeed)
{
    // The folder and "Wisp" are joined without a separator, so the path from the file system has
    // to end in one.
    const std::string folder = GlobalEngine->GetFileSystem().GetPath(Modules::AssetType::Blueprints);
    // The name "MenuFollow" is the one AddMenu passes to its menus, which is how they find the
    // wisp to steer.
    Entity* wisp = Screen.SpawnEntity(folder + "Wisp", position, "MenuFollow");
    if (auto* follow = wisp->GetComponent<Components::Follow>())
    {
        follow->Offset.x = -1.5f;
        follow->Offset.y = -1.0f;
        // The offset is replaced in either case and only the speed is optional; Loading then sets
        // an offset of its own.
        if (!keepBlueprintSpeed)
            follow->Speed = 4.0f;
    }
    if (auto* light = wisp->GetComponent<Components::Light>())
        light->Radius = 5.0f;
    return *wisp;
}

void ScreenScenery::Music(const std::string& event)
{
    Entity* music = Screen.AddEntity("BackgroundMusic");
    music->AddComponent(std::make_unique<Components::BackgroundMusic>(*music, event));
}

void ScreenScenery::OptionsMenu()
{
    // Back returns to an entity called "Menu", so a screen that uses this must name its main menu
    // so. FinalAccept is given the name of this menu, in which it stands.
    Menu("OptionsMenu", MenuPosition, MenuStart::Closed, std::make_unique<OptionMenuItems::Resolution>("Resolution: "),
         std::make_unique<OptionMenuItems::Fullscreen>("Fullscreen: "),
         std::make_unique<OptionMenuItems::ToggleAudio>("Muted: "),
         std::make_unique<OptionMenuItems::FinalAccept>("OptionsMenu", "Accept"),
         std::make_unique<MenuItems::ActivateAndDeactivate>("Back", "Menu", "OptionsMenu"));
}

Components::Menu& ScreenScenery::AddMenu(const std::string& name, const Point& position, bool active)
{
    Entity* entity = Screen.AddEntity(name);
    AddTransform(*entity, position, 1.0f, 1.0f, 0);
    // The vector (0, -1) makes the items run downward; with texts 2 high and 2.5 apart, a gap of
    // 0.5 is left between them.
    auto menu = std::make_unique<Components::Menu>(*entity, Vector(0.0f, -1.0f), active, 2.0f, 2.5f,
                                                   "Liberation_Serif.fnt", "MenuFollow", White, FocusYellow,
                                                   DisabledGrey);
    // Taken before the move, since the unique_ptr is empty afterwards; the component itself stays
    // where it is, so the reference remains good while the entity keeps it.
    Components::Menu& added = *menu;
    entity->AddComponent(std::move(menu));
    return added;
}

Components::Model& ScreenScenery::AddModel(const std::string& name, const Point& position, float scaleX, float scaleY,
                                           const std::string& mesh, const Color& color, int blendingMode, int zOrder)
{
    Entity* entity = Screen.AddEntity(name);
    AddTransform(*entity, position, scaleX, scaleY, zOrder);
    auto* model = new Components::Model(*entity, true, false, false, mesh, "", color, blendingMode, false, false,
                                        false, false, 24.0f, 0u, "");
    entity->AddComponent(model);
    // Returned so that callers can go on setting it up, as RunningFox does with its animation.
    return *model;
}

Entity* ScreenScenery::AddPicture(const std::string& name, const Point& position, float scale,
                                  const std::string& picture, bool visible, int zOrder)
{
    Entity* entity = Screen.AddEntity(name);
    AddTransform(*entity, position, scale, scale, zOrder);
    entity->AddComponent(
        new Components::Sprite(*entity, picture, visible, White, 1, false, false, false, 24.0f, 1.0f, 0));
    // A picture is a still image, so its animation is switched off.
    entity->GetComponent<Components::Sprite>(true)->AnimationActive = false;
    // The entity is returned for callers that change the sprite later, as OrlmarkLogo does to set
    // its first logo.
    return entity;
}
