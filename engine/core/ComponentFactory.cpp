/*
 * Turns a type bit into a live component by searching a constant table that pairs each bit with a
 * function building that class. Most rows go through one template, which constructs the object
 * with fixed starting values and then runs Initialize; a few call the class's own static Create
 * instead. The caller becomes the sole owner of the result, or gets null when no row matches.
 * Entity::CreateComponent reads the stored fields afterwards, so the table's values are what a
 * component holds until then.
 */
#include "engine/core/ComponentFactory.h"

#include "engine/components/Autoplay.h"
#include "engine/components/BackgroundMusic.h"
#include "engine/components/Camera.h"
#include "engine/components/ChangeLevelOnCollide.h"
#include "engine/components/CharacterController.h"
#include "engine/components/Checkpoint.h"
#include "engine/components/Collision.h"
#include "engine/components/DamageOnCollide.h"
#include "engine/components/DragWithMouse.h"
#include "engine/components/EnemyAI.h"
#include "engine/components/EnemyPace.h"
#include "engine/components/FadeWithDistance.h"
#include "engine/components/FinaleOne.h"
#include "engine/components/FinaleTwo.h"
#include "engine/components/Follow.h"
#include "engine/components/Health.h"
#include "engine/components/Light.h"
#include "engine/components/Menu.h"
#include "engine/components/Model.h"
#include "engine/components/MovingPlatform.h"
#include "engine/components/Occluder.h"
#include "engine/components/OwlAI.h"
#include "engine/components/Parallax.h"
#include "engine/components/ParticleColorAnimator.h"
#include "engine/components/ParticleEmitter.h"
#include "engine/components/ParticleSystem.h"
#include "engine/components/Physics.h"
#include "engine/components/ScaleWithKeyboard.h"
#include "engine/components/SimpleParticleDynamics.h"
#include "engine/components/SoundEmitter.h"
#include "engine/components/Sprite.h"
#include "engine/components/SpriteText.h"
#include "engine/components/Transform.h"
#include "engine/components/TransformModeControls.h"
#include "engine/components/UsefulObject.h"
#include "engine/components/UsefulObjectInventory.h"
#include "engine/components/VisionCone.h"

namespace VantorEngine
{
namespace
{
using Creator = std::unique_ptr<Component> (*)(Entity& owner);

// An aggregate, so each row is a brace list in member order: the bit first, then the builder.
struct Row
{
    ComponentType Type;
    // A plain function pointer: a row's lambda can capture nothing and must return exactly
    // std::unique_ptr<Component>, which is why some lambdas spell out that return type.
    Creator Create;
};

// Builds T and lets it subscribe to its events, which most classes do not.
template <typename T, typename... Arguments>
std::unique_ptr<Component> Initialized(Entity& owner, Arguments... arguments)
{
    // Held as the base type so that every T yields the one return type Creator demands. The base
    // constructor keeps the address of owner, so the entity must outlive the component.
    std::unique_ptr<Component> component = std::make_unique<T>(owner, arguments...);
    // Runs after construction because a virtual call made from the base constructor would not
    // reach T's override. If it throws, the unique_ptr frees the component.
    component->Initialize();
    return component;
}

// One row per component class. Values the class's reader overwrites matter
// only for fields it does not read. BackgroundMask is made in code only and
// has no row.
const Row Rows[] = {
    {ComponentTypes::Transform,
     [](Entity& owner) { return Initialized<Components::Transform>(owner, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0, false); }},
    {ComponentTypes::Physics,
     [](Entity& owner) {
         return Initialized<Components::Physics>(owner, 1.0f, Vector(), Vector(), Vector(), false, false);
     }},
    {ComponentTypes::Collision,
     [](Entity& owner) { return Initialized<Components::Collision>(owner, 1.0f, 1.0f, true, 0.0f, 0.0f); }},
    {ComponentTypes::Camera,
     [](Entity& owner) { return Initialized<Components::Camera>(owner, 0.0f, 0.0f, 0.0f, 1.0f); }},
    {ComponentTypes::Sprite,
     [](Entity& owner) {
         // Values are matched to the constructor by position alone, and bool, int and float
         // convert into one another, so a shifted or swapped argument can still compile. Check the
         // constructor when editing a row.
         return Initialized<Components::Sprite>(owner, std::string(), true, Color(1.0f, 1.0f, 1.0f, 1.0f), 1, false,
                                                false, false, 24.0f, 1.0f, 0);
     }},
    {ComponentTypes::Model,
     [](Entity& owner) {
         // The template deduces each type from the literal: 0 travels as int, 0u as unsigned.
         return Initialized<Components::Model>(owner, true, true, true, std::string(), std::string(),
                                               Color(1.0f, 1.0f, 1.0f, 1.0f), 0, false, false, false, false, 24.0f,
                                               0u, std::string());
     }},
    {ComponentTypes::SpriteText, [](Entity& owner) { return Initialized<Components::SpriteText>(owner, std::string()); }},
    {ComponentTypes::SoundEmitter, [](Entity& owner) { return Initialized<Components::SoundEmitter>(owner); }},
    {ComponentTypes::BackgroundMusic,
     [](Entity& owner) { return Initialized<Components::BackgroundMusic>(owner, std::string()); }},
    {ComponentTypes::Light,
     [](Entity& owner) {
         // 1.5707964 is half of pi, the same number the VisionCone row uses for its opening.
         return Initialized<Components::Light>(owner, true, true, false, Vector(), Vector(0.0f, -1.0f), 1.5707964f,
                                               Color(1.0f, 1.0f, 1.0f, 1.0f), 2, 5.0f, std::string(), false);
     }},
    {ComponentTypes::Parallax, [](Entity& owner) { return Initialized<Components::Parallax>(owner, true, false); }},
    {ComponentTypes::Occluder, [](Entity& owner) { return Initialized<Components::Occluder>(owner, true, true); }},
    {ComponentTypes::ParticleSystem,
     [](Entity& owner) {
         return Initialized<Components::ParticleSystem>(owner, true, 1, Color(1.0f, 1.0f, 1.0f, 1.0f), 100u,
                                                        Vector(5.0f, 5.0f), std::string());
     }},
    {ComponentTypes::ParticleEmitter,
     [](Entity& owner) {
         // Eight floats in a row stand between 1u and the next Vector; the compiler can check
         // their number but not their order.
         return Initialized<Components::ParticleEmitter>(owner, true, Vector(5.0f, 5.0f), Vector(), 1u, 0.25f, 0.0f,
                                                         1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, Vector(), Vector(),
                                                         0.0f, 0.0f);
     }},
    {ComponentTypes::SimpleParticleDynamics,
     [](Entity& owner) {
         return Initialized<Components::SimpleParticleDynamics>(owner, true, Vector(), Vector(), 0.0f, 0.0f, 0.0f,
                                                                0.0f, 0.0f, 0.0f);
     }},
    {ComponentTypes::ParticleColorAnimator,
     [](Entity& owner) { return Initialized<Components::ParticleColorAnimator>(owner, true); }},
    {ComponentTypes::TransformModeControls, // 0x400000E2: the left Alt key
     [](Entity& owner) {
         return Initialized<Components::TransformModeControls>(owner, 0.0f, 1.0f, 5.0f, 0x400000E2, std::string());
     }},
    {ComponentTypes::DragWithMouse, &Components::DragWithMouse::Create},
    {ComponentTypes::ScaleWithKeyboard, &Components::ScaleWithKeyboard::Create},
    {ComponentTypes::FinaleTwo, [](Entity& owner) { return Initialized<Components::FinaleTwo>(owner); }},
    {ComponentTypes::FinaleOne, &Components::FinaleOne::Create},
    {ComponentTypes::MovingPlatform,
     [](Entity& owner) {
         // Written as std::uint8_t because a bare 0 would be deduced as int.
         return Initialized<Components::MovingPlatform>(owner, 3.0f, 3.0f, 0.25f, 5.0f, 2.0f, std::uint8_t{0});
     }},
    {ComponentTypes::CharacterController,
     [](Entity& owner) -> std::unique_ptr<Component> { return Components::CharacterController::Create(owner); }},
    {ComponentTypes::Autoplay,
     [](Entity& owner) { return Initialized<Components::Autoplay>(owner, false, 2.0f, 2.0f, 2.0f, 1.0f); }},
    {ComponentTypes::Follow,
     [](Entity& owner) { return Initialized<Components::Follow>(owner, true, 0.0f, 1.0f, 0u, Vector(), 10.0f); }},
    {ComponentTypes::FadeWithDistance,
     [](Entity& owner) { return Initialized<Components::FadeWithDistance>(owner, true, true, true, 0.0f, 0.0f, 0u); }},
    {ComponentTypes::ChangeLevelOnCollide,
     [](Entity& owner) {
         return Initialized<Components::ChangeLevelOnCollide>(owner, true, "", "", "", 0.0f, 3.0f);
     }},
    {ComponentTypes::Menu,
     [](Entity& owner) {
         return Initialized<Components::Menu>(owner, Vector(0.0f, -3.0f), false, 1.0f, 1.3f, "Liberation_Serif.fnt", "",
                                              Color(1.0f, 1.0f, 1.0f, 1.0f), Color(1.0f, 1.0f, 1.0f, 1.0f),
                                              Color(0.5f, 0.5f, 0.5f, 1.0f));
     }},
    {ComponentTypes::UsefulObject,
     [](Entity& owner) { return Initialized<Components::UsefulObject>(owner, UsefulObjectCategories::Nothing); }},
    {ComponentTypes::UsefulObjectInventory,
     [](Entity& owner) { return Initialized<Components::UsefulObjectInventory>(owner); }},
    {ComponentTypes::VisionCone,
     [](Entity& owner) {
         // Active and visible without an outline, with a reach of 4 along positive x. The angle is
         // the full opening in radians: 1.5707964 is 90 degrees, so 45 to either side of the axis.
         return Initialized<Components::VisionCone>(owner, true, true, false, Vector(), 4.0f, Vector(1.0f, 0.0f),
                                                    1.5707964f, Color(0.5f, 0.0f, 0.5f, 0.2f));
     }},
    {ComponentTypes::EnemyAI,
     [](Entity& owner) {
         // Three colours in a row share one type, so exchanging two of them would go unnoticed by
         // the compiler.
         return Initialized<Components::EnemyAI>(owner, true, Color(0.0f, 1.0f, 0.0f, 0.3f),
                                                 Color(1.0f, 0.0f, 0.0f, 0.3f), Color(0.0f, 0.0f, 1.0f, 0.3f), 3.0f,
                                                 std::string(), std::string(), std::string(), std::string());
     }},
    {ComponentTypes::EnemyPace,
     [](Entity& owner) { return Initialized<Components::EnemyPace>(owner, 3.0f, 5.0f, 2.0f, 0); }},
    {ComponentTypes::OwlAI,
     [](Entity& owner) { return Initialized<Components::OwlAI>(owner, 1.0f, 3.0f, Vector(), Vector()); }},
    {ComponentTypes::DamageOnCollide,
     [](Entity& owner) { return Initialized<Components::DamageOnCollide>(owner, 10.0f, false, false); }},
    {ComponentTypes::Health, [](Entity& owner) { return Initialized<Components::Health>(owner, 0.0f); }},
    {ComponentTypes::Checkpoint,
     [](Entity& owner) -> std::unique_ptr<Component> { return Components::Checkpoint::Create(owner); }},
};
}

std::unique_ptr<Component> ComponentFactory::Create(ComponentType type, Entity& owner)
{
    // The first match wins, so a second row with the same bit would never be reached. A new class
    // needs its own row before stored components of it can load.
    for (const Row& row : Rows)
    {
        // Equality, not a mask test: 3, which is Transform and CharacterController together,
        // equals neither 1 nor 2 and so finds nothing.
        if (row.Type == type)
            return row.Create(owner);
    }
    // Not an error at this level: Entity::CreateComponent logs the number, and loading goes on
    // without that component.
    return nullptr;
}
}
