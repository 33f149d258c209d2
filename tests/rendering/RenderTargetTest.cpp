#include "engine/rendering/RenderTarget.h"

#include <functional>
#include <string>

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "engine/core/GraphicsException.h"
#include "tests/support/WindowFixture.h"

namespace
{
class RenderTargetTest : public Testing::WindowFixture
{
};

// The text a failure to make a target throws; empty when nothing is thrown.
std::string Failure(const std::function<void()>& make)
{
    try
    {
        make();
    }
    catch (const VantorEngine::GraphicsException& failure)
    {
        return failure.GetInfo();
    }
    return "";
}

// A target the driver cannot make (out of memory, as a rule) is not drawn
// into, which would end in a crash inside the driver: its line ends the game.
TEST_F(RenderTargetTest, ATargetTheDriverCannotMakeThrowsItsLine)
{
    GLint largestSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestSide);
    const std::string line = "ERROR CREATING LIGHTING FRAMEBUFFER";
    EXPECT_EQ(Failure([&] { VantorEngine::RenderTarget(16, 16, line); }), "");
    EXPECT_EQ(Failure([&] { VantorEngine::RenderTarget(0, 0, line); }), line);
    EXPECT_EQ(Failure([&] { VantorEngine::RenderTarget(largestSide + 1, 1, line); }), line);
    VantorEngine::RenderTarget target(16, 16, line);
    EXPECT_EQ(Failure([&] { target.Resize(0, 0); }), line);
}
}
