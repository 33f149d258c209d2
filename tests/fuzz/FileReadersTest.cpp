#include "fuzz/FileReaders.h"

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/LevelPlayer.h"
#include "tests/support/WindowFixture.h"

namespace
{
// Every input saved for the fuzzers, the seeds and every find, read again
// on every run of the suite.
class FileReadersTest : public Testing::WindowFixture
{
protected:
    long Printed(const std::string& line) const
    {
        const std::vector<std::string> lines = Output.Lines();
        return std::count(lines.begin(), lines.end(), line);
    }

    const std::filesystem::path Source = QUIETMOOR_SOURCE_DIR;
};

std::vector<std::uint8_t> Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}

TEST_F(FileReadersTest, SavedCasesAreReadWithoutHarm)
{
    const std::filesystem::path cases = Source / "fuzz" / "cases";
    for (const Fuzzing::NamedReader& reader : Fuzzing::AllReaders())
    {
        const std::filesystem::path folder = cases / reader.Name;
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            SCOPED_TRACE(entry.path().string());
            const std::vector<std::uint8_t> input = Bytes(entry.path());
            reader.Read(input.data(), input.size());
        }
    }
}

// The player opens a hidden window of its own beside the fixture's.
TEST_F(FileReadersTest, SavedPlayedLevelsArePlayedWithoutHarm)
{
    Fuzzing::LevelPlayer player((Source / "assets").string());
    const std::filesystem::path folder = Source / "fuzz" / "cases" / "levelplay";
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        SCOPED_TRACE(entry.path().string());
        const std::vector<std::uint8_t> input = Bytes(entry.path());
        player.Play(input.data(), input.size());
    }
}

// A played level runs one frame per four bytes of script, and what the
// script sends reaches the game as a player's input: Space up enters the
// transform mode, in which a click picks.
TEST_F(FileReadersTest, PlayedLevelsRunTheirScriptThroughTheInput)
{
    constexpr std::uint8_t Sixtieth = 13, SpaceDown = 9, SpaceUp = 10, LeftDown = 26, LeftUp = 27;
    struct Case
    {
        std::vector<std::uint8_t> Script;
        long Frames;
        long Picks;
    };
    const Case cases[] = {
        {{}, 1, 0},
        {{Sixtieth, 0, 0, 0, Sixtieth, 0, 0, 0, Sixtieth, LeftDown, 32, 32, Sixtieth, LeftUp, 32, 32}, 4, 0},
        {{Sixtieth, SpaceDown, 0, 0, Sixtieth, SpaceUp, 0, 0, Sixtieth, LeftDown, 32, 32, Sixtieth, LeftUp, 32, 32},
         4, 1},
    };
    Fuzzing::LevelPlayer player((Source / "assets").string());
    const std::vector<std::uint8_t> level = Bytes(Source / "assets" / "levels" / "Moor.json");
    for (const Case& test : cases)
    {
        std::vector<std::uint8_t> input = level;
        if (!test.Script.empty())
            input.push_back(0);
        input.insert(input.end(), test.Script.begin(), test.Script.end());
        Output.Clear();
        player.Play(input.data(), input.size());
        EXPECT_EQ(test.Frames, Printed("Level Update"));
        EXPECT_EQ(test.Picks, Printed("No entity selected") + Printed("Entity can't be transformed"));
    }
}
