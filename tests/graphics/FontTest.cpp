/*
 * Loads fonts through the resource manager and checks their pages, glyph metrics and texture
 * coordinates, and which textures remain once a font is unloaded. All tests but the last lay out
 * the sample font and its page images first; GetFont then loads the page textures along with the
 * font. Fonts and textures are listed by name in the same manager, so GetTextureNames shows what a
 * font brought in and what it left behind.
 */
#include "engine/graphics/Font.h"

#include <algorithm>
#include <fstream>

#include "engine/modules/AssetType.h"
#include "tests/graphics/WindowTesting.h"
#include "tests/support/CapturedOutput.h"

namespace
{
using Testing::HiddenWindowFixture;
namespace Types = VantorEngine::Modules;

bool Holds(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Assets owns the engine, so the manager, fonts and glyphs a test holds last until the next
// MakeEngine or the end of the test.
class FontTest : public HiddenWindowFixture
{
protected:
    // The two-page sample font in fonts/two.fnt with its page images.
    Types::ResourceManager& LoadTwoPageFont()
    {
        // The images bear the names the font file states and must exist before GetFont asks for
        // them.
        for (const std::string& page : Testing::TwoPageFont().PageNames)
            Testing::WriteImage(Assets.Folder.Path() + "/images/" + page, 64, 64);
        Assets.Folder.WriteFile("fonts/two.fnt", Testing::FontBytes(Testing::TwoPageFont()));
        return Assets.MakeEngine().GetResourceManager();
    }
};

TEST_F(FontTest, TwoPageFontLoadsBothPages)
{
    auto& resources = LoadTwoPageFont();
    const VantorEngine::Font* font = resources.GetFont("two.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetPageCount(), 2);
    EXPECT_EQ(font->GetPageName(1), "page 1.png");
    // Pages count from 0, so 2 is one past the last and yields an empty name.
    EXPECT_EQ(font->GetPageName(2), "");
    EXPECT_EQ(font->GetLineHeight(), 20);
    EXPECT_EQ(font->GetBase(), 16);
    for (const char* page : {"page 0.png", "page 1.png"})
        EXPECT_TRUE(Holds(resources.GetTextureNames(), page)) << page;
}

TEST_F(FontTest, GlyphsComeFromTheirRecords)
{
    const VantorEngine::Font* font = LoadTwoPageFont().GetFont("two.fnt");
    ASSERT_NE(font, nullptr);
    // As a char this is negative where char is signed, while the record's Id is 233; both must
    // lead to the same glyph.
    const VantorEngine::Glyph& accented = font->GetGlyph('\xE9');
    EXPECT_EQ(accented.ID, '\xE9');
    EXPECT_EQ(accented.Region.GetTextureName(), "page 1.png");
    EXPECT_EQ(accented.XAdvance, 9);
    EXPECT_EQ(accented.Width, 8.0f);
    EXPECT_EQ(accented.Height, 16.0f);
    EXPECT_EQ(accented.Offset.x, 1.0f);
    EXPECT_EQ(accented.Offset.y, 2.0f);
    // x 16..24, rows 32..48 of a 64 by 64 page: the upper-right corner first.
    const VantorEngine::Point* uv = accented.Region.GetUV();
    // The right edge is 24 / 64 = 0.375 and the first row 32 / 64 = 0.5; the opposite corner is 16
    // / 64 = 0.25 and 48 / 64 = 0.75.
    EXPECT_FLOAT_EQ(uv[0].x, 0.375f);
    EXPECT_FLOAT_EQ(uv[0].y, 0.5f);
    EXPECT_FLOAT_EQ(uv[2].x, 0.25f);
    EXPECT_FLOAT_EQ(uv[2].y, 0.75f);
    EXPECT_EQ(font->GetGlyph('A').Region.GetTextureName(), "page 0.png");
}

TEST_F(FontTest, CharacterPastTheTableChangesNoGlyph)
{
    const VantorEngine::Font* font = LoadTwoPageFont().GetFont("two.fnt");
    ASSERT_NE(font, nullptr);
    // 300 would land on 44 (',') if only its low byte were used.
    const VantorEngine::Glyph& comma = font->GetGlyph(',');
    // The sample has no record for the comma, so its glyph must still be blank. An XAdvance of 9
    // would mean that record 300 was stored here, as 300 - 256 = 44.
    EXPECT_EQ(comma.ID, 0);
    EXPECT_EQ(comma.XAdvance, 0);
    EXPECT_EQ(comma.Region.GetTextureName(), "");
}

TEST_F(FontTest, UnloadingTheFontUnloadsItsPages)
{
    // An image stored under the font's own name is not one of its pages.
    Testing::WriteImage(Assets.Folder.Path() + "/images/two.fnt", 2, 2);
    auto& resources = LoadTwoPageFont();
    ASSERT_NE(resources.GetTexture("two.fnt"), nullptr);
    ASSERT_NE(resources.GetFont("two.fnt"), nullptr);
    resources.UnloadFont("two.fnt");
    // The list is checked before the GetTexture call below, because that call loads the page from
    // its file again and puts it back in the list.
    EXPECT_EQ(resources.GetTextureNames(), std::vector<std::string>{"two.fnt"});
    EXPECT_TRUE(resources.GetFontNames().empty());
    EXPECT_NE(resources.GetTexture("page 0.png"), nullptr);
}

TEST_F(FontTest, APageAlreadyLoadedIsSharedAndOutlivesTheFont)
{
    auto& resources = LoadTwoPageFont();
    // Loaded before the font, so the font must use this very object and leave it behind when
    // unloaded, while page 1, which the font loaded itself, goes.
    const VantorEngine::Texture* shared = resources.GetTexture("page 0.png");
    ASSERT_NE(shared, nullptr);

    ASSERT_NE(resources.GetFont("two.fnt"), nullptr);
    EXPECT_EQ(resources.GetTexture("page 0.png"), shared) << "reloaded by the font";
    resources.UnloadFont("two.fnt");

    EXPECT_EQ(resources.GetTextureNames(), std::vector<std::string>{"page 0.png"});
    EXPECT_EQ(resources.GetTexture("page 0.png"), shared);
}

TEST_F(FontTest, GameFontLoadsThroughTheEngine)
{
    // Three steps up from this source file lead to the root folder that holds the game's own
    // assets.
    const std::string root = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
    Assets.Folder.WriteFile("Game.json", R"({"Assets": [{"Type": 5, "File": ")" + root +
                                             R"(/assets/images/"}, {"Type": 6, "File": ")" + root +
                                             R"(/assets/fonts/"}]})");
    auto& engine = Assets.MakeEngine();
    engine.GetFileSystem().AddPaths("Game.json");
    // Capturing starts after the paths are added, so only messages from loading the font make the
    // test fail.
    Testing::CapturedOutput output;
    const VantorEngine::Font* font = engine.GetResourceManager().GetFont("Liberation_Serif.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(output.Lines().empty()) << output.Text();
    EXPECT_GT(font->GetLineHeight(), 0);
    EXPECT_GT(font->GetGlyph('A').XAdvance, 0);
    for (int page = 0; page < font->GetPageCount(); ++page)
    {
        EXPECT_TRUE(std::filesystem::is_regular_file(root + "/assets/images/" + font->GetPageName(page)));
        EXPECT_NE(engine.GetResourceManager().GetTexture(font->GetPageName(page)), nullptr);
    }
}
}
