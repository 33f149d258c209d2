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

// However long a frame ran, gameplay steps by a quarter second at most (a
// longer frame plays in slow motion); the measured time is kept as it was.
TEST(FrameRateController, LongFramesStepAQuarterSecondAtMost)
{
    struct Case
    {
        double Measured;
        double TimeScale;
        double Unscaled;
        double Scaled;
    };
    const Case cases[] = {{0.1, 1.0, 0.1, 0.1},   {0.25, 1.0, 0.25, 0.25}, {0.26, 1.0, 0.25, 0.25},
                          {4.0, 1.0, 0.25, 0.25}, {4.0, 0.5, 0.25, 0.125}, {1e300, 2.0, 0.25, 0.5}};
    FrameRateController controller(60, 1.0);
    for (const Case& c : cases)
    {
        controller.UseFixedFrameTime(c.Measured);
        controller.SetTimeScale(c.TimeScale);
        RunFrame(controller);
        EXPECT_DOUBLE_EQ(controller.GetMeasuredDt(), c.Measured) << c.Measured;
        EXPECT_DOUBLE_EQ(controller.GetUnscaledDt(), c.Unscaled) << c.Measured;
        EXPECT_DOUBLE_EQ(controller.GetDt(), c.Scaled) << c.Measured << " scaled by " << c.TimeScale;
    }
}
