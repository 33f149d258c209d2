/*
 * Pins the streamed text of a motion event: four labelled lines, without its name.
 */
#include "engine/core/MouseMotionEvent.h"

#include <sstream>

#include <gtest/gtest.h>

TEST(MouseMotionEvent, TextFormListsEveryNumber)
{
    std::ostringstream text;
    text << VantorEngine::MouseMotionEvent("MouseMotion", 10, -20, 3, -4);
    EXPECT_EQ(text.str(), "X: 10\nY: -20\nRelative X: 3\nRelative Y: -4");
}
