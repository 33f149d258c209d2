#include "engine/modules/ResourceManager.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "engine/modules/AssetType.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshAnimation.h"
#include "tests/graphics/AssetTesting.h"
#include "tests/support/CapturedOutput.h"

namespace
{
using Lines = std::vector<std::string>;

class ResourceManagerTest : public ::testing::Test
{
protected:
    ResourceManagerTest()
    {
        Assets.Folder.WriteFile("images/readme.txt", "not an image");
        Assets.Folder.WriteFile("fonts/readme.txt", "");
        Assets.Folder.WriteFile("meshes/readme.txt", "");
        Assets.Folder.WriteFile("animations/readme.txt", "");
        Resources = &Assets.MakeEngine().GetResourceManager();
    }

    bool Empty() const
    {
        return Resources->GetTextureNames().empty() && Resources->GetFontNames().empty();
    }

    Testing::AssetFolder Assets;
    VantorEngine::Modules::ResourceManager* Resources = nullptr;
    Testing::CapturedOutput Output;
};

TEST_F(ResourceManagerTest, MissingTextureIsReportedOnEveryRequest)
{
    const Lines once = {"Unable to load texture: images/gone.png", "Failed to load texture: gone.png"};
    EXPECT_EQ(Resources->GetTexture("gone.png"), nullptr);
    EXPECT_EQ(Output.Lines(), once);
    Output.Clear();
    EXPECT_EQ(Resources->GetTexture("gone.png"), nullptr);
    EXPECT_EQ(Output.Lines(), once);
    EXPECT_TRUE(Empty());
}

TEST_F(ResourceManagerTest, FileThatIsNotAnImageIsNoTexture)
{
    EXPECT_EQ(Resources->GetTexture("readme.txt"), nullptr);
    EXPECT_TRUE(Output.Contains("Failed to load texture: readme.txt"));
}

TEST_F(ResourceManagerTest, MissingFontPrintsOneLine)
{
    EXPECT_EQ(Resources->GetFont("gone.fnt"), nullptr);
    EXPECT_EQ(Output.Lines(), Lines{"Failed to load font: gone.fnt"});
    EXPECT_TRUE(Empty());
}

TEST_F(ResourceManagerTest, DamagedFontsStoreNothing)
{
    VantorEngine::FontFile badPage = Testing::TwoPageFont();
    badPage.Chars[0].Page = 7;
    const std::string valid = Testing::FontBytes(Testing::TwoPageFont());
    const std::string files[] = {"", valid.substr(0, valid.size() / 2), valid.substr(0, valid.size() - 1),
                                 Testing::FontBytes(badPage)};
    for (const std::string& bytes : files)
    {
        Output.Clear();
        Assets.Folder.WriteFile("fonts/bad.fnt", bytes);
        EXPECT_EQ(Resources->GetFont("bad.fnt"), nullptr) << bytes.size();
        EXPECT_EQ(Output.Lines(), Lines{"Failed to load font: bad.fnt"}) << bytes.size();
        EXPECT_TRUE(Empty());
    }
}

TEST_F(ResourceManagerTest, ListedAssetsLoadThroughTheirTable)
{
    struct Case
    {
        unsigned Type;
        const char* Failure;
    };
    const Case cases[] = {{VantorEngine::Modules::Meshes, "Failed to load mesh: gone"},
                          {VantorEngine::Modules::Animations, "Failed to load mesh animation: gone"},
                          {VantorEngine::Modules::Images, "Failed to load texture: gone"},
                          {VantorEngine::Modules::Fonts, "Failed to load font: gone"}};
    for (const Case& c : cases)
    {
        Output.Clear();
        Assets.Engine->GetFileSystem().LoadAsset({c.Type, "gone"});
        ASSERT_FALSE(Output.Lines().empty()) << c.Type;
        EXPECT_EQ(Output.Lines().back(), c.Failure);
    }
}

TEST_F(ResourceManagerTest, AssetsOfOtherTypesAreNotLoaded)
{
    auto& files = Assets.Engine->GetFileSystem();
    for (unsigned type : std::initializer_list<unsigned>{VantorEngine::Modules::Levels, VantorEngine::Modules::Sounds, 9u})
        files.LoadAsset("readme.txt", type);
    Resources->UnloadTexture("never.png");
    Resources->UnloadFont("never.fnt");
    EXPECT_TRUE(Output.Lines().empty());
    EXPECT_TRUE(Empty());
}
}

namespace
{
const char* const EmptyMesh = R"({"VertexCount": 0, "EdgeCount": 0, "FaceCount": 0})";
}

TEST_F(ResourceManagerTest, AFailedReloadKeepsThePreviousMeshAndAnimation)
{
    Assets.Folder.WriteFile("meshes/shape.json", EmptyMesh);
    Assets.Folder.WriteFile("animations/walk.json", R"({"AnimationName": "walk", "FrameCount": 0})");
    VantorEngine::Mesh* mesh = Resources->GetMesh("shape.json");
    VantorEngine::MeshAnimation* animation = Resources->GetMeshAnimation("walk.json");
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(animation, nullptr);
    std::remove("meshes/shape.json");
    std::remove("animations/walk.json");

    Resources->LoadMesh("shape.json");
    Resources->LoadMeshAnimation("walk.json");

    EXPECT_EQ(Resources->GetMesh("shape.json"), mesh);
    EXPECT_EQ(Resources->GetMeshAnimation("walk.json"), animation);
    EXPECT_TRUE(Output.Contains("Failed to load mesh: shape.json"));
}

TEST_F(ResourceManagerTest, BrokenMeshAndAnimationFilesAreReportedAndStoreNothing)
{
    struct Case
    {
        const char* Mesh;
        const char* Animation;
    };
    // Empty, a syntax error, values of the wrong kind, a list for an object.
    const Case cases[] = {
        {"", ""},
        {"{\"VertexCount\" 1}", "{\"MeshAnimation\" 1}"},
        {R"({"VertexCount": 1, "Vertex0": 5})",
         R"({"MeshAnimation": {"FrameCount": 1, "VertexCount": 1, "Frames": {"Frame0": 5}}})"},
        {R"({"VertexCount": "many"})", R"({"MeshAnimation": {"FrameCount": "many"}})"},
        {"[1, 2]", "[1, 2]"},
    };
    for (const Case& c : cases)
    {
        Output.Clear();
        Assets.Folder.WriteFile("meshes/bad.json", c.Mesh);
        Assets.Folder.WriteFile("animations/bad.json", c.Animation);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Resources->GetMesh("bad.json"), nullptr) << c.Mesh;
        EXPECT_EQ(Resources->GetMeshAnimation("bad.json"), nullptr) << c.Animation;
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Output.Contains("Failed to load mesh: bad.json")) << c.Mesh;
        EXPECT_TRUE(Output.Contains("Failed to load mesh animation: bad.json")) << c.Animation;
        EXPECT_TRUE(Resources->GetMeshNames().empty()) << c.Mesh;
        EXPECT_TRUE(Resources->GetMeshAnimationNames().empty()) << c.Animation;
    }
}
