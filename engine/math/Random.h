#pragma once

namespace VantorEngine
{
// The game's one shared random sequence: the classic C library generator
// (15-bit values, 0 to 32767), never seeded, so every run draws the same
// numbers and particle bursts and autoplay timings repeat from run to run.

// The next raw value of the sequence, 0 to 32767.
int NextRandom();

// min plus a fresh value modulo (max - min): in [min, max) for max > min.
// An empty range (max == min) gives min.
int RandomInt(int min, int max);

// A value between min and max, both ends included; min may exceed max.
float RandomFloat(float min, float max);

// Seeds the sequence from the wall clock; the game itself never calls it.
void SeedRandom();

// Tests only: restarts the sequence from its first value.
void ResetRandom();
}
