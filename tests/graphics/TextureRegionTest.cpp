/*
 * Checks that a texture region survives being written to JSON and read back, and that absent parts
 * take default values. FromJson builds the regions from text, so the tests need no window and load
 * no texture.
 */
#include "engine/graphics/TextureRegion.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include "engine/core/Serializer.h"

namespace
{
using VantorEngine::Serializer;
using VantorEngine::TextureRegion;

TextureRegion FromJson(const std::string& text)
{
    Serializer owner;
    std::istringstream(text) >> owner.Root;
    TextureRegion region;
    region.Deserialize(owner);
    return region;
}

TEST(TextureRegionTest, WrittenRegionReadsBack)
{
    const TextureRegion stored = FromJson(R"({"TextureRegion": {"Source": "fox.png", "Width": 32, "Height": 16,
        "UV0": {"X": 0.75, "Y": 0}, "UV1": {"X": 0.25, "Y": 0}, "UV2": {"X": 0.25, "Y": 0.5},
        "UV3": {"X": 0.75, "Y": 0.5}}})");
    TextureRegion copy = stored;
    Serializer owner;
    copy.Serialize(owner);
    TextureRegion read;
    read.Deserialize(owner);
    EXPECT_EQ(read.GetTextureName(), "fox.png");
    EXPECT_EQ(read.GetWidth(), 32);
    EXPECT_EQ(read.GetHeight(), 16);
    // The JSON text holds neither a texture ID nor a w, so these must come out as 0 and, further
    // down, 1.
    EXPECT_EQ(read.GetTextureID(), 0u);
    const float expected[4][2] = {{0.75f, 0}, {0.25f, 0}, {0.25f, 0.5f}, {0.75f, 0.5f}};
    for (int corner = 0; corner < 4; ++corner)
    {
        EXPECT_EQ(read.GetUV()[corner].x, expected[corner][0]) << corner;
        EXPECT_EQ(read.GetUV()[corner].y, expected[corner][1]) << corner;
        EXPECT_EQ(read.GetUV()[corner].w, 1.0f) << corner;
    }
}

TEST(TextureRegionTest, MissingCornerReadsAsOrigin)
{
    // UV2 is null while UV3 is given: a missing corner must not keep later ones from being read.
    const TextureRegion region = FromJson(R"({"TextureRegion": {"UV2": null, "UV3": {"X": 1, "Y": 1}}})");
    EXPECT_EQ(region.GetUV()[2].x, 0.0f);
    EXPECT_EQ(region.GetUV()[2].y, 0.0f);
    EXPECT_EQ(region.GetUV()[3].x, 1.0f);
    EXPECT_EQ(region.GetTextureName(), "");
}
}
