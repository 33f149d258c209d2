#include "engine/modules/StopRequest.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/WindowFixture.h"

namespace
{
using VantorEngine::Modules::StopRequest;
using StopRequestTest = Testing::WindowFixture;

// Asks as a long build does, an entity at a time, sleeping enough between
// asks that the window system's queue is looked at at least twice.
bool SeenWithinManyAsks()
{
    for (int ask = 1; ask <= 8000; ++ask)
    {
        if (StopRequest::Made())
            return true;
        if (ask % 64 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Closing the window while nothing polls is seen by the work under way; the
// close stays queued for the next poll. A quit event alone may have been put
// there to end the loop after the frame, so the frame goes on.
TEST_F(StopRequestTest, AWindowClosedBetweenPollsIsSeenAndStaysQueued)
{
    PushQuit();
    EXPECT_FALSE(SeenWithinManyAsks());

    PushWindowEvent(SDL_WINDOWEVENT_CLOSE, 7);
    EXPECT_TRUE(SeenWithinManyAsks());
    Output.Clear();
    Engine->GetInput().Poll();
    const std::vector<std::string> lines = Output.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Window 7 closed"), lines.end());
}
}
