/*
 * Builds an engine for a test and feeds it input through SDL's event queue. The constructor
 * prepares the profile folder before the first engine is made, MakeEngine can swap in one with
 * other states, and RunMainLoop then drives it.
 */
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <filesystem>

namespace Testing
{
EngineFixture::EngineFixture() : Profile("USERPROFILE", Folder.Path() + "/home")
{
    std::filesystem::create_directories(Folder.Path() + "/home/Documents");
    MakeEngine({});
}

EngineFixture::~EngineFixture()
{
    // The engine goes while Folder, Profile and Output still exist, and events left unread are
    // dropped so that no later test receives them.
    Engine.reset();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Lets SDL release what it set up behind the events subsystem (D-Bus).
    SDL_Quit();
}

void EngineFixture::MakeEngine(std::vector<VantorEngine::State*> states)
{
    // Read before the reset: the old engine is destroyed before the new one is built, so the two
    // never exist at once.
    VantorEngine::Window* window = Engine ? Engine->Window : nullptr;
    Engine.reset();
    Engine = std::make_unique<VantorEngine::Engine>(std::move(states), 60, VantorEngine::DebugFlags());
    Engine->GetFrameRateController().UseFixedFrameTime(FrameTime);
    Engine->Window = window;
    Engine->GetInput().SetWindow(window);
}

void EngineFixture::RunMainLoop()
{
    Engine->GetGameStateManager().Initialize();
    Engine->GetGameStateManager().Run();
}

void EngineFixture::PushKey(Uint32 type, SDL_Keycode key, bool repeat)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    SDL_PushEvent(&event);
}

void EngineFixture::PushWindowEvent(Uint8 kind, Uint32 windowID)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    event.window.windowID = windowID;
    SDL_PushEvent(&event);
}

void EngineFixture::PushQuit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

std::vector<std::string> EngineFixture::LinesWithout(const std::vector<std::string>& skipped) const
{
    std::vector<std::string> lines = Output.Lines();
    // A line goes only when it equals a skipped one in full, and every repeat of it goes too; the
    // rest keep their order.
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&skipped](const std::string& line) {
                                   return std::find(skipped.begin(), skipped.end(), line) != skipped.end();
                               }),
                lines.end());
    return lines;
}
}
