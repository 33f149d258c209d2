/*
 * Turns bytes into timed input events and feeds them to a level frame by frame. ReadScript decodes
 * the frames, SetScript stores them and primes the frame-rate controller, and each Update pushes
 * one event, sets the following frame's length and runs the level. Next is the index of the first
 * frame not yet played. The global engine must be in place before SetScript or Update is called.
 */
#include "fuzz/ScriptedLevel.h"

#include <algorithm>
#include <iterator>

#include "engine/modules/Engine.h"

namespace Fuzzing
{
namespace
{
constexpr std::size_t BytesPerFrame = 4;
constexpr int LeftButton = 1;
constexpr int RightButton = 3;

// Every key some component of the game listens for: walking, jumping,
// throwing, the transform mode, pausing, the checkpoint's restore, scaling,
// and the automatic play, next level and no-damage switches.
constexpr SDL_Keycode Keys[] = {'a', 'd', 'w', 'e', ' ', SDLK_ESCAPE, 'p', 'r', 'f', 'b', 'n', 'm'};
constexpr int Buttons[] = {LeftButton, RightButton};
// Twelve keys give 24 events and two buttons give 4, so EventKinds comes to 30.
constexpr std::size_t KeyEvents = 2 * std::size(Keys);
constexpr std::size_t ButtonEvents = 2 * std::size(Buttons);
// Nothing, each key down and up, a pointer move, each button down and up.
constexpr std::size_t EventKinds = 1 + KeyEvents + 1 + ButtonEvents;

// Even indices press and odd ones release: 5 releases Keys[2], the w. The window ID stays 0, which
// SentEventsOnly lets through.
SDL_Event KeyEvent(std::size_t index)
{
    SDL_Event event{};
    const bool down = index % 2 == 0;
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = Keys[index / 2];
    return event;
}

// Index 0 moves the pointer; 1 and 2 press and release the left button, 3 and 4 the right.
SDL_Event PointerEvent(std::size_t index, int x, int y)
{
    SDL_Event event{};
    if (index == 0)
    {
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }
    const bool down = index % 2 == 1;
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = static_cast<Uint8>(Buttons[(index - 1) / 2]);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event ScriptedEvent(std::uint8_t kind, int x, int y)
{
    // Wraps the byte onto the 30 kinds: 0 is nothing, 1 to 24 are keys, 25 is the move and 26 to
    // 29 are buttons, so 55 is a move as well.
    const std::size_t index = kind % EventKinds;
    if (index == 0)
        return SDL_Event{};
    if (index <= KeyEvents)
        return KeyEvent(index - 1);
    return PointerEvent(index - 1 - KeyEvents, x, y);
}
}

ScriptedLevel::ScriptedLevel(const std::string& file) : Level(file)
{
}

std::vector<ScriptedLevel::Frame> ScriptedLevel::ReadScript(const std::uint8_t* data, std::size_t size, int width,
                                                            int height)
{
    std::vector<Frame> frames;
    // Leftover bytes short of a whole frame are dropped: 11 bytes give two frames.
    const std::size_t count = std::min(size / BytesPerFrame, MaxFrames);
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint8_t* bytes = data + i * BytesPerFrame;
        const double seconds = ShortestFrame + (LongestFrame - ShortestFrame) * bytes[0] / 255.0;
        // Dividing by 256 keeps the position inside the window: 255 in a width of 64 gives 63.
        const int x = bytes[2] * width / 256;
        const int y = bytes[3] * height / 256;
        frames.push_back({seconds, ScriptedEvent(bytes[1], x, y)});
    }
    if (frames.empty())
        frames.push_back({1.0 / 60.0, SDL_Event{}});
    return frames;
}

void ScriptedLevel::SetScript(std::vector<Frame> frames)
{
    Script = std::move(frames);
    Next = 0;
    // Must come before the empty frame below, which records the length set here.
    TimeNextFrame();
    // The step is the last frame's length, so one empty frame sets it.
    VantorEngine::Modules::FrameRateController& controller = VantorEngine::GlobalEngine->GetFrameRateController();
    controller.StartFrame();
    controller.EndFrame();
}

void ScriptedLevel::Update()
{
    if (Next < Script.size())
    {
        SDL_Event event = Script[Next++].Event;
        if (event.type != 0)
            SDL_PushEvent(&event);
        // Next has already moved on, so this sets the length of the following frame. After the
        // last one the old length stays.
        TimeNextFrame();
    }
    Level::Update();
    // Checked after the level's own update, so Quit replaces an action the level set during it.
    if (Next >= Script.size())
        VantorEngine::GlobalEngine->GetGameStateManager().SetAction(VantorEngine::Modules::Quit);
}

void ScriptedLevel::TimeNextFrame()
{
    if (Next < Script.size())
        VantorEngine::GlobalEngine->GetFrameRateController().UseFixedFrameTime(Script[Next].Seconds);
}
}
