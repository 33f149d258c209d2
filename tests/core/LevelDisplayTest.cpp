/*
 * Starts levels that lack a renderer, a usable camera or everything, and checks the one line each
 * prints about it. The texts are assembled from component fragments around a single entity with ID
 * 5, written to a file and read as a real level. Output is cleared between construction and
 * Initialize, so only what the start prints is counted.
 */
#include "engine/core/Level.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/WindowFixture.h"

namespace
{
using LevelDisplayTest = Testing::WindowFixture;

const std::string CameraTransform = R"({"Type": 1, "Transform": {"ScaleX": 1.0, "ScaleY": 1.0}})";
// CurrentCamera holds an entity ID, so this 5 has to match the ID in LevelText.
const std::string RendererOfEntity5 = R"({"Type": 256, "Renderer": {"CurrentCamera": 5}})";

// Either argument may be empty, which leaves an empty list in the document.
std::string LevelText(const std::string& cameraComponents, const std::string& levelComponents)
{
    return R"({"State": {"Name": "Dark", "Entities": [{"Entity": {"ID": 5, "Name": "Camera", "Components": [)" +
           cameraComponents + R"(]}}], "LevelComponents": [)" + levelComponents + "]}}";
}
}

// A level that can show nothing says what it lacks once, as it starts, so
// a black window is never left unexplained.
TEST_F(LevelDisplayTest, ALevelThatCanShowNothingSaysWhatItLacks)
{
    struct Case
    {
        const char* Name;
        std::string Text;
        // What the level lacks, or null when it lacks nothing.
        const char* Lacking;
    };
    // No camera covers several causes: no renderer to name one, an entity without a readable
    // camera, or an ID that no entity has, as with 6 here. The entity itself still counts, so only
    // the document without a State also lacks entities.
    const Case cases[] = {
        {"no State", "{}", "no renderer, no camera, no entities"},
        {"no level components", LevelText(CameraTransform, ""), "no renderer, no camera"},
        {"a camera entity without a camera", LevelText(CameraTransform, RendererOfEntity5), "no camera"},
        {"a camera that cannot be read",
         LevelText(CameraTransform + R"(, {"Type": 16, "Camera": {"Size": "wide"}})", RendererOfEntity5), "no camera"},
        {"a renderer naming no entity", LevelText(CameraTransform + R"(, {"Type": 16, "Camera": {"Size": 10.0}})",
                                                  R"({"Type": 256, "Renderer": {"CurrentCamera": 6}})"),
         "no camera"},
        {"all it needs", LevelText(CameraTransform + R"(, {"Type": 16, "Camera": {"Size": 10.0}})", RendererOfEntity5),
         nullptr},
    };
    for (const Case& c : cases)
    {
        Folder.WriteFile("Dark.json", c.Text);
        VantorEngine::Level level("Dark.json");
        Output.Clear();
        level.Initialize();
        const std::vector<std::string> lines = Output.Lines();
        // Counted rather than merely searched for, so that a line printed twice fails too.
        const long said = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.rfind("Dark.json will show nothing: ", 0) == 0;
        });
        EXPECT_EQ(said, c.Lacking ? 1 : 0) << c.Name << ": " << Output.Text();
        if (c.Lacking)
        {
            EXPECT_TRUE(Output.Contains(std::string("Dark.json will show nothing: ") + c.Lacking)) << c.Name;
        }
        level.Deinitialize();
    }
}
