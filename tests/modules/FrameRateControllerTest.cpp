/*
 * Checks the times the controller reports for a frame, feeding it a fixed frame length so that no
 * result depends on the speed of the machine. Where a frame is needed, the length and the scale
 * are set first, RunFrame completes it, and only then are the times read.
 */
#include "engine/modules/FrameRateController.h"

#include <gtest/gtest.h>

using VantorEngine::Modules::FrameRateController;

namespace
{
void RunFrame(FrameRateController& controller)
{
    controller.StartFrame();
    controller.EndFrame();
}
}

TEST(FrameRateController, DtIsZeroBeforeTheFirstFrame)
{
    const FrameRateController controller(60, 0.5);
    EXPECT_EQ(controller.GetDt(), 0.0);
    EXPECT_EQ(controller.GetUnscaledDt(), 0.0);
    EXPECT_EQ(controller.GetTimeScale(), 0.5);
}

TEST(FrameRateController, FrameTimeFollowsTheRate)
{
    struct Case
    {
        int FrameRate;
        double FrameTime;
    };
    // A rate of zero or below cannot be turned into a length, so 0 and -5 are both expected to
    // give the 1/60 of a rate of 60.
    const Case cases[] = {{60, 1.0 / 60}, {30, 1.0 / 30}, {0, 1.0 / 60}, {-5, 1.0 / 60}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(FrameRateController(c.FrameRate, 1.0).GetFrameTime(), c.FrameTime) << c.FrameRate;
}

TEST(FrameRateController, FixedFrameTimeScaledAndUnscaled)
{
    struct Case
    {
        double TimeScale;
        double Scaled;
    };
    const Case cases[] = {{1.0, 0.016}, {0.25, 0.004}, {0.0, 0.0}, {2.0, 0.032}};
    // One controller runs all the cases, so a new scale has to take hold with the next frame: 0.25
    // turns 0.016 into 0.004.
    FrameRateController controller(60, 1.0);
    controller.UseFixedFrameTime(0.016);
    for (const Case& c : cases)
    {
        controller.SetTimeScale(c.TimeScale);
        RunFrame(controller);
        EXPECT_DOUBLE_EQ(controller.GetUnscaledDt(), 0.016) << c.TimeScale;
        EXPECT_DOUBLE_EQ(controller.GetDt(), c.Scaled) << c.TimeScale;
    }
}

// A frame that overran is taken as long as it ran, scaled or not; only the
// step of motion and collision stops at a quarter second (a longer frame
// moves bodies in slow motion).
TEST(FrameRateController, LongFramesKeepTheirLengthAndMoveBodiesAQuarterSecondAtMost)
{
    struct Case
    {
        double Measured;
        double TimeScale;
        double UnscaledMotion;
        double Motion;
    };
    // The limit comes before the scale: 4.0 is cut to 0.25 and then halved to 0.125, and 1e300
    // scaled by 2.0 gives 0.5. Cutting after scaling would give 0.25 in both.
    const Case cases[] = {{0.04, 1.0, 0.04, 0.04}, {0.25, 1.0, 0.25, 0.25}, {0.26, 1.0, 0.25, 0.25},
                          {4.0, 1.0, 0.25, 0.25},  {4.0, 0.5, 0.25, 0.125}, {1e300, 2.0, 0.25, 0.5}};
    FrameRateController controller(60, 1.0);
    for (const Case& c : cases)
    {
        controller.UseFixedFrameTime(c.Measured);
        controller.SetTimeScale(c.TimeScale);
        RunFrame(controller);
        EXPECT_DOUBLE_EQ(controller.GetUnscaledDt(), c.Measured) << c.Measured;
        EXPECT_DOUBLE_EQ(controller.GetDt(), c.Measured * c.TimeScale) << c.Measured << " scaled by " << c.TimeScale;
        EXPECT_DOUBLE_EQ(controller.GetUnscaledMotionDt(), c.UnscaledMotion) << c.Measured;
        EXPECT_DOUBLE_EQ(controller.GetMotionDt(), c.Motion) << c.Measured << " scaled by " << c.TimeScale;
    }
}
