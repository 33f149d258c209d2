/*
 * Gives each component class its own power of two in a 64-bit number, so a set of classes is the
 * OR of its bits and one AND can test for it. Entity keeps such a mask of what it holds and
 * refuses a second component with the same bit. Stored components are recognised by this number
 * under "Type", so moving a bit makes existing data load as another class.
 */
#pragma once

#include <cstdint>

namespace VantorEngine
{
// One bit per component class; as a mask, any combination of them.
using ComponentType = std::uint64_t;

// The bit of every component class. Level components carry the bit of the
// component class of the same name; Renderer belongs to the renderer level
// component alone.
namespace ComponentTypes
{
constexpr ComponentType Transform = 1ull << 0;
constexpr ComponentType CharacterController = 1ull << 1;
constexpr ComponentType Physics = 1ull << 2;
constexpr ComponentType Collision = 1ull << 3;
constexpr ComponentType Camera = 1ull << 4;
constexpr ComponentType Sprite = 1ull << 5;
constexpr ComponentType Model = 1ull << 6;
constexpr ComponentType SpriteText = 1ull << 7;
// Has no row in ComponentFactory, so a stored component of type 256 is logged as unknown and left
// out.
constexpr ComponentType Renderer = 1ull << 8;
constexpr ComponentType Light = 1ull << 9;
constexpr ComponentType SoundEmitter = 1ull << 10;
constexpr ComponentType DragWithMouse = 1ull << 11;
constexpr ComponentType ScaleWithKeyboard = 1ull << 12;
constexpr ComponentType TransformModeControls = 1ull << 13;
constexpr ComponentType Menu = 1ull << 14;
constexpr ComponentType VisionCone = 1ull << 15;
constexpr ComponentType EnemyAI = 1ull << 16;
constexpr ComponentType FadeWithDistance = 1ull << 17;
constexpr ComponentType Follow = 1ull << 18;
constexpr ComponentType ChangeLevelOnCollide = 1ull << 19;
constexpr ComponentType BackgroundMusic = 1ull << 20;
constexpr ComponentType ParticleSystem = 1ull << 21;
constexpr ComponentType ParticleEmitter = 1ull << 22;
constexpr ComponentType SimpleParticleDynamics = 1ull << 23;
constexpr ComponentType ParticleColorAnimator = 1ull << 24;
constexpr ComponentType Parallax = 1ull << 25;
constexpr ComponentType Occluder = 1ull << 26;
constexpr ComponentType Checkpoint = 1ull << 27;
constexpr ComponentType Health = 1ull << 28;
constexpr ComponentType EnemyPace = 1ull << 29;
constexpr ComponentType OwlAI = 1ull << 30;
constexpr ComponentType MovingPlatform = 1ull << 31;
// From here on the values need more than 32 bits: this one is 4294967296, so a mask must stay 64
// bits wide wherever it is kept.
constexpr ComponentType UsefulObject = 1ull << 32;
constexpr ComponentType UsefulObjectInventory = 1ull << 33;
constexpr ComponentType DamageOnCollide = 1ull << 34;
constexpr ComponentType BackgroundMask = 1ull << 35;
constexpr ComponentType FinaleTwo = 1ull << 36;
constexpr ComponentType FinaleOne = 1ull << 37;
constexpr ComponentType Autoplay = 1ull << 38;
}
}
