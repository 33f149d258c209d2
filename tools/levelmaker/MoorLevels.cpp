#include "tools/levelmaker/MoorLevels.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/components/Camera.h"
#include "engine/components/FinaleOne.h"
#include "engine/components/FinaleTwo.h"
#include "engine/components/SoundEmitter.h"
#include "engine/components/Transform.h"
#include "engine/core/ArraySerializer.h"
#include "engine/core/Exception.h"
#include "engine/core/Serializer.h"
#include "engine/graphics/BitmapFontReader.h"
#include "engine/graphics/FontFile.h"
#include "engine/levelcomponents/Checkpoint.h"
#include "engine/levelcomponents/Collision.h"
#include "engine/levelcomponents/Light.h"
#include "engine/levelcomponents/Menu.h"
#include "engine/levelcomponents/Physics.h"
#include "engine/levelcomponents/UsefulObject.h"
#include "tools/levelmaker/LevelBuilder.h"
#include "tools/levelmaker/MoorPieces.h"

using namespace VantorEngine;
using namespace MoorPieces;

namespace
{
const Color Ember(1.0f, 0.45f, 0.2f, 1.0f);
const Color Moonlit(0.5f, 0.6f, 0.9f, 1.0f);

// What every level of the moor has: the pause trigger, gravity before the
// collision pass, checkpoints for the fox, the items' blueprints, then the
// light and the picture.
void AddLevelComponents(LevelBuilder& level, const Color& ambient, bool withFox)
{
    level.AddLevelComponent(std::make_unique<LevelComponents::Menu>(level.Owner(), 0.2));
    level.AddLevelComponent(std::make_unique<LevelComponents::Physics>(level.Owner(), Vector(0.0f, -25.0f)));
    level.AddLevelComponent(std::make_unique<LevelComponents::Collision>(level.Owner(), 0.25f));
    if (withFox)
    {
        // The level it stores is taken when the game reads the file.
        auto checkpoints = std::make_unique<LevelComponents::Checkpoint>(level.Owner(), Serializer());
        checkpoints->TriggerEntityID = PlayerID;
        level.AddLevelComponent(std::move(checkpoints));
        auto items = std::make_unique<LevelComponents::UsefulObject>(level.Owner(), "MoorBalloon", "MoorFireJar");
        items->BalloonMesh = "Balloon.json";
        items->DistractionMesh = "Color.json";
        level.AddLevelComponent(std::move(items));
    }
    level.AddLevelComponent(std::make_unique<LevelComponents::Light>(level.Owner(), ambient));
    level.AddRenderer(CameraID, Color(0.02f, 0.02f, 0.06f, 1.0f));
}

// The font of the signs, read once the levelmaker knows where the assets lie.
FontFile SignFont;

void ReadSignFont(const std::string& assets)
{
    const std::string path = assets + "/fonts/Liberation_Serif.fnt";
    std::ifstream file(path, std::ios::binary);
    if (!(file >> SignFont) || SignFont.FontCommon.LineHeight == 0)
        throw Exception("Cannot read the signs' font " + path);
}

// How wide text stands in the signs' font, lines SignLineHeight high.
float SignTextWidth(const std::string& text)
{
    float widest = 0.0f;
    float line = 0.0f;
    for (const char byte : text)
    {
        if (byte == '\n')
        {
            line = 0.0f;
            continue;
        }
        for (const FontFile::Char& glyph : SignFont.Chars)
            if (glyph.Id == static_cast<unsigned char>(byte))
                line += glyph.XAdvance;
        widest = std::max(widest, line);
    }
    return widest / SignFont.FontCommon.LineHeight * SignLineHeight;
}

// The fox, its wisp, what it carries and the camera after it, standing at
// start; the night behind, wide enough for a level running to endX; and the
// moor below the fox's ground line across the level, closed at both ends by
// banks of stones under fog, so neither a pit nor an end opens onto the sky.
void AddFoxAndNight(LevelBuilder& level, EntityBuilder fox, float startX, float endX)
{
    const auto& feet = *fox.Get().GetComponent<Components::Transform>(true);
    // The fox's mesh stands on y = -1.
    const float groundLine = feet.Position.y - feet.ScaleY;
    level.Add(Camera(Point(startX + 3.0f, 3.0f), 20.0f), CameraID);
    level.Add(fox, PlayerID);
    level.Add(Wisp(PlayerID), WispID);
    level.Add(Carried(Point(startX, 3.0f)), CarriedID);
    const float middle = (startX + endX) * 0.5f;
    level.Add(Sky(middle * 0.05f, 60.0f));
    level.Add(Hills("moor_hills_far.png", middle * 0.1f, 60.0f, 6.0f, 10.0f, -20));
    level.Add(Hills("moor_hills_near.png", middle * 0.2f, 70.0f, 3.0f, 9.0f, -5));
    constexpr float Tile = 30.0f;
    // A hair wider than they stand apart, so no seam opens between them.
    for (float x = startX - 45.0f; x < endX + 45.0f; x += Tile)
        level.Add(Depths(x + Tile * 0.5f, Tile + 0.05f, groundLine));
    level.Add(Bank(startX - 22.0f, groundLine, true));
    level.Add(Bank(endX + 18.0f, groundLine, false));
    level.Add(Fog(startX - 16.0f, groundLine));
    level.Add(Fog(endX + 14.0f, groundLine));
}

// A sign: its post, its board and its words, the board as wide as the words.
void AddSign(LevelBuilder& level, float x, float ground, const std::string& text)
{
    const float width = SignTextWidth(text);
    const float height = SignLineHeight * static_cast<float>(1 + std::count(text.begin(), text.end(), '\n'));
    level.Add(Signpost(x, ground));
    level.Add(SignBoard(x, ground, width, height));
    level.Add(SignWords(x, ground, text, width, height));
}

// The open moor: walking, jumping, thorns, a first cairn and slabs that
// carry the fox over thorny pits, one at a time and then two in a row.
void Moor(const std::string& path)
{
    LevelBuilder level("Moor");
    AddFoxAndNight(level, Player(Point(0.0f, 0.0f)), 0.0f, 110.0f);
    level.Add(Ground(-14.0f, 52.0f, 0.0f));
    AddSign(level, 3.0f, 0.0f, "a and d walk,\nw jumps");
    level.Add(Stone(Point(10.0f, 0.5f), 0.8f, 0.5f));
    level.Add(Ground(15.0f, 20.0f, 1.6f));
    AddSign(level, 23.0f, 0.0f, "Thorns kill:\njump over them");
    level.Add(Thorns(27.0f, 29.5f, 0.0f));
    level.Add(Lamp(Point(28.0f, 3.5f), Ember, 6.0f));
    AddSign(level, 35.0f, 0.0f, "A cairn keeps your place:\nthe fox comes back there");
    level.Add(Cairn(37.0f, 0.0f));
    level.Add(Thorns(41.0f, 44.0f, 0.0f));
    AddSign(level, 50.0f, 0.0f, "A slab carries the fox:\nwait for it, hop on");
    level.Add(Ground(52.0f, 64.0f, -3.0f));
    level.Add(Thorns(52.0f, 64.0f, -3.0f));
    level.Add(Slab(Point(58.0f, -0.3f), 1.5f, 0, 4.0f, 2.0f));
    level.Add(Ground(64.0f, 74.0f, 0.0f));
    level.Add(Lamp(Point(69.0f, 3.0f), Warm, 7.0f));
    level.Add(Ground(74.0f, 96.0f, -3.0f));
    level.Add(Thorns(74.0f, 96.0f, -3.0f));
    level.Add(Slab(Point(78.75f, -0.3f), 1.2f, 0, 3.4f, 2.0f));
    level.Add(Ground(83.5f, 86.5f, 0.0f));
    level.Add(Slab(Point(91.25f, -0.3f), 1.2f, 0, 3.4f, 1.4f));
    level.Add(Ground(96.0f, 124.0f, 0.0f));
    level.Add(Exit(104.0f, 0.0f, "Fen"));
    level.Add(Music("music_moor01", "ambience_wind01"));
    AddLevelComponents(level, Moonlit, true);
    level.Write(path);
}

// The fen: slabs that rise and sink, thorny pools between banks, and two
// pacing watchers slipped past while they look away, the second one only
// when its rising slab comes at the right time.
void Fen(const std::string& path)
{
    LevelBuilder level("Fen");
    AddFoxAndNight(level, Player(Point(0.0f, 0.0f)), 0.0f, 125.0f);
    level.Add(Ground(-14.0f, 14.0f, 0.0f));
    AddSign(level, 5.0f, 0.0f, "This slab rises and sinks:\nride it up");
    level.Add(Slab(Point(12.6f, 2.1f), 1.2f, 1, 2.0f, 1.2f));
    level.Add(Ground(14.0f, 26.0f, 4.0f, 12.0f));
    level.Add(Cairn(18.0f, 4.0f));
    level.Add(Ground(26.0f, 30.0f, 1.0f, 9.0f));
    level.Add(Thorns(26.0f, 30.0f, 1.0f));
    level.Add(Ground(30.0f, 36.0f, 4.0f, 12.0f));
    level.Add(Lamp(Point(28.0f, 5.0f), Ember, 6.0f));
    AddSign(level, 34.0f, 4.0f, "A watcher hurts what it sees:\ngo while it looks away");
    level.Add(Ground(36.0f, 100.0f, 0.0f));
    level.Add(Stone(Point(44.5f, 0.8f), 0.6f, 0.8f));
    level.Add(Ground(45.5f, 64.0f, 3.4f, 0.6f));
    level.Add(Watcher(52.0f, 0.0f, 2.0f));
    level.Add(Cairn(69.0f, 0.0f));
    level.Add(Lamp(Point(70.0f, 3.0f), Warm, 7.0f));
    level.Add(Slab(Point(76.0f, 2.1f), 1.2f, 1, 2.0f, 1.8f));
    level.Add(Ground(77.4f, 95.0f, 4.0f, 1.0f));
    level.Add(Watcher(84.0f, 0.0f, 3.0f));
    level.Add(Ground(95.0f, 100.0f, 4.0f, 12.0f));
    level.Add(Ground(100.0f, 110.0f, -2.0f, 6.0f));
    level.Add(Thorns(100.0f, 110.0f, -2.0f));
    level.Add(Slab(Point(105.0f, 3.7f), 1.5f, 0, 3.0f, 2.4f));
    level.Add(Ground(110.0f, 135.0f, 4.0f, 12.0f));
    level.Add(Lamp(Point(112.0f, 7.0f), Ember, 6.0f));
    level.Add(Exit(118.0f, 4.0f, "Hollow"));
    level.Add(Music("music_moor01", "ambience_forest_night01"));
    AddLevelComponents(level, Moonlit, true);
    level.Write(path);
}

// The hollow of the watchers: a fire jar thrown to hold a watcher's eye, a
// stone to hide behind at the foot of the steps over another, and a second
// jar for a watcher across a thorny pit before the slab up to the way out.
void Hollow(const std::string& path)
{
    LevelBuilder level("Hollow");
    AddFoxAndNight(level, Player(Point(0.0f, 0.0f)), 0.0f, 130.0f);
    level.Add(Ground(-14.0f, 34.0f, 0.0f));
    level.Add(FireJar(5.0f, 0.0f));
    AddSign(level, 8.0f, 0.0f, "e throws the fire jar:\na watcher stops to look");
    level.Add(Watcher(24.0f, 0.0f, 2.5f));
    level.Add(Cairn(31.0f, 0.0f));
    level.Add(Ground(34.0f, 44.0f, -3.0f));
    level.Add(Thorns(34.0f, 44.0f, -3.0f));
    level.Add(Slab(Point(39.0f, -0.3f), 1.5f, 0, 3.0f, 2.0f));
    level.Add(Ground(44.0f, 84.0f, 0.0f));
    AddSign(level, 45.0f, 0.0f, "A watcher cannot see\nthrough stone: hide");
    level.Add(Stone(Point(46.5f, 0.5f), 0.5f, 0.5f));
    level.Add(Stone(Point(47.5f, 1.05f), 0.5f, 1.05f));
    level.Add(Ground(48.2f, 67.0f, 3.4f, 0.6f));
    level.Add(Lamp(Point(56.0f, 6.0f), Warm, 8.0f));
    level.Add(Watcher(55.0f, 0.0f, 3.0f));
    level.Add(Cairn(70.0f, 0.0f));
    level.Add(FireJar(73.0f, 0.0f));
    level.Add(Ground(84.0f, 94.0f, -3.0f));
    level.Add(Thorns(84.0f, 94.0f, -3.0f));
    level.Add(Slab(Point(89.0f, -0.3f), 1.5f, 0, 3.0f, 2.0f));
    level.Add(Ground(94.0f, 111.2f, 0.0f));
    level.Add(Watcher(103.0f, 0.0f, 2.0f));
    level.Add(Slab(Point(109.8f, 2.5f), 1.2f, 1, 2.4f, 1.5f));
    level.Add(Ground(111.2f, 135.0f, 5.0f, 12.0f));
    level.Add(Lamp(Point(114.0f, 8.0f), Ember, 6.0f));
    level.Add(Exit(120.0f, 5.0f, "Roost"));
    level.Add(Music("music_moor01", "ambience_forest_night01"));
    AddLevelComponents(level, Color(0.4f, 0.45f, 0.75f, 1.0f), true);
    level.Write(path);
}

// An owl on a shelf high over the ground, looking down one side and then
// the other: the fox is safe beneath it.
void AddShelfOwl(LevelBuilder& level, float x, float ground)
{
    level.Add(Stone(Point(x, ground + 4.3f), 0.8f, 0.3f));
    level.Add(Owl(Point(x, ground + 5.4f), Vector(-1.0f, -0.5f), Vector(1.0f, -0.5f)));
}

// An owl on a stump, low over the ground: it looks along it, to one side
// (-1 left, 1 right), first level and then a little down.
void AddStumpOwl(LevelBuilder& level, float x, float ground, float side)
{
    level.Add(Stone(Point(x, ground + 0.5f), 0.5f, 0.5f));
    level.Add(Owl(Point(x, ground + 1.8f), Vector(side, -0.12f), Vector(side, -0.3f)));
}

// The owls' roost: an owl passed by timing its looks, a balloon that lifts
// the fox up a cliff, and low owls passed by waiting behind stones while
// they look and leaping over with the balloon while they blink.
void Roost(const std::string& path)
{
    LevelBuilder level("Roost");
    AddFoxAndNight(level, Player(Point(0.0f, 0.0f)), 0.0f, 165.0f);
    level.Add(Ground(-14.0f, 46.0f, 0.0f));
    AddSign(level, 3.0f, 0.0f, "An owl looks one way,\nblinks, then looks\nthe other way");
    AddShelfOwl(level, 18.0f, 0.0f);
    level.Add(Cairn(30.0f, 0.0f));
    level.Add(Balloon(36.0f, 0.0f));
    AddSign(level, 39.0f, 0.0f, "A balloon lifts the fox:\nw jumps higher");
    level.Add(Ground(46.0f, 175.0f, 4.5f, 12.0f));
    level.Add(Lamp(Point(50.0f, 8.0f), Ember, 6.0f));
    AddSign(level, 54.0f, 4.5f, "A stone between an owl\nand the fox hides the fox");
    level.Add(Stone(Point(75.0f, 5.5f), 0.8f, 1.0f));
    AddStumpOwl(level, 79.0f, 4.5f, -1.0f);
    level.Add(Cairn(95.0f, 4.5f));
    // Two owls face each other over a field: between their blinks the fox
    // waits between two stones.
    AddStumpOwl(level, 106.0f, 4.5f, 1.0f);
    level.Add(Stone(Point(113.0f, 5.5f), 0.5f, 1.0f));
    level.Add(Stone(Point(117.0f, 5.5f), 0.5f, 1.0f));
    AddStumpOwl(level, 124.0f, 4.5f, -1.0f);
    level.Add(Cairn(130.0f, 4.5f));
    AddShelfOwl(level, 145.0f, 4.5f);
    level.Add(Exit(160.0f, 4.5f, "Scree"));
    level.Add(Music("music_moor01", "ambience_forest_night01"));
    AddLevelComponents(level, Moonlit, true);
    level.Write(path);
}

// The scree of loose stones: in the slow mode the fox drags and grows them
// into a step up a cliff, a bridge over thorns, a wall before an owl's eyes
// and stairs up a wall.
void Scree(const std::string& path)
{
    // The height of the cliff: one jump short from the ground, and from a
    // stone as it lies in the ditch below it, but not from a grown one.
    const float top = 3.4f;
    LevelBuilder level("Scree");
    AddFoxAndNight(level, Player(Point(0.0f, 0.0f)), 0.0f, 110.0f);
    level.Add(Ground(-14.0f, 14.0f, 0.0f));
    AddSign(level, -7.5f, 0.0f, "Space: slow mode\non and off");
    AddSign(level, 5.0f, 0.0f, "Slow mode: click a stone,\ndrag it, and while held\nr grows it, f shrinks it");
    level.Add(LooseStone(10.0f, 0.0f));
    level.Add(Ground(14.0f, 17.0f, -0.8f));
    level.Add(Ground(17.0f, 32.0f, top, 12.0f));
    level.Add(Cairn(24.0f, top));
    // Thorns as deep as a grown stone is high.
    level.Add(LooseStone(31.3f, top));
    level.Add(Ground(32.0f, 43.0f, top - 2.4f, 10.0f));
    level.Add(Thorns(32.0f, 43.0f, top - 2.4f));
    level.Add(Lamp(Point(37.5f, 6.0f), Ember, 6.0f));
    level.Add(Ground(43.0f, 60.0f, top, 12.0f));
    level.Add(Cairn(47.0f, top));
    // An owl on a shelf watches where the slab over the thorns takes the
    // fox on: a stone set before it blinds it. Its sign stands where the fox
    // comes off the bridge, its board clear of the shelf and the owl.
    AddSign(level, 45.0f, top, "A stone before an owl\nblocks its sight");
    level.Add(Stone(Point(55.75f, top + 5.3f), 1.75f, 0.3f));
    level.Add(Owl(Point(56.3f, top + 6.4f), Vector(1.0f, -0.6f), Vector(1.0f, -1.0f)));
    level.Add(LooseStone(58.5f, top));
    level.Add(Ground(60.0f, 76.0f, 0.0f));
    level.Add(Thorns(60.0f, 76.0f, 0.0f));
    level.Add(Slab(Point(68.0f, top - 0.3f), 1.5f, 0, 5.0f, 2.5f));
    level.Add(Ground(76.0f, 92.0f, top, 12.0f));
    level.Add(Cairn(80.0f, top));
    // A wall two stones high: one as it lies and one grown make the stairs.
    level.Add(LooseStone(86.0f, top));
    level.Add(LooseStone(87.5f, top));
    level.Add(Ground(92.0f, 115.0f, top + 4.0f, 16.0f));
    level.Add(Lamp(Point(96.0f, top + 8.0f), Warm, 7.0f));
    level.Add(Exit(102.0f, top + 4.0f, "Rise"));
    level.Add(Music("music_moor01", "ambience_wind01"));
    AddLevelComponents(level, Color(0.45f, 0.5f, 0.8f, 1.0f), true);
    level.Write(path);
}

// The first half of the ending: the fox walks off by itself, the wisp and
// the camera drift away and the eyes of the moor open.
EntityBuilder FinaleFox(const Point& feet)
{
    EntityBuilder fox = Player(feet);
    auto finale = std::make_unique<Components::FinaleOne>(fox.Get());
    finale->CameraName = "Camera";
    finale->Wisp = "Wisp";
    finale->WispDest = "WispRest";
    finale->CameraDest = "CameraRest";
    finale->LightName = "HeartLight";
    finale->Eyes = "Eyes";
    finale->Trigger = "Heart";
    finale->CameraSpeed = 1.5f;
    finale->CameraSize = 6.0f;
    finale->CameraGrowth = 3.0f;
    finale->WispSpeed = 1.5f;
    finale->PlayerMoveDistance = 4.0f;
    finale->PlayerMoveSpeed = 2.0f;
    finale->OverlaySpeed = 0.6f;
    finale->LightGrowth = 6.0f;
    finale->TransitionTimer = 1.0f;
    finale->TransitionTimer2 = 1.5f;
    finale->WispLightTimer = 2.0f;
    fox.Add(std::move(finale));
    return fox;
}

// The rise to the heart of the moor, where everything the moor taught comes
// together: a watcher calmed with a fire jar, a slab over thorns, a stone
// grown into a step, an owl passed between its looks, a lift, a balloon up
// the last cliff and two more owls, past which the ending begins.
void Rise(const std::string& path)
{
    const float plateau = 3.4f;
    const float ledge = 7.4f;
    const float summit = 11.9f;
    LevelBuilder level("Rise");
    AddFoxAndNight(level, FinaleFox(Point(0.0f, 0.0f)), 0.0f, 175.0f);
    level.Add(Ground(-14.0f, 33.0f, 0.0f));
    level.Add(FireJar(5.0f, 0.0f));
    level.Add(Watcher(20.0f, 0.0f, 2.5f));
    level.Add(Ground(33.0f, 45.0f, -3.0f));
    level.Add(Thorns(33.0f, 45.0f, -3.0f));
    level.Add(Slab(Point(39.0f, -0.3f), 1.5f, 0, 3.5f, 3.0f));
    level.Add(Ground(45.0f, 54.0f, 0.0f));
    level.Add(Cairn(46.5f, 0.0f));
    level.Add(LooseStone(50.0f, 0.0f));
    AddSign(level, 48.0f, 0.0f, "Slow mode: hold a stone\nup, grow it into a step");
    level.Add(Ground(54.0f, 57.0f, -0.8f));
    level.Add(Ground(57.0f, 80.0f, plateau, 12.0f));
    level.Add(Cairn(61.0f, plateau));
    AddShelfOwl(level, 68.0f, plateau);
    level.Add(Ground(80.0f, 83.0f, 0.0f));
    level.Add(Thorns(80.0f, 83.0f, 0.0f));
    level.Add(Slab(Point(81.5f, ledge - 2.3f), 1.5f, 1, 2.0f, 2.0f));
    level.Add(Ground(83.0f, 96.0f, ledge, 12.0f));
    level.Add(Lamp(Point(86.0f, ledge + 3.5f), Ember, 6.0f));
    level.Add(Balloon(89.0f, ledge));
    level.Add(Ground(96.0f, 185.0f, summit, 12.0f));
    level.Add(Stone(Point(114.0f, summit + 1.0f), 0.8f, 1.0f));
    AddStumpOwl(level, 118.0f, summit, -1.0f);
    AddShelfOwl(level, 140.0f, summit);

    EntityBuilder heart("Heart", Point(155.0f, summit + 2.0f), 0.5f, 2.0f, 0);
    heart.Box(2.0f, 2.0f, false);
    level.Add(heart);
    level.Add(EntityBuilder("CameraRest", Point(165.0f, summit + 4.5f)));
    level.Add(EntityBuilder("WispRest", Point(171.0f, summit + 9.5f)));
    EntityBuilder light("HeartLight", Point(171.0f, summit + 5.5f));
    light.Light(Color(1.0f, 0.95f, 0.8f, 1.0f), 1.0f);
    level.Add(light);
    EntityBuilder eyes("Eyes", Point(171.0f, summit + 6.5f), 3.0f, 3.0f, -2);
    eyes.Model("ForestSpirit2Eyes.json", EntityBuilder::White, 1);
    level.Add(eyes);
    level.Add(Music("music_moor01", "ambience_cave01"));
    AddLevelComponents(level, Color(0.35f, 0.4f, 0.7f, 1.0f), true);
    level.Write(path);
}

EntityBuilder Picture(const std::string& name, const std::string& picture, const Point& at, float halfWidth,
                      float halfHeight, int zOrder)
{
    EntityBuilder entity(name, at, halfWidth, halfHeight, zOrder);
    entity.Sprite(picture);
    return entity;
}

// The second half of the ending: out of the white the forest wakes, a light
// rises through the night, and the camera comes down to the title and the
// names.
void FinaleTwo(const std::string& path)
{
    LevelBuilder level("FinaleTwo");
    EntityBuilder camera("Camera", Point(0.0f, 12.0f));
    camera.Add(std::make_unique<Components::Camera>(camera.Get(), 0.0f, 1.0f, 20.0f, 0.0f));
    level.Add(camera, CameraID);
    level.Add(Picture("AliveForestTop", "moor_hills_far.png", Point(0.0f, 10.0f), 20.0f, 6.0f, -3));
    level.Add(Picture("AliveForestBottom", "moor_hills_near.png", Point(0.0f, 6.0f), 20.0f, 5.0f, -2));
    level.Add(Picture("DeadForest", "bg7_test2.png", Point(0.0f, 12.0f), 20.0f, 11.25f, -1));
    level.Add(Picture("Pulse", "LinearFalloff.png", Point(0.0f, 0.0f), 1.5f, 1.5f, 2));
    level.Add(Picture("Logo", "Title.png", Point(0.0f, -40.0f), 5.0f, 5.0f, 0));
    level.Add(Picture("Credits", "Credits.png", Point(0.0f, -52.0f), 5.0f, 5.0f, 0));

    EntityBuilder rumble("Rumble", Point(0.0f, 0.0f));
    auto emitter = std::make_unique<Components::SoundEmitter>(rumble.Get());
    emitter->StartSound = "event_earthquake_rumble01";
    rumble.Add(std::move(emitter));
    level.Add(rumble);

    EntityBuilder director("Finale", Point(0.0f, 0.0f));
    auto finale = std::make_unique<Components::FinaleTwo>(director.Get());
    finale->DeadForest = "DeadForest";
    finale->AliveForestTop = "AliveForestTop";
    finale->AliveForestBottom = "AliveForestBottom";
    finale->PulseObject = "Pulse";
    finale->Logo = "Logo";
    finale->Credits = "Credits";
    finale->CameraName = "Camera";
    finale->StartFadeInTime = 1.5f;
    finale->DelayToFadeOut1 = 1.0f;
    finale->FadeOut1Time = 1.0f;
    finale->ScreenShakeAmount = 0.5f;
    finale->DelayToFadeIn1 = 0.5f;
    finale->FadeIn1Time = 1.5f;
    finale->PulseSpeed = 6.0f;
    finale->DelayToFadeOut2 = 2.5f;
    finale->FadeOut2Time = 2.0f;
    finale->DelayToFadeIn2 = 0.5f;
    finale->FadeIn2Time = 1.0f;
    finale->ScrollSpeed = 4.0f;
    finale->CreditsDelay = 2.5f;
    finale->RumbleSound = "event_earthquake_rumble01";
    finale->Music = "music_finale01";
    director.Add(std::move(finale));
    level.Add(director);
    AddLevelComponents(level, Color(1.0f, 1.0f, 1.0f, 1.0f), false);
    level.Write(path);
}

void WriteGameList(const std::string& assets, const std::vector<std::string>& files)
{
    ArraySerializer levels;
    for (const std::string& file : files)
    {
        Serializer entry;
        entry.WriteString("File", file);
        levels.Append(entry);
    }
    Serializer game;
    game.Append(levels, "Levels");
    game.Append(ArraySerializer(), "Assets");
    WriteDocument(game, assets + "/Game.json");
}
}

void WriteMoorLevels(const std::string& assets)
{
    ReadSignFont(assets);
    // What the fox throws in the moor, at the size of the moor's pieces (the
    // how-to-play screen has blueprints of its own, drawn larger).
    for (const auto& [blueprint, file] : {std::pair(Balloon(0.0f, 0.0f), "MoorBalloon"),
                                          std::pair(ThrownFireJar(), "MoorFireJar")})
        WriteDocument(blueprint.Blueprint(), assets + "/blueprints/" + file);
    const std::pair<std::string, void (*)(const std::string&)> levels[] = {
        {"levels/Moor.json", Moor},   {"levels/Fen.json", Fen},     {"levels/Hollow.json", Hollow},
        {"levels/Roost.json", Roost}, {"levels/Scree.json", Scree}, {"levels/Rise.json", Rise},
        {"levels/FinaleTwo.json", FinaleTwo}};
    std::vector<std::string> files;
    for (const auto& [file, write] : levels)
    {
        write(assets + "/" + file);
        files.push_back(file);
    }
    WriteGameList(assets, files);
}
