#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/Level.h"

namespace Fuzzing
{
// A level file played by a script of frames: each frame has its own length
// and at most one key or pointer event, which goes into SDL's queue just
// before the frame, so the input module reports it as it reports a player's.
// The game-state manager is told to quit after the last scripted frame,
// restarts and level changes included.
class ScriptedLevel : public VantorEngine::Level
{
public:
    struct Frame
    {
        double Seconds;
        // Type 0 sends nothing.
        SDL_Event Event;
    };

    // The longest script; longer ones are cut.
    static constexpr std::size_t MaxFrames = 300;
    // Every frame lasts between these.
    static constexpr double ShortestFrame = 1.0 / 240.0;
    static constexpr double LongestFrame = 1.0 / 4.0;

    explicit ScriptedLevel(const std::string& file);

    // Reads a script from bytes, four a frame: the frame's length, which
    // event of a fixed set (the game's keys down and up, the pointer moving,
    // left and right buttons down and up, or none) and where the pointer is,
    // across and up a window of width by height pixels. Always at least one
    // frame: no bytes give one plain frame of a sixtieth of a second.
    static std::vector<Frame> ReadScript(const std::uint8_t* data, std::size_t size, int width, int height);

    // Sets the script and the first frame's length, for the next run.
    void SetScript(std::vector<Frame> frames);

    void Update() override;

private:
    // The frame time the frame controller records at the end of this frame,
    // which is the step of the next.
    void TimeNextFrame();

    std::vector<Frame> Script;
    std::size_t Next = 0;
};
}
