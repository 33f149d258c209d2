/*
 * Pins the streamed text of a wheel event, which opens with its own name.
 */
#include "engine/core/MouseWheelEvent.h"

#include <sstream>

#include <gtest/gtest.h>

TEST(MouseWheelEvent, TextFormStartsWithTheName)
{
    std::ostringstream text;
    text << VantorEngine::MouseWheelEvent("MouseWheel", -1, 2);
    EXPECT_EQ(text.str(), "MouseWheel:\nHorizontal: -1\nVertical: 2");
}
