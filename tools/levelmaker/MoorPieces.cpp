/*
 * Builds the entities of the moor's levels: each public function names a new EntityBuilder, gives
 * it a place, half sizes and a drawing order, adds components and returns it by value. The helpers
 * in the unnamed namespace change a builder passed by reference and hand the same one back, so
 * calls can be chained. Entities find each other by fixed IDs such as PlayerID and by names such
 * as "Player" and "FollowMesh", so a name changed in one function has to change wherever it is
 * used. Higher drawing orders lie in front: the sky is at -30, the ground at 1 and the sign's
 * words at 6.
 */
#include "tools/levelmaker/MoorPieces.h"

#include <memory>

#include "engine/components/Autoplay.h"
#include "engine/components/BackgroundMusic.h"
#include "engine/components/Camera.h"
#include "engine/components/ChangeLevelOnCollide.h"
#include "engine/components/CharacterController.h"
#include "engine/components/Checkpoint.h"
#include "engine/components/DamageOnCollide.h"
#include "engine/components/DragWithMouse.h"
#include "engine/components/EnemyAI.h"
#include "engine/components/EnemyPace.h"
#include "engine/components/FadeWithDistance.h"
#include "engine/components/Health.h"
#include "engine/components/MovingPlatform.h"
#include "engine/components/Occluder.h"
#include "engine/components/OwlAI.h"
#include "engine/components/Parallax.h"
#include "engine/components/ParticleEmitter.h"
#include "engine/components/ScaleWithKeyboard.h"
#include "engine/components/SoundEmitter.h"
#include "engine/components/SpriteText.h"
#include "engine/components/Transform.h"
#include "engine/components/TransformModeControls.h"
#include "engine/components/UsefulObject.h"
#include "engine/components/UsefulObjectInventory.h"
#include "engine/components/VisionCone.h"

using namespace VantorEngine;

namespace MoorPieces
{
namespace
{
// SDL key codes of the shipped controls.
constexpr int KeyA = 'a';
// SDL's code for a letter key is its lower-case character, so an upper-case 'D' here would match
// no key.
constexpr int KeyD = 'd';
constexpr int KeyE = 'e';
constexpr int KeyW = 'w';
constexpr int KeyF = 'f';
constexpr int KeyR = 'r';
constexpr int KeySpace = ' ';

// The component is written as Components::Health because this function bears the same name; Camera
// below needs the same care. RegenScale is set before the move, after which the local pointer is
// empty.
EntityBuilder& Health(EntityBuilder& fox)
{
    auto health = std::make_unique<Components::Health>(fox.Get(), 3.0f);
    health->RegenScale = 0.25f;
    return fox.Add(std::move(health));
}

// A sound emitter with no sound of its own: the slow mode and the scaling
// play their sounds only from an entity that has one.
EntityBuilder& Speaker(EntityBuilder& entity)
{
    auto emitter = std::make_unique<Components::SoundEmitter>(entity.Get());
    emitter->PlaySoundOnStart = false;
    return entity.Add(std::move(emitter));
}

// Speaker changes the builder it is given, so its return value can be dropped here.
EntityBuilder& TransformMode(EntityBuilder& fox)
{
    Speaker(fox);
    return fox.Add(std::make_unique<Components::TransformModeControls>(fox.Get(), 0.25f, 1.0f, 8.0f, KeySpace,
                                                                       "event_transform_mode01"));
}

// A fire jar's flame: its glow and its sparks.
EntityBuilder& Flame(EntityBuilder& holder)
{
    return holder.Light(Warm, 5.0f).Embers(Color(1.0f, 0.6f, 0.2f, 1.0f), 0.12f);
}

// The cones' colours while calm, alarmed and distracted. The interface layer
// takes a cone's alpha twice (drawn into it, then composited), so 0.65 shows
// at about 0.42.
const Color CalmSight(0.35f, 1.0f, 0.55f, 0.65f);
// Taken twice, the alpha of 0.7 shows at 0.49, so an alarmed cone is a little denser than a calm
// one as well as red.
const Color AlarmedSight(1.0f, 0.25f, 0.15f, 0.7f);
const Color DistractedSight(0.4f, 0.6f, 1.0f, 0.65f);

// The cone starts in CalmSight, the colour Mind also passes as the calm one. Both callers add the
// cone before the mind that uses it.
EntityBuilder& Sight(EntityBuilder& watcher, const Vector& offset, const Vector& direction, float radius,
                     float angle)
{
    return watcher.Add(std::make_unique<Components::VisionCone>(watcher.Get(), true, true, false, offset, radius,
                                                                direction, angle, CalmSight));
}

// Harms the fox while it sees it, unless a fire jar holds its eye.
EntityBuilder& Mind(EntityBuilder& watcher, const std::string& alert, const std::string& happy)
{
    // "Player" is the name Fox gives its entity; the two have to stay the same for the watcher to
    // know the fox.
    return watcher.Add(std::make_unique<Components::EnemyAI>(
        watcher.Get(), true, CalmSight, AlarmedSight, DistractedSight, 3.0f, "Player", "Distraction", alert, happy));
}

// Half a unit up with a half size of 0.5 rests the thing on the ground: at ground 2 its centre is
// at 2.5 and it spans 2 to 3.
EntityBuilder Item(const std::string& name, float x, float ground, const std::string& mesh,
                   UsefulObjectCategory category)
{
    EntityBuilder item(name, Point(x, ground + 0.5f), 0.5f, 0.5f, 1);
    item.Model(mesh, EntityBuilder::White, 1).Box().Body();
    item.Add(std::make_unique<Components::UsefulObject>(item.Get(), category));
    return item;
}

// A sign's board and words fade alike, measured along x from the words' left
// edge where both stand: in full while the fox is less than 5 past the
// words' right end, gone at 10 past it.
void FadeAlongTheWords(EntityBuilder& sign, float width)
{
    // For words 6 wide the sign is full up to 11 from their left edge and gone at 16. Board and
    // words must share the same x, or one would fade before the other.
    sign.Add(std::make_unique<Components::FadeWithDistance>(sign.Get(), true, true, false, width + 5.0f,
                                                            width + 10.0f, PlayerID));
}

// Shown on the interface layer: unlit, and over everything the level draws.
void OnInterface(EntityBuilder& entity)
{
    // Nothing here adds a transform, so the entity must already have one.
    entity.Get().GetComponent<Components::Transform>(true)->UILayer = true;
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

// The view aims 3 to the right of the fox and 2.5 above it, so more of the level shows ahead than
// behind.
EntityBuilder Camera(const Point& at, float size)
{
    EntityBuilder camera("Camera", at);
    camera.Add(std::make_unique<Components::Camera>(camera.Get(), 0.0f, 1.0f, size, 0.0f))
        .Follow(Vector(3.0f, 2.5f), 3.0f, 0.2f, 6.0f, PlayerID);
    return camera;
}

// The parts shared by every fox. Health, inventory and transform mode are left to the caller, so a
// fox without them can be had from the same function.
EntityBuilder Fox(const FoxBuild& build)
{
    EntityBuilder fox("Player", build.Position, build.Scale, build.Scale, build.ZOrder);
    fox.Model("fox.json", EntityBuilder::White, build.BlendingMode).Body().Box(1.4f, 2.0f);
    auto controller = std::make_unique<Components::CharacterController>(fox.Get());
    controller->RightKey = KeyD;
    controller->LeftKey = KeyA;
    controller->JumpKey = KeyW;
    controller->Acceleration = build.Acceleration;
    controller->Drag = build.Drag;
    controller->JumpSpeed = build.JumpSpeed;
    controller->WalkSound = "character_fox_step01";
    controller->JumpSound = "character_fox_jump01";
    controller->LandSound = "character_fox_land01";
    controller->WalkAnimation = "foxWalk.json";
    controller->JumpAnimation = "foxJump.json";
    fox.Add(std::move(controller));
    return fox;
}

// Pass the same build the fox was made with: NormalJumpSpeed repeats the jump speed given to the
// controller, and the two have to agree.
EntityBuilder& FoxInventory(EntityBuilder& fox, const FoxBuild& build)
{
    auto inventory = std::make_unique<Components::UsefulObjectInventory>(fox.Get());
    // The name Carried gives its entity, which shows the thing held.
    inventory->FollowName = "FollowMesh";
    inventory->ThrowKey = KeyE;
    inventory->ThrowVector = build.ThrowVector;
    inventory->BalloonMass = build.BalloonMass;
    inventory->NormalMass = 1.0f;
    inventory->NormalJumpSpeed = build.JumpSpeed;
    inventory->BalloonJumpSpeed = build.BalloonJumpSpeed;
    return fox.Add(std::move(inventory));
}

// Takes the point under the feet, not the centre. With the feet at y 0 the centre goes to 0.81 and
// the mesh's lower edge to 0.01, just clear of the ground.
EntityBuilder Player(const Point& feet)
{
    FoxBuild moor;
    // The fox mesh stands on y = -1; at scale 0.8 it is 1.6 tall.
    moor.Position = Point(feet.x, feet.y + 0.81f);
    moor.Scale = 0.8f;
    moor.ZOrder = 2;
    moor.BlendingMode = 1;
    moor.Acceleration = 45.0f;
    moor.Drag = 5.0f;
    moor.JumpSpeed = 11.0f;
    moor.ThrowVector = Vector(9.0f, 5.0f);
    // With both jump speeds at 11, a balloon changes only the fox's mass, from 1 to 0.45.
    moor.BalloonMass = 0.45f;
    moor.BalloonJumpSpeed = 11.0f;
    EntityBuilder fox = Fox(moor);
    Health(fox);
    FoxInventory(fox, moor);
    TransformMode(fox);
    fox.Add(std::make_unique<Components::Autoplay>(fox.Get(), false, 1.5f, 1.5f, 0.8f, 0.4f));
    return fox;
}

EntityBuilder Carried(const Point& at)
{
    EntityBuilder carried("FollowMesh", at, 0.45f, 0.45f, 3);
    carried.Model("", EntityBuilder::White, 1).Follow(Vector(0.0f, 1.6f), 12.0f, 0.0f, 0.3f, PlayerID);
    Flame(carried);
    return carried;
}

// Width is the full width, halved for the scale. The sky is 32 tall about y 6, so it covers -10 to
// 22 whatever the level's ground line.
EntityBuilder Sky(float centreX, float width)
{
    EntityBuilder sky("Sky", Point(centreX, 6.0f), width * 0.5f, 16.0f, -30);
    sky.Sprite("moor_sky.png");
    sky.Add(std::make_unique<Components::Parallax>(sky.Get(), true, true));
    return sky;
}

// Placed by its top edge: a top of 8 and a height of 6 put the centre at 5 and the foot at 2. The
// drawing order must be above the sky's -30 for the hills to show.
EntityBuilder Hills(const std::string& picture, float centreX, float width, float top, float height, int zOrder)
{
    EntityBuilder hills("Hills", Point(centreX, top - height * 0.5f), width * 0.5f, height * 0.5f, zOrder);
    hills.Sprite(picture);
    hills.Add(std::make_unique<Components::Parallax>(hills.Get(), true, true));
    return hills;
}

// Turns edges into a centre and half sizes: from 0 to 10 with top 0 and depth 8 gives the centre
// (5, -4) and half sizes 5 and 4. Right must be greater than left, or the half width comes out
// negative.
EntityBuilder Ground(float left, float right, float top, float depth)
{
    EntityBuilder ground("Ground", Point((left + right) * 0.5f, top - depth * 0.5f), (right - left) * 0.5f,
                         depth * 0.5f, 1);
    ground.Model("Ground.json", EntityBuilder::White, 1).Box();
    // Cones are drawn only down to the ground.
    ground.Add(std::make_unique<Components::Occluder>(ground.Get(), true, false));
    return ground;
}

EntityBuilder Stone(const Point& centre, float halfWidth, float halfHeight)
{
    EntityBuilder stone("Stone", centre, halfWidth, halfHeight, 1);
    stone.Model("Platform.json", EntityBuilder::White, 1).Box();
    // Both flags are on, unlike the ground's: the stone throws shadows as well as stopping sight.
    stone.Add(std::make_unique<Components::Occluder>(stone.Get(), true, true));
    return stone;
}

// Takes a half width, where Ground takes edges. Since maxMove counts each way, a slab with maxMove
// 3 travels 6 from end to end and needs that much room, plus its own size.
EntityBuilder Slab(const Point& centre, float halfWidth, int axis, float maxMove, float speed)
{
    EntityBuilder slab("Slab", centre, halfWidth, 0.3f, 1);
    slab.Model("Platform.json", EntityBuilder::White, 1).Box().Body(1.0f, true);
    slab.Add(std::make_unique<Components::MovingPlatform>(slab.Get(), speed, speed, 0.6f, maxMove, 1.0f,
                                                                 static_cast<std::uint8_t>(axis)));
    return slab;
}

// The brambles reach from 0.05 below the ground to 0.75 above it, so no gap shows beneath them.
EntityBuilder Thorns(float left, float right, float ground)
{
    EntityBuilder thorns("Thorns", Point((left + right) * 0.5f, ground + 0.35f), (right - left) * 0.5f, 0.4f, 2);
    thorns.Model("Thorns.json", EntityBuilder::White, 1).Box(2.0f, 2.0f, false);
    // The damage of 100 is far above the 3 that Health gives the fox, so one touch is enough.
    thorns.Add(std::make_unique<Components::DamageOnCollide>(thorns.Get(), 100.0f, false, true));
    return thorns;
}

// Two units tall, with its foot on the ground.
EntityBuilder Cairn(float x, float ground)
{
    EntityBuilder cairn("Cairn", Point(x, ground + 1.0f), 0.7f, 1.0f, 1);
    cairn.Model("Cairn.json", EntityBuilder::White, 1).Light(Warm, 6.0f).Box(2.0f, 2.0f, false);
    auto checkpoint = std::make_unique<Components::Checkpoint>(cairn.Get());
    checkpoint->ActivateSound = "event_checkpoint_ignite01";
    cairn.Add(std::move(checkpoint));
    return cairn;
}

// The post runs from the ground to SignBottom + 0.4, which is 4.2. The board's lower edge is at
// 3.3, so the top 0.9 of the post is hidden behind it.
EntityBuilder Signpost(float x, float ground)
{
    EntityBuilder post("Signpost", Point(x, ground + SignBottom * 0.5f + 0.2f), 0.5f, SignBottom * 0.5f + 0.2f, 0);
    post.Model("Signpost.json", EntityBuilder::White, 1);
    return post;
}

// Here x is the middle of the words, as in SignWords. For words 6 wide and 2 tall at x 10, the
// board is centred on 7 and ends at 13.75, past the words' end at 13; it spans 3.3 to 6.3 above
// the ground, around words from 3.8 to 5.8.
EntityBuilder SignBoard(float x, float ground, float width, float height)
{
    constexpr float Margin = 0.5f;
    // Centred on the words' left edge: the picture's board fills its right
    // half, a margin to spare past the words' right end.
    EntityBuilder board("SignBoard", Point(x - width * 0.5f, ground + SignBottom + height * 0.5f),
                        width + Margin * 1.5f, height * 0.5f + Margin, 5);
    board.Sprite("SignBoard.png");
    FadeAlongTheWords(board, width);
    OnInterface(board);
    return board;
}

// Placed by the top left corner of the words. Width and height are not measured from the text, so
// the caller must supply them, and the same values must go to SignBoard for the two to line up and
// fade together.
EntityBuilder SignWords(float x, float ground, const std::string& text, float width, float height)
{
    EntityBuilder words("SignWords", Point(x - width * 0.5f, ground + SignBottom + height), SignLineHeight,
                        SignLineHeight, 6);
    words.Add(std::make_unique<Components::SpriteText>(words.Get(), "Liberation_Serif.fnt", text,
                                                       Color(1.0f, 0.96f, 0.84f, 1.0f)));
    FadeAlongTheWords(words, width);
    OnInterface(words);
    return words;
}

// Shares the wisp's mesh, tinted with the colour of its light. With no body or box it simply hangs
// where it is put.
EntityBuilder Lamp(const Point& at, const Color& color, float radius)
{
    EntityBuilder lamp("Lamp", at, 0.25f, 0.25f, 3);
    lamp.Model("Wisp.json", color, 0).Light(color, radius);
    return lamp;
}

// Centred 1.4 up with a half height of 1.4, so it stands on the ground.
EntityBuilder Watcher(float x, float ground, float paceDistance)
{
    EntityBuilder watcher("Watcher", Point(x, ground + 1.4f), 0.8f, 1.4f, 2);
    // The last argument mirrors the mesh to face left, as Owl does for a leftward look.
    watcher.Model("Watcher.json", EntityBuilder::White, 1, true);
    Sight(watcher, Vector(-0.4f, 0.8f), Vector(-1.0f, -0.25f), 7.0f, 0.7f);
    Mind(watcher, "enemy_watcher_alert01", "enemy_watcher_happy01");
    // Along x, walking backward first.
    auto pace = std::make_unique<Components::EnemyPace>(watcher.Get(), 1.5f, paceDistance, 2.0f, 0);
    pace->Animation = "WatcherWalk.json";
    pace->ResumeTime = 1.5f;
    // The first walk goes left, like the mirrored mesh and the cone's direction above; change one
    // and the others must follow.
    pace->CurrentAction = Components::EnemyPace::Backward;
    pace->NextAction = Components::EnemyPace::Pausing;
    watcher.Add(std::move(pace));
    return watcher;
}

// The first look sets three things: the cone's direction, the first of the two looks and the way
// the mesh faces. A look with x below 0 mirrors the owl; one straight up or down leaves it
// unmirrored.
EntityBuilder Owl(const Point& at, const Vector& look1, const Vector& look2)
{
    EntityBuilder owl("Owl", at, 0.8f, 0.8f, 2);
    owl.Model("Owl.json", EntityBuilder::White, 1, look1.x < 0.0f);
    Sight(owl, Vector(0.0f, 0.3f), look1, 9.0f, 0.6f);
    Mind(owl, "enemy_owl_alert01", "enemy_owl_happy01");
    auto blinks = std::make_unique<Components::OwlAI>(owl.Get(), 1.5f, 3.0f, look1, look2);
    blinks->Animation = "OwlBlink.json";
    owl.Add(std::move(blinks));
    return owl;
}

// Has no flame while it lies waiting; Carried and ThrownFireJar add one.
EntityBuilder FireJar(float x, float ground)
{
    return Item("FireJar", x, ground, "Color.json", UsefulObjectCategories::Distraction);
}

// Takes no position: it is built with its centre at (0, 0.5), and has to be put where the throw
// begins.
EntityBuilder ThrownFireJar()
{
    EntityBuilder jar = FireJar(0.0f, 0.0f);
    // Must come before the lookup below, since this gives the jar its particle emitter.
    Flame(jar);
    // The inventory switches the follower's sparks on while it carries a
    // jar; a thrown jar has no inventory to do so, so its sparks start on.
    jar.Get().GetComponent<Components::ParticleEmitter>(true)->Active = true;
    return jar;
}

// The extra half unit adds to the one in Item, so the centre is 1 above the ground and the lower
// edge starts 0.5 above it.
EntityBuilder Balloon(float x, float ground)
{
    return Item("Balloon", x, ground + 0.5f, "Balloon.json", UsefulObjectCategories::Balloon);
}

EntityBuilder LooseStone(float x, float ground)
{
    // The height above the ground, the half sizes and the base scale below are all 0.6 and must
    // change together: otherwise the stone would start off the ground or in it, or scale from a
    // size it does not have.
    EntityBuilder stone("LooseStone", Point(x, ground + 0.6f), 0.6f, 0.6f, 1);
    stone.Model("Boulder.json", EntityBuilder::White, 1).Box().Body();
    // Dragging and scaling wait until the transform mode picks the stone, and
    // it starts at its base size: a full-grown start would sink it into the
    // ground it lies on.
    stone.Add(std::make_unique<Components::DragWithMouse>(stone.Get()));
    auto scale = std::make_unique<Components::ScaleWithKeyboard>(stone.Get(), false, 1.0f, KeyR, KeyF, 2.0f, 2.0f,
                                                                 0.0f, "event_transform_scale01");
    // The stone's size as it lies is the base of its scaling.
    scale->BaseScaleX = 0.6f;
    scale->BaseScaleY = 0.6f;
    stone.Add(std::move(scale));
    Speaker(stone);
    return stone;
}

// The top edge lies on the ground line: for a line at 0 the centre is at -15 and the picture
// reaches down to -30.
EntityBuilder Depths(float centreX, float width, float groundLine)
{
    EntityBuilder depths("Depths", Point(centreX, groundLine - DepthsHeight * 0.5f), width * 0.5f,
                         DepthsHeight * 0.5f, -1);
    depths.Sprite("moor_ground.png");
    return depths;
}

// Reaches 9 to either side of x, and from 5 below the ground line to 13 above it. It is a picture
// with no box, so it does not itself stop the fox.
EntityBuilder Bank(float x, float groundLine, bool levelToTheRight)
{
    EntityBuilder bank("Bank", Point(x, groundLine + 4.0f), 9.0f, 9.0f, -1);
    bank.Sprite(levelToTheRight ? "moor_bank_start.png" : "moor_bank_end.png");
    return bank;
}

// Covers 3.5 below the ground line to 4.5 above. At order 4 it drifts in front of the fox and what
// the fox carries, but behind the wisp at 5.
EntityBuilder Fog(float x, float groundLine)
{
    EntityBuilder fog("Fog", Point(x, groundLine + 0.5f), 8.0f, 4.0f, 4);
    fog.Sprite("moor_fog.png");
    return fog;
}

// Music and ambience go through separate components on one entity, which has nothing to draw.
EntityBuilder Music(const std::string& music, const std::string& ambience)
{
    EntityBuilder speaker("Music", Point(0.0f, 0.0f));
    speaker.Add(std::make_unique<Components::BackgroundMusic>(speaker.Get(), music));
    auto emitter = std::make_unique<Components::SoundEmitter>(speaker.Get());
    emitter->StartSound = ambience;
    speaker.Add(std::move(emitter));
    return speaker;
}

// There is no mesh, only a glow and a box 1.2 wide that rises 4 from the ground. "Player" is again
// the fox's name from Fox.
EntityBuilder Exit(float x, float ground, const std::string& nextLevel)
{
    EntityBuilder exit("Exit", Point(x, ground + 2.0f), 0.6f, 2.0f, 3);
    exit.Light(Color(0.9f, 0.85f, 0.6f, 1.0f), 7.0f).Box(2.0f, 2.0f, false);
    exit.Add(
        std::make_unique<Components::ChangeLevelOnCollide>(exit.Get(), true, nextLevel, "Player", "", 0.5f, 1.5f));
    return exit;
}
}
