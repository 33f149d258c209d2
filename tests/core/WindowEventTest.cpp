/*
 * Compares seven entries of the window event name table with SDL's own constants, so a shifted
 * table fails.
 */
#include "engine/core/WindowEvent.h"

#include <SDL.h>
#include <gtest/gtest.h>

TEST(WindowEvent, NamesFollowSdlsWindowEventIds)
{
    struct Case
    {
        int SdlId;
        const char* Name;
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT_SHOWN, "Shown"},
        {SDL_WINDOWEVENT_EXPOSED, "Exposed"},
        {SDL_WINDOWEVENT_MINIMIZED, "Minimized"},
        {SDL_WINDOWEVENT_MAXIMIZED, "Maximized"},
        {SDL_WINDOWEVENT_FOCUS_GAINED, "FocusGained"},
        {SDL_WINDOWEVENT_FOCUS_LOST, "FocusLost"},
        {SDL_WINDOWEVENT_CLOSE, "Close"},
    };
    // SDL numbers its events from SDL_WINDOWEVENT_NONE at 0, which the table leaves out, so SHOWN
    // (1) is looked up at index 0.
    for (const Case& c : cases)
        EXPECT_EQ(VantorEngine::WindowEventNames[c.SdlId - 1], c.Name);
}
