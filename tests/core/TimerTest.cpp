/*
 * Checks a timer's name and bounds on its readings, without waiting.
 */
#include "engine/core/Timer.h"

#include <gtest/gtest.h>

TEST(Timer, KeepsItsNameAndNeverRunsBackwards)
{
    VantorEngine::Timer timer("Pause");
    EXPECT_EQ(timer.GetName(), "Pause");
    const double first = timer.GetTime();
    const double second = timer.GetTime();
    EXPECT_GE(first, 0.0);
    // Equal readings pass, as both calls may share one clock tick.
    EXPECT_GE(second, first);
    timer.Reset();
    EXPECT_GE(timer.GetTime(), 0.0);
}
