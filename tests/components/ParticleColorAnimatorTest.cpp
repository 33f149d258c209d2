/*
 * Checks that the animator tints live particles by how much of their life is spent, and that its
 * list of colours survives loading and saving. ColorAt puts a single grey particle into the
 * fixture's particle system, updates the animator once and hands back the colour, so a grey result
 * means the particle was left alone. The later tests skip the particles and look at the colour
 * list itself, or at an update with no particle system left.
 */
#include "engine/components/ParticleColorAnimator.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tests/components/ParticleTesting.h"

using VantorEngine::Color;
using VantorEngine::Components::ParticleColorAnimator;

namespace
{
const Color Red(1.0f, 0.0f, 0.0f, 1.0f);
const Color Green(0.0f, 1.0f, 0.0f, 1.0f);
const Color Blue(0.0f, 0.0f, 1.0f, 1.0f);
const Color Grey(0.5f, 0.5f, 0.5f, 1.0f);

class ParticleColorAnimatorTest : public Testing::ParticleFixture
{
protected:
    // The colour a particle with life left of maxLife shows after one update;
    // it starts grey.
    Color ColorAt(ParticleColorAnimator& animator, float life, float maxLife)
    {
        // Clears out the particle of the case before, so that the one spawned next is the only one
        // alive.
        KillAll();
        VantorEngine::Particle& particle = Spawn(life, maxLife);
        // No blend of two of the colours used here gives this grey, so it can't be mistaken for an
        // animated result.
        particle.Color = Grey;
        animator.Update();
        return particle.Color;
    }
};

void ExpectColor(const Color& actual, const Color& expected, const std::string& label)
{
    EXPECT_FLOAT_EQ(actual.GetR(), expected.GetR()) << label;
    EXPECT_FLOAT_EQ(actual.GetG(), expected.GetG()) << label;
    EXPECT_FLOAT_EQ(actual.GetB(), expected.GetB()) << label;
    EXPECT_FLOAT_EQ(actual.GetA(), expected.GetA()) << label;
}

TEST_F(ParticleColorAnimatorTest, ParticlesPassThroughTheColoursAsTheyAge)
{
    struct Case
    {
        float Life;
        float MaxLife;
        Color Expected;
    };
    // NaN compares false with every number, so a check that only turns away values out of range
    // would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Three colours make two spans, and the spent share of life picks the place along them. With
    // 0.25 of 1 left, 0.75 is spent and 0.75 * 2 = 1.5: halfway from the second colour, green, to
    // the third, blue.
    const Case cases[] = {
        {1.0f, 1.0f, Red},
        {0.5f, 1.0f, Green},
        {0.25f, 1.0f, Color(0.0f, 0.5f, 0.5f, 1.0f)},
        // At the very end, before birth, or without a life to measure: kept.
        {0.0f, 1.0f, Grey},
        {2.0f, 1.0f, Grey},
        {0.0f, 0.0f, Grey},
        {1.0f, 0.0f, Grey},
        {nan, 1.0f, Grey},
    };
    ParticleColorAnimator animator(Effect, true);
    animator.Colors = {Red, Green, Blue};
    for (const Case& c : cases)
        ExpectColor(ColorAt(animator, c.Life, c.MaxLife), c.Expected,
                    std::to_string(c.Life) + " of " + std::to_string(c.MaxLife));
}

TEST_F(ParticleColorAnimatorTest, FewerThanTwoColoursOrInactiveChangeNothing)
{
    struct Case
    {
        bool Active;
        std::vector<Color> Colors;
    };
    // The last case has colours enough and is stopped by Active alone; at half its life an active
    // animator would mix red and green.
    const Case cases[] = {{true, {}}, {true, {Red}}, {false, {Red, Green}}};
    for (const Case& c : cases)
    {
        ParticleColorAnimator animator(Effect, c.Active);
        animator.Colors = c.Colors;
        ExpectColor(ColorAt(animator, 0.5f, 1.0f), Grey, std::to_string(c.Colors.size()));
    }
}

TEST_F(ParticleColorAnimatorTest, MissingColoursOfAFileReadAsZeros)
{
    // The last check compares the whole list of logged lines, so earlier ones have to go first.
    Output.Clear();
    Add(R"({"Type": 16777216, "ParticleColorAnimator": {"Active": true, "ColorCount": 3,
            "Color0": {"Color": {"R": 1, "G": 0, "B": 0, "A": 1}},
            "Color1": {"Color": {"R": 0, "G": 1, "B": 0, "A": 1}}}})");
    const auto* animator = Effect.GetComponent<ParticleColorAnimator>();

    ASSERT_NE(animator, nullptr);
    // The length comes from ColorCount, not from the two colours given; the third is zero in its
    // alpha as well.
    ASSERT_EQ(animator->Colors.size(), 3u);
    ExpectColor(animator->Colors[1], Green, "second");
    ExpectColor(animator->Colors[2], Color(0.0f, 0.0f, 0.0f, 0.0f), "third");
    EXPECT_EQ(Output.Lines(), std::vector<std::string>{"Loaded color animator with 3 colors"});
}

TEST_F(ParticleColorAnimatorTest, SavedColoursReadBack)
{
    ParticleColorAnimator original(Effect, false);
    original.Colors = {Red, Blue};
    VantorEngine::Serializer stored;
    original.Serialize(stored);

    ParticleColorAnimator copy(Effect, true);
    // Starts with a colour of its own, so that reading has to replace the list: appending would
    // leave three.
    copy.Colors = {Green};
    copy.Deserialize(stored);

    EXPECT_FALSE(copy.Active);
    ASSERT_EQ(copy.Colors.size(), 2u);
    ExpectColor(copy.Colors[1], Blue, "second");
}

TEST_F(ParticleColorAnimatorTest, AHugeCountInABrokenFileStaysBounded)
{
    Add(R"({"Type": 16777216, "ParticleColorAnimator": {"ColorCount": 4000000000}})");
    EXPECT_LE(Effect.GetComponent<ParticleColorAnimator>()->Colors.size(), 1024u);
}

TEST_F(ParticleColorAnimatorTest, RunsOnAfterItsParticleSystemIsDeleted)
{
    ParticleColorAnimator animator(Effect, true);
    animator.Colors = {Red, Green};
    // From here on the fixture's System pointer must not be used, and so neither Spawn nor
    // KillAll.
    Effect.DeleteComponent(VantorEngine::ComponentTypes::ParticleSystem);

    animator.Update();

    EXPECT_EQ(Effect.GetComponent<VantorEngine::Components::ParticleSystem>(), nullptr);
}
}
