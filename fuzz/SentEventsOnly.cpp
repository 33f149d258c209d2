/*
 * Installs an SDL event filter for the object's lifetime that drops window, key, text and mouse
 * events naming a window.
 */
#include "fuzz/SentEventsOnly.h"

#include <SDL.h>

namespace Fuzzing
{
namespace
{
// Returning 0 drops the event and 1 keeps it; types not listed pass.
int KeepDisplayEventsOut(void*, SDL_Event* event)
{
    switch (event->type)
    {
    case SDL_WINDOWEVENT: return event->window.windowID == 0;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event->key.windowID == 0;
    case SDL_TEXTINPUT: return event->text.windowID == 0;
    case SDL_MOUSEMOTION: return event->motion.windowID == 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event->button.windowID == 0;
    case SDL_MOUSEWHEEL: return event->wheel.windowID == 0;
    default: return 1;
    }
}
}

SentEventsOnly::SentEventsOnly()
{
    SDL_SetEventFilter(KeepDisplayEventsOut, nullptr);
}

SentEventsOnly::~SentEventsOnly()
{
    // Leaves no filter at all, even if one was set before.
    SDL_SetEventFilter(nullptr, nullptr);
}
}
