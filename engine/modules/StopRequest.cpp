#include "engine/modules/StopRequest.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include <SDL.h>

#include "engine/platform/Clock.h"
#include "engine/platform/Process.h"

namespace VantorEngine::Modules
{
namespace
{
// Asked once an entity by loops that also run every frame, so the clock is
// read only every so many asks.
constexpr unsigned AsksPerClockReading = 64;

bool WindowCloseWaiting()
{
    static unsigned asks = 0;
    static std::int64_t lastLook = 0;
    if (++asks % AsksPerClockReading != 0)
        return false;
    const std::int64_t now = Platform::Clock::Now();
    if (now - lastLook < Platform::Clock::Frequency() / 10 || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    lastLook = now;
    // The events stay queued for the next poll, where the quit event that
    // follows a close becomes the Quit action. A quit event alone may have
    // been put there on purpose, to end the loop after this frame.
    SDL_PumpEvents();
    SDL_Event waiting[64];
    const int count = SDL_PeepEvents(waiting, static_cast<int>(std::size(waiting)), SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    return std::any_of(waiting, waiting + std::max(count, 0),
                       [](const SDL_Event& event) { return event.window.event == SDL_WINDOWEVENT_CLOSE; });
}
}

bool StopRequest::Made()
{
    return Platform::Process::StopRequested() || WindowCloseWaiting();
}

void StopRequest::Check()
{
    if (Made())
        throw StopRequest();
}
}
