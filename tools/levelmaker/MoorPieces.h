#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Point.h"
#include "engine/math/Vector.h"
#include "tools/levelmaker/EntityBuilder.h"

// The pieces the moor's levels are built from. Positions are the centres of
// the pieces; the meshes span -1..1, so a piece's scale is its half size.
namespace MoorPieces
{
// The IDs that other entities and level components refer to.
constexpr unsigned CameraID = 1;
constexpr unsigned PlayerID = 2;
constexpr unsigned WispID = 3;
constexpr unsigned CarriedID = 4;

// The glow of lamps, cairns and what the fox carries.
const VantorEngine::Color Warm(1.0f, 0.7f, 0.35f, 1.0f);

// The wisp: a pale light with a mesh of its own, a follower's easing and
// motes it can burst. In a level it follows the fox; on the menu screens
// nothing (ID 0) until the screen points it somewhere.
EntityBuilder Wisp(unsigned followEntityID);

// The camera, easing after the fox.
EntityBuilder Camera(const VantorEngine::Point& at, float size);

// What sets one fox apart from another: the moor's fox and the larger one of
// the how-to-play screen differ in size, in how they move and in their throw.
struct FoxBuild
{
    VantorEngine::Point Position;
    float Scale = 1.0f;
    int ZOrder = 0;
    int BlendingMode = 0;
    float Acceleration = 0.0f;
    float Drag = 0.0f;
    // Also the inventory's jump speed while it carries no balloon.
    float JumpSpeed = 0.0f;
    VantorEngine::Vector ThrowVector;
    float BalloonMass = 1.0f;
    float BalloonJumpSpeed = 0.0f;
};
// The fox named "Player": its mesh, a body under gravity, a box from its
// feet to its ears and the controls a, d and w with its step, jump and
// landing sounds and animations.
EntityBuilder Fox(const FoxBuild& build);
// What the fox carries: one thing, shown on "FollowMesh" and thrown with e.
EntityBuilder& FoxInventory(EntityBuilder& fox, const FoxBuild& build);
// The moor's fox: besides the above, health, the transform mode on Space and
// automatic play.
EntityBuilder Player(const VantorEngine::Point& feet);
// Shows what the fox carries, just above its back.
EntityBuilder Carried(const VantorEngine::Point& at);

// The night sky and the two rows of hills behind it, moving slower than the
// camera the further back they stand.
EntityBuilder Sky(float centreX, float width);
EntityBuilder Hills(const std::string& picture, float centreX, float width, float top, float height, int zOrder);

// Solid earth whose top is at top, from left to right.
EntityBuilder Ground(float left, float right, float top, float depth = 8.0f);
// A solid stone that also throws shadows: a place to hide from sight.
EntityBuilder Stone(const VantorEngine::Point& centre, float halfWidth, float halfHeight);
// A slab that swings maxMove either way of where it starts, along x
// (axis 0) or y (axis 1), carrying what stands on it.
EntityBuilder Slab(const VantorEngine::Point& centre, float halfWidth, int axis, float maxMove, float speed);
// Brambles along the ground from left to right: touching them kills.
EntityBuilder Thorns(float left, float right, float ground);
// A cairn with a lamp: the checkpoint.
EntityBuilder Cairn(float x, float ground);
// A sign: a post, a dark board on it and the words on the board; board and
// words show together as the fox comes near. The words are SignLineHeight a line (capitals 26
// pixels tall in the levels' view, 720 pixels for 20 units), width by height
// in all; the board stands SignBottom above the ground, clear of the fox's
// head, and both are drawn unlit over the level.
constexpr float SignLineHeight = 1.35f;
constexpr float SignBottom = 3.8f;
EntityBuilder Signpost(float x, float ground);
EntityBuilder SignBoard(float x, float ground, float width, float height);
EntityBuilder SignWords(float x, float ground, const std::string& text, float width, float height);
// A warm light in the dark.
EntityBuilder Lamp(const VantorEngine::Point& at, const VantorEngine::Color& color, float radius);

// A hooded watcher pacing paceDistance either way of x, looking left first.
EntityBuilder Watcher(float x, float ground, float paceDistance);
// An owl on a perch, looking one way and then the other between blinks.
EntityBuilder Owl(const VantorEngine::Point& at, const VantorEngine::Vector& look1,
                  const VantorEngine::Vector& look2);
// Things to pick up: a fire jar (a distraction) and a balloon.
EntityBuilder FireJar(float x, float ground);
// A fire jar as the fox throws it: its flame burns in flight and where it
// lands, as it does while carried.
EntityBuilder ThrownFireJar();
EntityBuilder Balloon(float x, float ground);
// A stone the fox can drag and scale in the transform mode.
EntityBuilder LooseStone(float x, float ground);

// The moor below a level's ground line, drawn behind the ground so that a gap
// in it shows banks, stones, bog water and fog: DepthsHeight deep, width
// wide about centreX. Pictures laid side by side meet without a seam.
constexpr float DepthsHeight = 30.0f;
EntityBuilder Depths(float centreX, float width, float groundLine);
// A heap of stones and heather closing one end of a level, centred on x;
// the level lies to its right at the start and to its left at the end.
EntityBuilder Bank(float x, float groundLine, bool levelToTheRight);
// A drift of fog over the ground line, drawn over the ground.
EntityBuilder Fog(float x, float groundLine);

// The level's music, and the sound of the place under it.
EntityBuilder Music(const std::string& music, const std::string& ambience);

// A doorway out: touching it fades to black and goes to the named level.
EntityBuilder Exit(float x, float ground, const std::string& nextLevel);
}
