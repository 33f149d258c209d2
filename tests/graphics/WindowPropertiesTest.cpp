/*
 * Checks how window settings are written to and read from a text file with one value per line:
 * title, width, height, then five flags. The relative name "Window.cfg" lands in a temporary
 * folder that has to exist before the file is made, saved or loaded. Saving either replaces the
 * file whole or leaves the old one with a line of output. Loading judges the values one by one, so
 * a bad line costs its own value and no other, while a file refused as a whole changes nothing.
 */
#include "engine/graphics/WindowProperties.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/CapturedOutput.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TemporaryFolder.h"

namespace
{
using VantorEngine::WindowProperties;

TEST(WindowPropertiesTest, DefaultsAreWrittenAsEightLinesWithoutAFinalBreak)
{
    Testing::TemporaryFolder folder;
    WindowProperties().Save("Window.cfg");
    EXPECT_EQ(folder.ReadFile("Window.cfg"), "Quietmoor\n1280\n720\n1\n1\n0\n0\n0");
    // Holds both when the temporary file is gone and when it is empty: no settings text may be
    // left under that name.
    EXPECT_FALSE(folder.ReadFile("Window.cfg.tmp").size());
}

TEST(WindowPropertiesTest, ASaveThatFailsKeepsTheOldFileAndSaysSo)
{
    Testing::TemporaryFolder folder;
    const std::string old = "Quietmoor\n1280\n720\n1\n0\n0\n0\n0";
    folder.WriteFile("Window.cfg", old);
    WindowProperties saved;
    // 200 letters alone pass the 100 bytes allowed below, so the write has to fail partway.
    saved.Title = std::string(200, 'T');
    Testing::CapturedOutput output;
    {
        const Testing::FileSizeLimit diskFillsUp(100);
        saved.Save("Window.cfg");
    }
    EXPECT_EQ(output.Lines(), std::vector<std::string>{"Could not write file: Window.cfg: File too large"});
    EXPECT_EQ(folder.ReadFile("Window.cfg"), old);
}

TEST(WindowPropertiesTest, SavedValuesReadBackWhole)
{
    Testing::TemporaryFolder folder;
    WindowProperties saved;
    // The double space would be lost if the title were read word by word instead of as a whole
    // line.
    saved.Title = "Quietmoor  on the moor";
    saved.XResolution = 800;
    saved.YResolution = 600;
    // Both flags are the opposite of their defaults, so a Load that skipped them would fail here.
    saved.Fullscreen = false;
    saved.Resizable = true;
    saved.Save("Window.cfg");
    WindowProperties read;
    read.Load("Window.cfg");
    EXPECT_EQ(read.Title, saved.Title);
    EXPECT_EQ(read.XResolution, 800);
    EXPECT_EQ(read.YResolution, 600);
    EXPECT_FALSE(read.Fullscreen);
    EXPECT_TRUE(read.Resizable);
    EXPECT_TRUE(read.Visible);
}

TEST(WindowPropertiesTest, MissingEmptyOrMalformedValuesKeepTheirDefaults)
{
    struct Case
    {
        const char* Text;
        const char* Title;
        int X;
        int Y;
        bool Fullscreen;
    };
    // In the third case "wide" and -5 leave 1280 and 720, yet the title and the 0 on the fifth
    // line, Fullscreen, are taken. A flag of 7 is neither 0 nor 1 and keeps true. In the fifth
    // case the title loses its carriage return, "640x" does not count as 640, and 99999999999 does
    // not fit a 32-bit int.
    const Case cases[] = {
        {"", "Quietmoor", 1280, 720, true},
        {"\n", "Quietmoor", 1280, 720, true},
        {"Moor\nwide\n-5\n1\n0", "Moor", 1280, 720, false},
        {"Moor\n640\n480\n1\n7\n0\n0\n0", "Moor", 640, 480, true},
        {"Moor\r\n640x\n99999999999\n", "Moor", 1280, 720, true},
        {"Moor\n640\n480", "Moor", 640, 480, true},
    };
    for (const Case& c : cases)
    {
        Testing::TemporaryFolder folder;
        folder.WriteFile("Window.cfg", c.Text);
        WindowProperties read;
        read.Load("Window.cfg");
        EXPECT_EQ(read.Title, c.Title) << c.Text;
        EXPECT_EQ(read.XResolution, c.X) << c.Text;
        EXPECT_EQ(read.YResolution, c.Y) << c.Text;
        EXPECT_EQ(read.Fullscreen, c.Fullscreen) << c.Text;
    }
}

TEST(WindowPropertiesTest, ATitleOfNoSaneLengthGivesTheDefaultTitle)
{
    Testing::TemporaryFolder folder;
    // 256 letters is the longest title taken; 257 already gives the default. The width after it
    // must still be read as 640, so an overlong title has to be skipped up to its line break.
    const std::string longest(256, 'T');
    for (const std::string& title : {longest, longest + "T", std::string(3000, 'T')})
    {
        folder.WriteFile("Window.cfg", title + "\n640\n480\n1\n0\n0\n0\n0");
        WindowProperties read;
        read.Load("Window.cfg");
        EXPECT_EQ(read.Title, title.size() == longest.size() ? longest : "Quietmoor") << title.size();
        EXPECT_EQ(read.XResolution, 640) << title.size();
        EXPECT_FALSE(read.Fullscreen) << title.size();
    }
}

// A settings file that is a pipe would wait for a writer for ever, one
// linked to /dev/zero would be read for ever, and one of megabytes is none
// of the game's: each keeps every default, with a line naming it.
TEST(WindowPropertiesTest, SettingsThatAreNoRegularFileOrTooLargeKeepEveryDefault)
{
    struct Case
    {
        void (*Make)();
        const char* Line;
    };
    // The last file starts with valid settings, so finding 1280 instead of 640 shows that nothing
    // was taken from it before its size was refused.
    const Case cases[] = {
        {[] { ASSERT_EQ(mkfifo("Window.cfg", 0600), 0); }, "Did not read Window.cfg: not a regular file but a pipe"},
        {[] { std::filesystem::create_symlink("/dev/zero", "Window.cfg"); },
         "Did not read Window.cfg: not a regular file but a character device"},
        {[] { std::ofstream("Window.cfg") << "Big\n640\n480\n1\n0" << std::string(5000, '\n'); },
         "Did not read Window.cfg: larger than 4096 bytes"},
    };
    for (const Case& c : cases)
    {
        Testing::TemporaryFolder folder;
        c.Make();
        Testing::CapturedOutput output;
        WindowProperties read;
        read.Load("Window.cfg");
        EXPECT_EQ(output.Lines(), std::vector<std::string>{c.Line});
        EXPECT_EQ(read.Title, "Quietmoor") << c.Line;
        EXPECT_EQ(read.XResolution, 1280) << c.Line;
        EXPECT_TRUE(read.Fullscreen) << c.Line;
    }
}

TEST(WindowPropertiesTest, MissingFileKeepsEveryValue)
{
    Testing::TemporaryFolder folder;
    WindowProperties read;
    read.Load("Window.cfg");
    EXPECT_EQ(read.Title, "Quietmoor");
    EXPECT_EQ(read.XResolution, 1280);
}
}
