#include "tools/levelmaker/MoorPieces.h"

#include <memory>

#include "engine/components/Autoplay.h"
#include "engine/components/BackgroundMusic.h"
#include "engine/components/Camera.h"
#include "engine/components/ChangeLevelOnCollide.h"
#include "engine/components/CharacterController.h"
#include "engine/components/Collision.h"
#include "engine/components/FadeWithDistance.h"
#include "engine/components/MovingPlatform.h"
#include "engine/components/Occluder.h"
#include "engine/components/Parallax.h"
#include "engine/components/Physics.h"
#include "engine/components/SoundEmitter.h"
#include "engine/components/SpriteText.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Serializer.h"
#include "tools/levelmaker/StoredComponent.h"

using namespace VantorEngine;
namespace Types = VantorEngine::ComponentTypes;

namespace MoorPieces
{
namespace
{
// SDL key codes of the shipped controls.
constexpr int KeyA = 'a';
constexpr int KeyD = 'd';
constexpr int KeyE = 'e';
constexpr int KeyW = 'w';
constexpr int KeyF = 'f';
constexpr int KeyR = 'r';
constexpr int KeySpace = ' ';

const Color Warm(1.0f, 0.7f, 0.35f, 1.0f);

EntityBuilder& Body(EntityBuilder& entity, float mass, bool unaffectedByGravity)
{
    return entity.Add(std::make_unique<Components::Physics>(entity.Get(), mass, Vector(), Vector(), Vector(), false,
                                                           unaffectedByGravity));
}

// A box of 2 x 2 local units: the size of the -1..1 meshes under the scale.
EntityBuilder& Box(EntityBuilder& entity, bool solid, float width = 2.0f, float height = 2.0f)
{
    return entity.Add(std::make_unique<Components::Collision>(entity.Get(), width, height, solid));
}

EntityBuilder& Controls(EntityBuilder& fox)
{
    auto controller = std::make_unique<Components::CharacterController>(fox.Get());
    controller->RightKey = KeyD;
    controller->LeftKey = KeyA;
    controller->JumpKey = KeyW;
    controller->Acceleration = 45.0f;
    controller->Drag = 5.0f;
    controller->JumpSpeed = 11.0f;
    controller->WalkSound = "character_fox_step01";
    controller->JumpSound = "character_fox_jump01";
    controller->LandSound = "character_fox_land01";
    controller->WalkAnimation = "foxWalk.json";
    controller->JumpAnimation = "foxJump.json";
    return fox.Add(std::move(controller));
}

EntityBuilder& Health(EntityBuilder& fox)
{
    Serializer health;
    health.WriteFloat("MaxHealth", 3.0f);
    health.WriteFloat("CurrentHealth", 3.0f);
    health.WriteFloat("DamageScale", 1.0f);
    health.WriteFloat("RegenScale", 0.25f);
    return fox.Stored(Types::Health, "Health", health, false);
}

// Carries one thing; a balloon halves the pull of the earth.
EntityBuilder& Inventory(EntityBuilder& fox)
{
    Serializer inventory;
    inventory.WriteUint("Category", 0);
    inventory.WriteString("FollowName", "FollowMesh");
    inventory.WriteInt("ThrowKey", KeyE);
    inventory.WriteVec("ThrowVector", Vector(9.0f, 5.0f));
    inventory.WriteFloat("BalloonMass", 0.45f);
    inventory.WriteFloat("NormalMass", 1.0f);
    inventory.WriteFloat("BalloonJumpSpeed", 11.0f);
    inventory.WriteFloat("NormalJumpSpeed", 11.0f);
    return fox.Stored(Types::UsefulObjectInventory, "UsefulObjectInventory", inventory);
}

EntityBuilder& TransformMode(EntityBuilder& fox)
{
    Serializer mode;
    mode.WriteFloat("SlowMotionSpeed", 0.25f);
    mode.WriteFloat("NormalSpeed", 1.0f);
    mode.WriteFloat("InfluenceRadius", 8.0f);
    mode.WriteInt("ModeToggleKey", KeySpace);
    mode.WriteString("TransformModeSound", "event_transform_mode01");
    return fox.Stored(Types::TransformModeControls, "TransformModeControls", mode);
}

Serializer Sight(const Vector& offset, const Vector& direction, float radius, float angle)
{
    Serializer cone;
    cone.WriteBool("Active", true);
    cone.WriteBool("Visible", true);
    cone.WriteBool("DrawOutlines", false);
    cone.WriteVec("Offset", offset);
    cone.WriteFloat("Radius", radius);
    cone.WriteVec("Direction", direction);
    cone.WriteFloat("Angle", angle);
    WriteColor(cone, "IndicatorColor", Color(0.3f, 1.0f, 0.5f, 0.25f));
    return cone;
}

// Harms the fox while it sees it, unless a fire jar holds its eye.
Serializer Mind(const std::string& alert, const std::string& happy)
{
    Serializer mind;
    mind.WriteBool("Active", true);
    mind.WriteFloat("DetectionDelay", 3.0f);
    mind.WriteString("HatedEntityName", "Player");
    mind.WriteString("LikedEntityName", "Distraction");
    mind.WriteString("HatedSeenSound", alert);
    mind.WriteString("LikedSeenSound", happy);
    WriteColor(mind, "NoDetectionColor", Color(0.3f, 1.0f, 0.5f, 0.25f));
    WriteColor(mind, "DetectionColor", Color(1.0f, 0.2f, 0.1f, 0.35f));
    WriteColor(mind, "HappyColor", Color(0.3f, 0.5f, 1.0f, 0.3f));
    return mind;
}

EntityBuilder Item(const std::string& name, float x, float ground, const std::string& mesh, unsigned category)
{
    EntityBuilder item(name, Point(x, ground + 0.5f), 0.5f, 0.5f, 1);
    item.Model(mesh, EntityBuilder::White, 1);
    Box(item, true);
    Body(item, 1.0f, false);
    Serializer useful;
    useful.WriteUint("Category", category);
    item.Stored(Types::UsefulObject, "UsefulObject", useful);
    return item;
}
}

EntityBuilder Wisp(unsigned followEntityID)
{
    EntityBuilder wisp("Wisp", Point(0.0f, 0.0f), 0.6f, 0.6f, 5);
    wisp.Model("Wisp.json", Color(1.0f, 1.0f, 1.0f, 0.9f), 0)
        .Animation("WispPulse.json", 6.0f)
        .Follow(Vector(-1.5f, 1.5f), 2.0f, 0.1f, 2.0f, followEntityID)
        .Light(Color(0.55f, 0.8f, 1.0f, 1.0f), 8.0f)
        .Sparkles(Color(0.7f, 0.9f, 1.0f, 1.0f));
    return wisp;
}

EntityBuilder Camera(const Point& at, float size)
{
    EntityBuilder camera("Camera", at);
    camera.Add(std::make_unique<Components::Camera>(camera.Get(), 0.0f, 1.0f, size, 0.0f))
        .Follow(Vector(3.0f, 2.5f), 3.0f, 0.2f, 6.0f, PlayerID);
    return camera;
}

EntityBuilder Player(const Point& feet)
{
    // The fox mesh stands on y = -1; at scale 0.8 it is 1.6 tall.
    EntityBuilder fox("Player", Point(feet.x, feet.y + 0.81f), 0.8f, 0.8f, 2);
    fox.Model("fox.json", EntityBuilder::White, 1);
    Body(fox, 1.0f, false);
    Box(fox, true, 1.4f, 2.0f);
    Controls(fox);
    Health(fox);
    Inventory(fox);
    TransformMode(fox);
    fox.Add(std::make_unique<Components::Autoplay>(fox.Get(), false, 1.5f, 1.5f, 0.8f, 0.4f));
    return fox;
}

EntityBuilder Carried(const Point& at)
{
    EntityBuilder carried("FollowMesh", at, 0.45f, 0.45f, 3);
    carried.Model("", EntityBuilder::White, 1)
        .Follow(Vector(0.0f, 1.6f), 12.0f, 0.0f, 0.3f, PlayerID)
        .Light(Warm, 5.0f)
        .Sparkles(Color(1.0f, 0.6f, 0.2f, 1.0f));
    return carried;
}

EntityBuilder Sky(float centreX, float width)
{
    EntityBuilder sky("Sky", Point(centreX, 6.0f), width * 0.5f, 16.0f, -30);
    sky.Sprite("moor_sky.png");
    sky.Add(std::make_unique<Components::Parallax>(sky.Get(), true, true));
    return sky;
}

EntityBuilder Hills(const std::string& picture, float centreX, float width, float top, float height, int zOrder)
{
    EntityBuilder hills("Hills", Point(centreX, top - height * 0.5f), width * 0.5f, height * 0.5f, zOrder);
    hills.Sprite(picture);
    hills.Add(std::make_unique<Components::Parallax>(hills.Get(), true, true));
    return hills;
}

EntityBuilder Ground(float left, float right, float top, float depth)
{
    EntityBuilder ground("Ground", Point((left + right) * 0.5f, top - depth * 0.5f), (right - left) * 0.5f,
                         depth * 0.5f, 1);
    ground.Model("Ground.json", EntityBuilder::White, 1);
    Box(ground, true);
    return ground;
}

EntityBuilder Stone(const Point& centre, float halfWidth, float halfHeight)
{
    EntityBuilder stone("Stone", centre, halfWidth, halfHeight, 1);
    stone.Model("Platform.json", EntityBuilder::White, 1);
    Box(stone, true);
    stone.Add(std::make_unique<Components::Occluder>(stone.Get(), true, true));
    return stone;
}

EntityBuilder Slab(const Point& centre, float halfWidth, int axis, float maxMove, float speed)
{
    EntityBuilder slab("Slab", centre, halfWidth, 0.3f, 1);
    slab.Model("Platform.json", EntityBuilder::White, 1);
    Box(slab, true);
    Body(slab, 1.0f, true);
    slab.Add(std::make_unique<Components::MovingPlatform>(slab.Get(), speed, speed, 0.6f, maxMove, 1.0f,
                                                                 static_cast<std::uint8_t>(axis)));
    return slab;
}

EntityBuilder Thorns(float left, float right, float ground)
{
    EntityBuilder thorns("Thorns", Point((left + right) * 0.5f, ground + 0.35f), (right - left) * 0.5f, 0.4f, 2);
    thorns.Model("Thorns.json", EntityBuilder::White, 1);
    Box(thorns, false);
    Serializer damage;
    damage.WriteFloat("Damage", 100.0f);
    damage.WriteBool("Continuous", false);
    damage.WriteBool("Kill", true);
    thorns.Stored(Types::DamageOnCollide, "DamageOnCollide", damage, false);
    return thorns;
}

EntityBuilder Cairn(float x, float ground)
{
    EntityBuilder cairn("Cairn", Point(x, ground + 1.0f), 0.7f, 1.0f, 1);
    cairn.Model("Cairn.json", EntityBuilder::White, 1).Light(Warm, 6.0f);
    Box(cairn, false);
    Serializer checkpoint;
    checkpoint.WriteBool("Active", false);
    checkpoint.WriteString("ActivateSound", "event_checkpoint_ignite01");
    cairn.Stored(Types::Checkpoint, "Checkpoint", checkpoint);
    return cairn;
}

EntityBuilder Signpost(float x, float ground)
{
    EntityBuilder post("Signpost", Point(x, ground + 0.9f), 0.7f, 0.9f, 0);
    post.Model("Signpost.json", EntityBuilder::White, 1);
    return post;
}

EntityBuilder SignWords(float x, float ground, const std::string& text)
{
    EntityBuilder words("SignWords", Point(x - 2.5f, ground + 4.5f), 0.45f, 0.45f, 6);
    words.Add(std::make_unique<Components::SpriteText>(words.Get(), "Liberation_Serif.fnt", text,
                                                       Color(0.95f, 0.9f, 0.75f, 1.0f)));
    words.Add(
        std::make_unique<Components::FadeWithDistance>(words.Get(), true, true, false, 4.0f, 9.0f, PlayerID));
    return words;
}

EntityBuilder Lamp(const Point& at, const Color& color, float radius)
{
    EntityBuilder lamp("Lamp", at, 0.25f, 0.25f, 3);
    lamp.Model("Wisp.json", color, 0).Light(color, radius);
    return lamp;
}

EntityBuilder Watcher(float x, float ground, float paceDistance)
{
    EntityBuilder watcher("Watcher", Point(x, ground + 1.4f), 0.8f, 1.4f, 2);
    watcher.Model("Watcher.json", EntityBuilder::White, 1, true)
        .Stored(Types::VisionCone, "VisionCone", Sight(Vector(-0.4f, 0.8f), Vector(-1.0f, -0.25f), 7.0f, 0.7f))
        .Stored(Types::EnemyAI, "EnemyAI", Mind("enemy_watcher_alert01", "enemy_watcher_happy01"));
    Serializer pace;
    pace.WriteString("Animation", "WatcherWalk.json");
    pace.WriteFloat("MaxPaceDistance", paceDistance);
    pace.WriteFloat("PaceSpeed", 1.5f);
    pace.WriteFloat("PauseTimer", 2.0f);
    pace.WriteFloat("ResumeTime", 1.5f);
    pace.WriteInt("Direction", 0);
    pace.WriteInt("CurrentAction", 1);
    pace.WriteInt("NextAction", 0);
    watcher.Stored(Types::EnemyPace, "EnemyPace", pace);
    return watcher;
}

EntityBuilder Owl(const Point& at, const Vector& look1, const Vector& look2)
{
    EntityBuilder owl("Owl", at, 0.8f, 0.8f, 2);
    owl.Model("Owl.json", EntityBuilder::White, 1, look1.x < 0.0f)
        .Stored(Types::VisionCone, "VisionCone", Sight(Vector(0.0f, 0.3f), look1, 9.0f, 0.6f))
        .Stored(Types::EnemyAI, "EnemyAI", Mind("enemy_owl_alert01", "enemy_owl_happy01"));
    Serializer owlMind;
    owlMind.WriteString("Animation", "OwlBlink.json");
    owlMind.WriteFloat("BlinkTime", 1.5f);
    owlMind.WriteFloat("LookTime", 3.0f);
    owlMind.WriteVec("Direction1", look1);
    owlMind.WriteVec("Direction2", look2);
    owl.Stored(Types::OwlAI, "OwlAI", owlMind);
    return owl;
}

EntityBuilder FireJar(float x, float ground)
{
    return Item("FireJar", x, ground, "Color.json", 2);
}

EntityBuilder Balloon(float x, float ground)
{
    return Item("Balloon", x, ground + 0.5f, "Balloon.json", 1);
}

EntityBuilder LooseStone(float x, float ground)
{
    EntityBuilder stone("LooseStone", Point(x, ground + 0.6f), 0.6f, 0.6f, 1);
    stone.Model("1-1Block.json", Color(0.6f, 0.62f, 0.7f, 1.0f), 1);
    Box(stone, true);
    Body(stone, 1.0f, false);
    Serializer drag;
    drag.WriteBool("Active", true);
    stone.Stored(Types::DragWithMouse, "DragWithMouse", drag);
    Serializer scale;
    scale.WriteBool("Active", true);
    scale.WriteFloat("ScaleSpeed", 1.0f);
    scale.WriteInt("ScaleUpKey", KeyR);
    scale.WriteInt("ScaleDownKey", KeyF);
    scale.WriteFloat("MaxXScale", 2.0f);
    scale.WriteFloat("MaxYScale", 2.0f);
    scale.WriteFloat("Scale", 1.0f);
    scale.WriteString("ScaleSound", "event_transform_scale01");
    scale.WriteFloat("BaseScaleX", 0.6f);
    scale.WriteFloat("BaseScaleY", 0.6f);
    stone.Stored(Types::ScaleWithKeyboard, "ScaleWithKeyboard", scale);
    return stone;
}

EntityBuilder Music(const std::string& music, const std::string& ambience)
{
    EntityBuilder speaker("Music", Point(0.0f, 0.0f));
    speaker.Add(std::make_unique<Components::BackgroundMusic>(speaker.Get(), music));
    auto emitter = std::make_unique<Components::SoundEmitter>(speaker.Get());
    emitter->StartSound = ambience;
    speaker.Add(std::move(emitter));
    return speaker;
}

EntityBuilder Exit(float x, float ground, const std::string& nextLevel)
{
    EntityBuilder exit("Exit", Point(x, ground + 2.0f), 0.6f, 2.0f, 3);
    exit.Light(Color(0.9f, 0.85f, 0.6f, 1.0f), 7.0f);
    Box(exit, false);
    exit.Add(
        std::make_unique<Components::ChangeLevelOnCollide>(exit.Get(), true, nextLevel, "Player", "", 0.5f, 1.5f));
    return exit;
}
}
