/*
 * Runs the resource manager of a real engine over a temporary asset folder and checks which
 * objects it hands out and which lines it prints. Files are written, linked or removed on disk,
 * then asked for through the Get, Load and Unload calls or through the file system's LoadAsset.
 * Much rests on one rule: a failed name is remembered, so a later Get stays silent and empty until
 * a Load or Unload clears it. Because printed lines are often compared exactly, the tests clear
 * the captured output between steps.
 */
#include "engine/modules/ResourceManager.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
        // Each folder gets a readme.txt that exists but holds no usable asset. It separates a file
        // that cannot be understood from one that is missing.
        Assets.Folder.WriteFile("images/readme.txt", "not an image");
        Assets.Folder.WriteFile("fonts/readme.txt", "");
        Assets.Folder.WriteFile("meshes/readme.txt", "");
        Assets.Folder.WriteFile("animations/readme.txt", "");
        // The pointer is not owned: it refers into the engine kept by Assets and is good only as
        // long as that engine lives.
        Resources = &Assets.MakeEngine().GetResourceManager();
    }

    enum class Kind
    {
        Texture,
        Font,
        Mesh,
        Animation
    };

    // Whether the table of that kind gives an object for name.
    bool Get(Kind kind, const std::string& name) const
    {
        switch (kind)
        {
        case Kind::Texture: return Resources->GetTexture(name) != nullptr;
        case Kind::Font: return Resources->GetFont(name) != nullptr;
        case Kind::Mesh: return Resources->GetMesh(name) != nullptr;
        case Kind::Animation: return Resources->GetMeshAnimation(name) != nullptr;
        }
        // Reached only by a value outside the enum, since all four kinds return above.
        return false;
    }

    // Drops the result of the load; callers ask Get afterwards whether an object is there.
    void Load(Kind kind, const std::string& name) const
    {
        switch (kind)
        {
        case Kind::Texture: Resources->LoadTexture(name); break;
        case Kind::Font: Resources->LoadFont(name); break;
        case Kind::Mesh: Resources->LoadMesh(name); break;
        case Kind::Animation: Resources->LoadMeshAnimation(name); break;
        }
    }

    void Unload(Kind kind, const std::string& name) const
    {
        switch (kind)
        {
        case Kind::Texture: Resources->UnloadTexture(name); break;
        case Kind::Font: Resources->UnloadFont(name); break;
        case Kind::Mesh: Resources->UnloadMesh(name); break;
        case Kind::Animation: Resources->UnloadMeshAnimation(name); break;
        }
    }

    // Looks at textures and fonts only. Meshes and animations have name lists of their own, which
    // BrokenMeshAndAnimationFilesAreReportedAndStoreNothing checks.
    bool Empty() const
    {
        return Resources->GetTextureNames().empty() && Resources->GetFontNames().empty();
    }

    Testing::AssetFolder Assets;
    VantorEngine::Modules::ResourceManager* Resources = nullptr;
    // Declared last, so it is destroyed before the engine and the folder. Some tests compare its
    // lines without clearing first and so rely on nothing having been printed during setup.
    Testing::CapturedOutput Output;
};

// Sprites, texts and models ask for their resources every frame: a file
// that cannot be read is tried and named once, until it is loaded on
// purpose or unloaded.
TEST_F(ResourceManagerTest, AFailureIsNamedOnceUntilItIsLoadedOrUnloadedAgain)
{
    // This is valid JSON with a value of the wrong kind, so the failure comes from the conversion
    // and not from the parser.
    Assets.Folder.WriteFile("meshes/bad.json", R"({"VertexCount": "many"})");
    // Reading /dev/zero never reaches an end, and opening a pipe without a writer blocks. The
    // manager has to refuse both by file type before reading, or the test would hang. The relative
    // paths need the asset folder to be the current directory.
    ASSERT_EQ(symlink("/dev/zero", "images/zero.png"), 0);
    ASSERT_EQ(symlink("/dev/zero", "fonts/zero.fnt"), 0);
    ASSERT_EQ(mkfifo("images/pipe.png", 0600), 0);
    struct Case
    {
        Kind Table;
        const char* Name;
        Lines Printed;
    };
    // Each row lists the reason first and the failed name last, in the order they are printed.
    const Case cases[] = {
        {Kind::Texture, "gone.png", {"Unable to load texture: images/gone.png", "Failed to load texture: gone.png"}},
        {Kind::Texture,
         "zero.png",
         {"Unable to load texture: images/zero.png: not a regular file but a character device",
          "Failed to load texture: zero.png"}},
        {Kind::Texture,
         "pipe.png",
         {"Unable to load texture: images/pipe.png: not a regular file but a pipe", "Failed to load texture: pipe.png"}},
        {Kind::Font,
         "zero.fnt",
         {"Did not read fonts/zero.fnt: not a regular file but a character device", "Failed to load font: zero.fnt"}},
        {Kind::Mesh, "bad.json", {"meshes/bad.json: Value is not convertible to float.", "Failed to load mesh: bad.json"}},
        {Kind::Animation,
         "gone.json",
         {"File not found: animations/gone.json", "Failed to load mesh animation: gone.json"}},
    };
    for (const Case& c : cases)
    {
        Output.Clear();
        // Only the first of the hundred calls tries the file. For gone.png that leaves two lines,
        // not two hundred.
        for (int use = 0; use < 100; ++use)
            EXPECT_FALSE(Get(c.Table, c.Name)) << c.Name;
        EXPECT_EQ(Output.Lines(), c.Printed) << c.Name;
        Output.Clear();
        // An explicit load tries the file again and prints the same lines once more. The Get after
        // it adds nothing, because the new failure is remembered in turn.
        Load(c.Table, c.Name);
        EXPECT_FALSE(Get(c.Table, c.Name)) << c.Name;
        EXPECT_EQ(Output.Lines(), c.Printed) << c.Name << ", loaded again";
        Output.Clear();
        // Unloading forgets the failure without trying the file, so here it is the following Get
        // that prints the lines.
        Unload(c.Table, c.Name);
        EXPECT_FALSE(Get(c.Table, c.Name)) << c.Name;
        EXPECT_EQ(Output.Lines(), c.Printed) << c.Name << ", unloaded";
    }
    EXPECT_TRUE(Empty());
}

TEST_F(ResourceManagerTest, AFileMendedAfterItFailedLoadsWhenLoadedAgain)
{
    Assets.Folder.WriteFile("meshes/shape.json", R"({"VertexCount": "many"})");
    EXPECT_EQ(Resources->GetMesh("shape.json"), nullptr);
    Assets.Folder.WriteFile("meshes/shape.json", R"({"VertexCount": 0, "EdgeCount": 0, "FaceCount": 0})");
    // The file is good by now, but Get still answers from the remembered failure and does not look
    // at the disk. Only the LoadMesh below picks up the change.
    EXPECT_EQ(Resources->GetMesh("shape.json"), nullptr);
    EXPECT_TRUE(Resources->LoadMesh("shape.json"));
    EXPECT_NE(Resources->GetMesh("shape.json"), nullptr);
}

TEST_F(ResourceManagerTest, FileThatIsNotAnImageIsNoTexture)
{
    // The file exists and can be read, so the failure comes from its content.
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
    // The font has two pages, so a character on page 7 points past the last one. The bytes are
    // complete and only the reference is wrong.
    badPage.Chars[0].Page = 7;
    const std::string valid = Testing::FontBytes(Testing::TwoPageFont());
    // An empty file, one cut in half, one that lacks just its last byte, and a complete one with
    // the bad page.
    const std::string files[] = {"", valid.substr(0, valid.size() / 2), valid.substr(0, valid.size() - 1),
                                 Testing::FontBytes(badPage)};
    for (const std::string& bytes : files)
    {
        Output.Clear();
        // The byte count goes into the name to keep the files apart. Under a name that had already
        // failed, Get would stay silent and the line expected below would be missing.
        const std::string name = "bad" + std::to_string(bytes.size()) + ".fnt";
        Assets.Folder.WriteFile("fonts/" + name, bytes);
        EXPECT_EQ(Resources->GetFont(name), nullptr) << bytes.size();
        EXPECT_EQ(Output.Lines(), Lines{"Failed to load font: " + name}) << bytes.size();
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
        // Only the last line is compared, because some kinds print a reason before it.
        EXPECT_EQ(Output.Lines().back(), c.Failure);
    }
}

TEST_F(ResourceManagerTest, AssetsOfOtherTypesAreNotLoaded)
{
    auto& files = Assets.Engine->GetFileSystem();
    // A readme.txt lies in all four asset folders and would print a failure if any of the tables
    // tried it. No output therefore means that none of them was asked.
    for (unsigned type : std::initializer_list<unsigned>{VantorEngine::Modules::Levels, VantorEngine::Modules::Sounds, 9u})
        files.LoadAsset("readme.txt", type);
    // Unloading a name that was never loaded is allowed and prints nothing.
    Resources->UnloadTexture("never.png");
    Resources->UnloadFont("never.fnt");
    EXPECT_TRUE(Output.Lines().empty());
    EXPECT_TRUE(Empty());
}
}

namespace
{
// With all counts at zero no vertex, edge or face entries are needed, which makes this a short
// file that still loads.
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
    // With the files gone the two loads below must fail, while the objects loaded before are still
    // in their tables.
    std::remove("meshes/shape.json");
    std::remove("animations/walk.json");

    Resources->LoadMesh("shape.json");
    Resources->LoadMeshAnimation("walk.json");

    // The same address has to come back: a failed load neither empties the entry nor puts another
    // object in its place, so pointers that callers kept still match the table.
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
        // The index of the row gives bad0.json to bad4.json. Each row needs a fresh name, since a
        // remembered failure would print nothing.
        const std::string name = "bad" + std::to_string(&c - cases) + ".json";
        Assets.Folder.WriteFile("meshes/" + name, c.Mesh);
        Assets.Folder.WriteFile("animations/" + name, c.Animation);
        // Keeps whatever the broken files send to stderr out of the test log. GoogleTest allows
        // one stderr capture at a time, so it has to be ended below before the next row starts
        // another.
        testing::internal::CaptureStderr();
        EXPECT_EQ(Resources->GetMesh(name), nullptr) << c.Mesh;
        EXPECT_EQ(Resources->GetMeshAnimation(name), nullptr) << c.Animation;
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Output.Contains("Failed to load mesh: " + name)) << c.Mesh;
        EXPECT_TRUE(Output.Contains("Failed to load mesh animation: " + name)) << c.Animation;
        // A failed name must not show up in the list of loaded names, although the manager
        // remembers it.
        EXPECT_TRUE(Resources->GetMeshNames().empty()) << c.Mesh;
        EXPECT_TRUE(Resources->GetMeshAnimationNames().empty()) << c.Animation;
    }
}
