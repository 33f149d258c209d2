/*
 * Checks how far one step goes along a leg that runs from -Length to +Length. Along works out the
 * distance and whether the leg ends but leaves the position alone, while Take also moves the
 * covered value on and puts it back to -Length when the leg ends. The last test sends infinities,
 * NaN and negative numbers through Take and expects finite results.
 */
#include "engine/math/LegStep.h"

#include <gtest/gtest.h>

#include "tests/support/NotFinite.h"

using VantorEngine::LegStep;

TEST(LegStep, TheStepThatReachesTheEndStopsThere)
{
    struct Case
    {
        const char* Name;
        float Covered;
        float Step;
        // What is left of the leg caps the step: from 4.75 there remains 5 - 4.75 = 0.25, and from
        // -4 a step of 60 goes 9.
        float Distance;
        bool Ends;
    };
    // A leg of 5.
    const Case cases[] = {
        {"well short", 1.0f, 0.5f, 0.5f, false},
        {"from the far side", -5.0f, 0.5f, 0.5f, false},
        {"onto the end", 4.5f, 0.5f, 0.5f, true},
        {"past the end", 4.75f, 0.5f, 0.25f, true},
        {"a stall's worth past it", -4.0f, 60.0f, 9.0f, true},
        {"already there", 5.0f, 0.5f, 0.0f, true},
        {"already beyond", 5.5f, 0.5f, 0.0f, true},
        {"no time", 1.0f, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        const LegStep step = LegStep::Along(c.Covered, c.Step, 5.0f);
        // The inputs are whole numbers, halves and quarters, which floats hold exactly, so no
        // tolerance is needed.
        EXPECT_EQ(step.Distance, c.Distance) << c.Name;
        EXPECT_EQ(step.Ends, c.Ends) << c.Name;
    }
}

// Back and forth between -5 and 5: a leg that ends starts the next one at -5.
TEST(LegStep, TakingAStepMovesOnAlongThePath)
{
    struct Case
    {
        const char* Name;
        float Covered;
        float Step;
        float CoveredAfter;
        float Distance;
    };
    // The part of a step beyond the end is dropped, not carried into the next leg: 60 from 4.75
    // still lands on -5.
    const Case cases[] = {
        {"on the way", 1.0f, 0.5f, 1.5f, 0.5f},
        {"onto the end", 4.5f, 0.5f, -5.0f, 0.5f},
        {"past the end", 4.75f, 60.0f, -5.0f, 0.25f},
    };
    for (const Case& c : cases)
    {
        // Take changes its first argument, so it gets a copy of the table's value.
        float covered = c.Covered;
        const LegStep step = LegStep::Take(covered, c.Step, 5.0f);
        EXPECT_EQ(covered, c.CoveredAfter) << c.Name;
        EXPECT_EQ(step.Distance, c.Distance) << c.Name;
    }
}

// Numbers from a file can be anything: a leg is at most LongestLeg long, a
// step that is no positive number goes nowhere, and covered below the far
// end (or no number at all) counts as the far end.
TEST(LegStep, NumbersOutOfMeasureMakeABoundedStep)
{
    using Testing::Infinity;
    using Testing::NaN;
    constexpr float longest = LegStep::LongestLeg;
    struct Case
    {
        const char* Name;
        float Covered;
        float Step;
        float Length;
        float Distance;
        bool Ends;
        float CoveredAfter;
    };
    // A NaN or negative length counts as 0, so the leg ends at once. A NaN covered value starts
    // from -5, and 0.5 more gives -4.5; from -Infinity the whole way of 10 is walked.
    const Case cases[] = {
        {"endless leg, endlessly covered", Infinity, 0.5f, Infinity, 0.0f, true, -longest},
        {"endless leg at endless speed", 0.0f, Infinity, Infinity, longest, true, -longest},
        {"endless way back", -Infinity, Infinity, 5.0f, 10.0f, true, -5.0f},
        {"no length", 0.0f, 0.5f, NaN, 0.0f, true, 0.0f},
        {"length below nothing", 0.0f, 0.5f, -5.0f, 0.0f, true, 0.0f},
        {"no way covered", NaN, 0.5f, 5.0f, 0.5f, false, -4.5f},
        {"no step", 1.0f, NaN, 5.0f, 0.0f, false, 1.0f},
        {"a step back", 1.0f, -0.5f, 5.0f, 0.0f, false, 1.0f},
    };
    for (const Case& c : cases)
    {
        float covered = c.Covered;
        const LegStep step = LegStep::Take(covered, c.Step, c.Length);
        EXPECT_EQ(step.Distance, c.Distance) << c.Name;
        EXPECT_EQ(step.Ends, c.Ends) << c.Name;
        // EXPECT_EQ takes 0 and -0 as equal, so either sign passes for a leg of no length.
        EXPECT_EQ(covered, c.CoveredAfter) << c.Name;
    }
}
