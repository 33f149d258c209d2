/*
 * Checks how the alpha of a sign's sprite and text follows the distance to a tracked fox, and how
 * the component behind it is read and stored. The first two tests load a small JSON level into the
 * fixture's Scene, run one frame and compare the colours it left. Their tables vary the fox's
 * position and the fade's JSON while the rest of the level stays the same. The last test reads and
 * writes the component on its own, without running a level.
 */
#include "engine/components/FadeWithDistance.h"

#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/components/Sprite.h"
#include "engine/components/SpriteText.h"
#include "engine/core/Entity.h"
#include "engine/core/Serializer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/JsonText.h"
#include "tests/support/Stage.h"

using VantorEngine::Color;
using VantorEngine::Entity;
using VantorEngine::Serializer;

namespace
{
// A sign at the origin with a sprite and a text, fading with the distance of
// the fox (ID 7) standing at (x, y).
std::string SignLevel(float x, float y, const std::string& fade)
{
    // Both colours start at alpha 0.5, so a result of 1 or 0 must have been written by the fade.
    // The fade text is spliced in as a JSON value, so it has to be a complete object.
    return R"({"State": {"Name": "Moor", "Entities": [
        {"Entity": {"ID": 7, "Name": "Fox", "Components": [
            {"Type": 1, "Transform": {"Position": {"X": )" +
           std::to_string(x) + R"(, "Y": )" + std::to_string(y) +
           R"(}}}]}},
        {"Entity": {"ID": 8, "Name": "Sign", "Components": [
            {"Type": 1, "Transform": {}},
            {"Type": 32, "Sprite": {"Color": {"R": 0.2, "G": 0.4, "B": 0.6, "A": 0.5}}},
            {"Type": 128, "SpriteText": {"Color": {"R": 1.0, "G": 1.0, "B": 1.0, "A": 0.5}}},
            {"Type": 131072, "FadeWithDistance": )" +
           fade + "}]}}]}}";
}

class FadeWithDistanceTest : public Testing::EngineFixture
{
protected:
    FadeWithDistanceTest()
    {
        MakeEngine({&Scene});
    }

    // The sign's sprite and text colours after one frame.
    std::pair<Color, Color> ColorsAfterOneFrame(float x, float y, const std::string& fade)
    {
        // The tables call this many times on the one Scene, so each case relies on Deserialize
        // replacing the fox and the sign of the case before.
        Serializer level = Testing::ParseJson(SignLevel(x, y, fade));
        Scene.Deserialize(level);
        Scene.Run(1);
        const Entity* sign = Scene.GetEntityByName("Sign", true);
        return {sign->GetComponent<VantorEngine::Components::Sprite>()->Color,
                sign->GetComponent<VantorEngine::Components::SpriteText>()->Color};
    }

    Testing::Stage Scene;
};

TEST_F(FadeWithDistanceTest, AlphaFallsFromBeginToEndDistance)
{
    const std::string both = R"({"Active": true, "XDirection": true, "YDirection": true,
        "FadeBeginDistance": 2.0, "FadeEndDistance": 6.0, "TrackedEntityID": 7})";
    const std::string alongX = R"({"Active": true, "XDirection": true,
        "FadeBeginDistance": 2.0, "FadeEndDistance": 6.0, "TrackedEntityID": 7})";
    const std::string alongY = R"({"Active": true, "YDirection": true,
        "FadeBeginDistance": 2.0, "FadeEndDistance": 6.0, "TrackedEntityID": 7})";
    const std::string reversed = R"({"Active": true, "XDirection": true, "YDirection": true,
        "FadeBeginDistance": 4.0, "FadeEndDistance": 1.0, "TrackedEntityID": 7})";
    const std::string factory = R"({"Active": true, "XDirection": true, "YDirection": true, "TrackedEntityID": 7})";
    struct Case
    {
        const char* Name;
        const std::string& Fade;
        float X;
        float Y;
        float Alpha;
    };
    // With begin 2 and end 6 the alpha in between is (6 - d) / 4: at (2.4, 3.2) d is 4, which
    // gives 0.5. One direction alone measures the absolute offset on its axis, so x -4 counts as 4
    // and y 50 is ignored. With begin 4 and end 1 there is no ramp: 3.9 is past the end but below
    // the begin and stays 1, and 4.0 drops straight to 0.
    const Case cases[] = {
        {"inside the begin distance", both, 1.0f, 0.0f, 1.0f},
        {"at the begin distance", both, 0.0f, 2.0f, 1.0f},
        {"half way", both, 0.0f, -4.0f, 0.5f},
        {"half way on a slant", both, 2.4f, 3.2f, 0.5f},
        {"at the end distance", both, 6.0f, 0.0f, 0.0f},
        {"beyond the end distance", both, 7.0f, 0.0f, 0.0f},
        {"x only: straight above counts as 0", alongX, 0.0f, 50.0f, 1.0f},
        {"x only: beside", alongX, -4.0f, 50.0f, 0.5f},
        {"y only: beside counts as 0", alongY, 50.0f, 0.0f, 1.0f},
        {"begin beyond end: below begin", reversed, 3.9f, 0.0f, 1.0f},
        {"begin beyond end: from begin on", reversed, 4.0f, 0.0f, 0.0f},
        {"factory distances, on the sign", factory, 0.0f, 0.0f, 0.0f},
        {"factory distances, off the sign", factory, 0.5f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const auto [sprite, text] = ColorsAfterOneFrame(c.X, c.Y, c.Fade);
        // 2.4 and 3.2 have no exact float form, so the alpha gets a tolerance. Green is compared
        // exactly because it must come through untouched.
        EXPECT_NEAR(sprite.GetA(), c.Alpha, 1e-5f);
        EXPECT_NEAR(text.GetA(), c.Alpha, 1e-5f);
        EXPECT_EQ(sprite.GetG(), 0.4f) << "only the alpha fades";
    }
}

TEST_F(FadeWithDistanceTest, NothingChangesWithoutADistanceToMeasure)
{
    // In turn: Active is missing, no direction is set, and no entity has ID 99. The fox stands at
    // 100, far past the end of 6, so a working fade would bring the alpha to 0.
    const char* const fades[] = {
        R"({"XDirection": true, "YDirection": true, "FadeEndDistance": 6.0, "TrackedEntityID": 7})",
        R"({"Active": true, "FadeEndDistance": 6.0, "TrackedEntityID": 7})",
        R"({"Active": true, "XDirection": true, "YDirection": true, "FadeEndDistance": 6.0, "TrackedEntityID": 99})",
    };
    for (const char* fade : fades)
    {
        SCOPED_TRACE(fade);
        const auto [sprite, text] = ColorsAfterOneFrame(100.0f, 0.0f, fade);
        EXPECT_EQ(sprite.GetA(), 0.5f);
        EXPECT_EQ(text.GetA(), 0.5f);
    }
}

TEST(FadeWithDistanceReading, StoresItsTypeInsideAndReadsMissingKeysAsZero)
{
    Entity owner("Sign", true);
    Serializer element = Testing::ParseJson(R"({"Type": 131072, "FadeWithDistance": {"FadeEndDistance": 3.0}})");
    // The class is picked by the Type number and returned as a Component, so the cast below shows
    // that 131072 leads to FadeWithDistance.
    std::unique_ptr<VantorEngine::Component> component = Entity::CreateComponent(element, owner);
    auto* fade = dynamic_cast<VantorEngine::Components::FadeWithDistance*>(component.get());
    ASSERT_NE(fade, nullptr);
    EXPECT_FALSE(fade->Active);
    EXPECT_FALSE(fade->XDirection);
    EXPECT_FALSE(fade->YDirection);
    EXPECT_EQ(fade->FadeEndDistance, 3.0f);

    VantorEngine::Components::FadeWithDistance sign(owner, true, true, false, 2.0f, 6.0f, 7);
    Serializer stored;
    sign.Serialize(stored);
    // Type is expected twice, beside the component's object and inside it. The literal is parsed
    // and printed again so that its line breaks and spacing play no part.
    EXPECT_EQ(Testing::JsonText(stored), Testing::JsonText(Testing::ParseJson(R"({"Type": 131072,
        "FadeWithDistance": {"Active": true, "FadeBeginDistance": 2.0, "FadeEndDistance": 6.0,
        "TrackedEntityID": 7, "Type": 131072, "XDirection": true, "YDirection": false}})")));
}
}
