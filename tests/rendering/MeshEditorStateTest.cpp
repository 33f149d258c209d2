/*
 * Runs the mesh editor in a test window and checks which files its commands write, what it prints,
 * and what its tools do to the open mesh. The fixture loads the editor and then feeds it the
 * test's own mouse, Shift and keys. Input reaches the GUI in one frame and the tools in the next,
 * so the helpers run extra frames before a test looks at the result. Results are read from the
 * editor's tools, from the files in the test's folder, from the captured output or from the
 * window's pixels.
 */
#include "engine/rendering/MeshEditorState.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>
#include <imgui.h>
#include <json/json.h>

#include "engine/core/Serializer.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshAnimation.h"
#include "tests/rendering/MeshEditorTesting.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/WindowFixture.h"

using VantorEngine::MeshEditorState;
using VantorEngine::MeshEditorTools;
using VantorEngine::Point;

namespace
{
using Testing::EditorAnimationPath;
using Testing::EditorMeshPath;
using Testing::EditorPixelsOf;

// Drives the editor through its menus and tools with the test's own mouse,
// Shift and keys.
class MeshEditorStateTest : public Testing::WindowFixture
{
protected:
    // EditorInput hooks itself into the current GUI context, so it is made here, after the base
    // fixture and the editor. As the last member it is also destroyed first, which removes the
    // hook before the editor and the base fixture go.
    MeshEditorStateTest()
    {
        Editor.Load();
        Input = std::make_unique<Testing::EditorInput>();
    }

    // One editor frame; the mouse stays where the test put it for the tools
    // of the next frame.
    void Frame()
    {
        Editor.Update();
        ImGui::GetIO().MousePos = Input->Mouse;
        ImGui::GetIO().KeyShift = Input->Shift;
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    // Takes two frames, one with the key down and one with it released.
    void Press(SDL_Scancode scancode)
    {
        Testing::PressEditorKey(scancode, [this] { Frame(); });
    }

    // The GUI takes the position in the first frame and the tools read it in the second.
    void MoveTo(const ImVec2& pixels)
    {
        Input->Mouse = pixels;
        Frames(2);
    }

    // The button is down for exactly one frame, after the mouse has settled. The two frames that
    // follow let the tools see the click and the GUI show what came of it.
    void ClickAt(const ImVec2& pixels)
    {
        MoveTo(pixels);
        Input->ButtonDown = true;
        Frame();
        Input->ButtonDown = false;
        Frames(2);
    }

    // Shift stays down for the whole click, because the tools look at it a frame later than the
    // GUI. The last frame lets the GUI see it released before the next action.
    void ClickWorld(const Point& world, bool shift = false)
    {
        Input->Shift = shift;
        ClickAt(EditorPixelsOf(world));
        Input->Shift = false;
        Frame();
    }

    // The vertex goes where the cursor is, so its position passes through window pixels. The tests
    // therefore allow 0.01 units, about 3 pixels at 720 / 2.2 = 327 pixels a unit.
    void AddVertexAt(const Point& world)
    {
        MoveTo(EditorPixelsOf(world));
        Press(SDL_SCANCODE_V);
    }

    // A new, empty mesh with the vertex tool ready.
    void NewMesh(const std::string& name)
    {
        Editor.NewMesh(name);
        Frames(2);
    }

    // A file that is not valid JSON makes jsoncpp throw here, which fails the test.
    static Json::Value ReadJson(const std::string& path)
    {
        std::ifstream stream(path);
        Json::Value root;
        stream >> root;
        return root;
    }

    // Returns a copy, so a result kept by a test does not follow later edits. A mesh must be open,
    // since the pointer is not checked.
    std::vector<Point> Vertices()
    {
        return Editor.GetTools().GetMesh()->GetVertices();
    }

    MeshEditorState Editor;
    std::unique_ptr<Testing::EditorInput> Input;
};

TEST_F(MeshEditorStateTest, NewFromTheFileMenuWritesAnEmptyMesh)
{
    // The first click opens the File menu and the second picks New. Both are fixed window pixels,
    // so a change to the menu's layout has to be followed here.
    ClickAt(ImVec2(18.0f, 9.0f));
    ClickAt(ImVec2(30.0f, 30.0f));
    EXPECT_TRUE(Output.Contains("NEW SELECTED"));
    ClickAt(ImVec2(140.0f, 64.0f));
    // Typed characters reach the GUI as an SDL text event, not as key presses. The event holds a
    // fixed array, so the copy is bounded by its size.
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "fresh", sizeof(text.text.text));
    SDL_PushEvent(&text);
    Frames(2);
    ClickAt(ImVec2(63.0f, 88.0f));

    ASSERT_TRUE(Editor.IsMeshOpen());
    const Json::Value written = ReadJson(EditorMeshPath("fresh"));
    for (const char* count : {"VertexCount", "EdgeCount", "FaceCount"})
        EXPECT_EQ(written[count].asInt(), 0) << count;
}

// The commands behind the popups keep to the same rule: a new mesh or
// animation under a taken name writes nothing, and Save writes an animation
// back to the file it was opened from, not to the name written inside it.
TEST_F(MeshEditorStateTest, NoCommandWritesOverAnAnimationItDidNotOpen)
{
    NewMesh("fox");
    AddVertexAt(Point(0.0f, 0.0f));
    ASSERT_TRUE(Editor.NewAnimation("walk"));
    // Keeps the file's text, against which the refused commands and the later Save are compared.
    const std::string walk = Folder.ReadFile(EditorAnimationPath("walk"));
    EXPECT_FALSE(Editor.NewAnimation("walk"));
    EXPECT_FALSE(Editor.NewMesh("fox"));
    EXPECT_EQ(Folder.ReadFile(EditorAnimationPath("walk")), walk);

    // A copy still holds the name "walk".
    std::filesystem::rename(EditorAnimationPath("walk"), EditorAnimationPath("walk-copy"));
    Editor.OpenAnimation("walk-copy");
    // With the file's text replaced, only a Save that writes to "walk-copy" can bring the old text
    // back.
    Folder.WriteFile(EditorAnimationPath("walk-copy"), "{}");
    Editor.Save();

    EXPECT_FALSE(std::filesystem::exists(EditorAnimationPath("walk")));
    EXPECT_EQ(Folder.ReadFile(EditorAnimationPath("walk-copy")), walk);
}

TEST_F(MeshEditorStateTest, ThreeSelectedVerticesMakeAGreyFaceThatIsSaved)
{
    NewMesh("triangle");
    const std::vector<Point> corners = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}};
    for (const Point& corner : corners)
        AddVertexAt(corner);
    // The first click without Shift starts a new selection; the clicks with Shift add to it.
    ClickWorld(corners[0]);
    ClickWorld(corners[1], true);
    ClickWorld(corners[2], true);
    ASSERT_EQ(Editor.GetTools().GetSelectedVertices().size(), 3u);
    Press(SDL_SCANCODE_F);
    Editor.Save();

    // Reads the file the way the engine would, besides the plain JSON check, so the face has to
    // survive Deserialize too.
    VantorEngine::Serializer file;
    ASSERT_TRUE(file.ReadFile(EditorMeshPath("triangle")));
    VantorEngine::Mesh saved;
    saved.Deserialize(file);
    EXPECT_EQ(ReadJson(EditorMeshPath("triangle"))["FaceCount"].asInt(), 1);
    ASSERT_EQ(saved.GetFaceCount(), 1);
    const float expected[] = {0.5f, 0.5f, 0.5f, 1.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(saved.GetFaceColor(0).Data()[i], expected[i]) << i;
}

TEST_F(MeshEditorStateTest, DeleteRemovesExactlyTheSelectedVertices)
{
    NewMesh("five");
    const std::vector<Point> points = {{-0.8f, 0.0f}, {-0.4f, 0.0f}, {0.0f, 0.0f}, {0.4f, 0.0f}, {0.8f, 0.0f}};
    for (const Point& point : points)
        AddVertexAt(point);
    // Vertices 4 and 2 are selected. Once 2 is gone the old 4 is at index 3, so deleting by stale
    // indices would take the wrong vertex or run past the end.
    ClickWorld(points[4]);
    ClickWorld(points[2], true);
    Press(SDL_SCANCODE_DELETE);

    const std::vector<Point> left = Vertices();
    ASSERT_EQ(left.size(), 3u);
    // Old indices 0, 1 and 3 end up at 0, 1 and 2.
    for (int i : {0, 1, 3})
        EXPECT_NEAR(left[i == 3 ? 2 : i].x, points[i].x, 0.01f) << i;
    EXPECT_TRUE(Editor.GetTools().GetSelectedVertices().empty());
}

TEST_F(MeshEditorStateTest, DeletedVerticesLeaveTheOpenAnimationsFramesToo)
{
    NewMesh("three");
    const std::vector<Point> points = {{-0.4f, 0.0f}, {0.0f, 0.0f}, {0.4f, 0.0f}};
    for (const Point& point : points)
        AddVertexAt(point);
    Editor.NewAnimation("three-walk");
    VantorEngine::MeshAnimation* animation = Editor.GetTools().GetAnimation();
    ASSERT_NE(animation, nullptr);
    // A second frame shows that the vertex is deleted from every frame and not just the current
    // one.
    animation->AddFrame();
    ClickWorld(points[1]);
    Press(SDL_SCANCODE_DELETE);

    ASSERT_EQ(Vertices().size(), 2u);
    EXPECT_EQ(animation->GetVertexCount(), 2u);
    for (unsigned frame = 0; frame < animation->GetFrameCount(); ++frame)
    {
        ASSERT_EQ(animation->GetFrame(frame).size(), 2u) << frame;
        // The vertex at x = 0.4 moves from index 2 to index 1, as it does in the mesh.
        EXPECT_NEAR(animation->GetFrame(frame)[1].x, points[2].x, 0.01f) << frame;
    }
}

TEST_F(MeshEditorStateTest, AFailedReopenKeepsTheMeshAndAnimationThatAreOpen)
{
    NewMesh("kept");
    AddVertexAt(Point(0.0f, 0.0f));
    Editor.NewAnimation("kept-walk");
    // The addresses are compared after each failed reopen: the very same objects have to stay
    // open, not equal ones loaded again.
    VantorEngine::Mesh* mesh = Editor.GetTools().GetMesh();
    VantorEngine::MeshAnimation* animation = Editor.GetTools().GetAnimation();
    struct Case
    {
        const char* Name;
        std::string Text;
    };
    // Missing, empty, a syntax error: the parser's text is printed.
    const Case cases[] = {{"missing", ""}, {"empty", ""}, {"syntax error", "{\"VertexCount\" 1}"}};
    for (const Case& c : cases)
    {
        for (const std::string& path : {EditorMeshPath("kept"), EditorAnimationPath("kept-walk")})
        {
            std::remove(path.c_str());
            // "missing" and "empty" carry the same empty text; the name decides whether a file is
            // created at all.
            if (std::string(c.Name) != "missing")
                std::ofstream(path) << c.Text;
        }
        Output.Clear();
        // Collects what goes to stderr during the two calls. The result is dropped, which keeps
        // the expected errors out of the test log.
        testing::internal::CaptureStderr();
        Editor.OpenMesh("kept");
        Editor.OpenAnimation("kept-walk");
        testing::internal::GetCapturedStderr();
        Frames(2);

        EXPECT_TRUE(Editor.IsMeshOpen()) << c.Name;
        EXPECT_EQ(Editor.GetTools().GetMesh(), mesh) << c.Name;
        EXPECT_EQ(Editor.GetTools().GetAnimation(), animation) << c.Name;
        EXPECT_EQ(Vertices().size(), 1u) << c.Name;
        EXPECT_FALSE(Output.Contains("Loaded animation:")) << c.Name;
        if (std::string(c.Name) == "syntax error")
        {
            EXPECT_TRUE(Output.Contains("Failed to load mesh: kept")) << Output.Text();
            EXPECT_NE(Output.Text().find("Missing ':'"), std::string::npos) << Output.Text();
        }
    }
}

TEST_F(MeshEditorStateTest, ANewAnimationThatCannotBeWrittenChangesNothing)
{
    NewMesh("lonely");
    AddVertexAt(Point(0.0f, 0.0f));
    Output.Clear();

    // The parent folder does not exist, so the file cannot be created. No animation was open
    // before, hence the null pointer expected below.
    ASSERT_NO_FATAL_FAILURE(Editor.NewAnimation("no/such/folder/walk"));
    Frames(2);

    EXPECT_EQ(Editor.GetTools().GetAnimation(), nullptr);
    EXPECT_TRUE(Output.Contains("Could not write file: " + EditorAnimationPath("no/such/folder/walk") +
                                ": No such file or directory"))
        << Output.Text();
    EXPECT_FALSE(Output.Contains("Created animation:"));
}

TEST_F(MeshEditorStateTest, ANewAnimationPrintsOnlyItsCreation)
{
    NewMesh("plain");
    AddVertexAt(Point(0.0f, 0.0f));
    // Drops the lines printed while the mesh was set up, so the comparison below covers
    // NewAnimation alone.
    Output.Clear();

    Editor.NewAnimation("plain-walk");

    // The first line is the one MeshAnimation::Deserialize prints, so creating an animation reads
    // it as well. The single vertex of the mesh gives one vertex per frame.
    const std::vector<std::string> expected = {"Deserializing plain-walk", "Created animation:",
                                               "  Name: plain-walk", "  Frames: 1", "  Verts Per Frame: 1"};
    EXPECT_EQ(Output.Lines(), expected);
}

TEST_F(MeshEditorStateTest, SaveThatCannotWriteSaysSoAndKeepsTheEdits)
{
    NewMesh("locked");
    AddVertexAt(Point(0.0f, 0.0f));
    // A folder takes the place of the mesh file. Unlike permission bits, that stops the superuser
    // from writing too.
    std::remove(EditorMeshPath("locked").c_str());
    std::filesystem::create_directory(EditorMeshPath("locked"));
    Output.Clear();

    Editor.Save();

    EXPECT_EQ(Output.Lines(), std::vector<std::string>{"Did not write " + EditorMeshPath("locked") +
                                                       ": not a regular file but a folder"});
    EXPECT_TRUE(Editor.IsMeshOpen());
    EXPECT_EQ(Vertices().size(), 1u);
}

// The GUI's layout is kept in the folder the editor runs in through the
// file layer, as every file it keeps: where the superuser edits a user's
// copy, the file is the user's.
TEST_F(MeshEditorStateTest, TheGuiLayoutIsKeptWhereItRunsAsTheFoldersOwnerWouldKeepIt)
{
    // The side window is titled after the mesh, so this name is what the layout file must contain
    // below.
    NewMesh("layout.json");
    const bool superuser = geteuid() == 0;
    // Only the superuser can give the folder to another user, so the owner is set and checked only
    // then.
    if (superuser)
    {
        ASSERT_EQ(chown(Folder.Path().c_str(), Testing::ThrowawayUser, Testing::ThrowawayGroup), 0);
    }
    std::remove("imgui.ini");
    // The GUI asks for its layout to be kept a moment after it changes: here
    // at once.
    ImGuiIO& io = ImGui::GetIO();
    // MarkIniSettingsDirty starts the countdown from IniSavingRate only when the timer is at zero,
    // so the rate is lowered and the timer cleared first. A frame of 1/60 second, about 0.017,
    // then uses up the 0.001 seconds at once.
    const float rate = io.IniSavingRate;
    io.IniSavingRate = 0.001f;
    ImGui::GetCurrentContext()->SettingsDirtyTimer = 0.0f;
    ImGui::MarkIniSettingsDirty();
    Frames(2);
    // Put back before the checks, because a failed ASSERT leaves the test early.
    io.IniSavingRate = rate;

    struct stat info{};
    ASSERT_EQ(stat("imgui.ini", &info), 0);
    EXPECT_NE(Folder.ReadFile("imgui.ini").find("[Window][layout.json]"), std::string::npos);
    if (superuser)
    {
        EXPECT_EQ(info.st_uid, Testing::ThrowawayUser);
    }
}

TEST_F(MeshEditorStateTest, EscapeRestoresAMoveAndReturnKeepsIt)
{
    struct Case
    {
        SDL_Scancode Ending;
        float ExpectedX;
    };
    const Case cases[] = {{SDL_SCANCODE_ESCAPE, 0.0f}, {SDL_SCANCODE_RETURN, 0.3f}};
    for (const Case& c : cases)
    {
        NewMesh("moved");
        AddVertexAt(Point(0.0f, 0.0f));
        ClickWorld(Point(0.0f, 0.0f));
        Press(SDL_SCANCODE_M);
        ASSERT_EQ(Editor.GetTools().GetTransform(), MeshEditorTools::Moving);
        // While the move runs, the vertex already follows the cursor; the ending key only decides
        // whether x goes back to 0 or stays at 0.3.
        MoveTo(EditorPixelsOf(Point(0.3f, 0.0f)));
        EXPECT_NEAR(Vertices()[0].x, 0.3f, 0.01f);
        Press(c.Ending);
        EXPECT_EQ(Editor.GetTools().GetTransform(), MeshEditorTools::NoTransform);
        EXPECT_NEAR(Vertices()[0].x, c.ExpectedX, 0.01f) << c.Ending;
        EXPECT_NEAR(Vertices()[0].y, 0.0f, 0.01f);
    }
}

TEST_F(MeshEditorStateTest, ScreenshotShowsMenuBarSideWindowAndMesh)
{
    NewMesh("shown");
    const std::vector<Point> corners = {{0.2f, -0.6f}, {0.9f, -0.6f}, {0.55f, -0.1f}};
    for (const Point& corner : corners)
        AddVertexAt(corner);
    ClickWorld(corners[0]);
    ClickWorld(corners[1], true);
    ClickWorld(corners[2], true);
    Press(SDL_SCANCODE_F);
    // Moves the mouse out of the window, so that nothing is drawn as hovered.
    MoveTo(ImVec2(-1.0f, -1.0f));

    const auto grey = [](const std::array<std::uint8_t, 4>& pixel) {
        return pixel[0] == pixel[1] && pixel[1] == pixel[2];
    };
    // EditorPixelsOf counts y downward and PixelAt upward, hence the flip. The point is about
    // (820, 523), which in a window 720 high is row 720 - 1 - 523 = 196.
    const ImVec2 inside = EditorPixelsOf(Point(0.55f, -0.45f));
    const auto face = PixelAt(static_cast<int>(inside.x), Height - 1 - static_cast<int>(inside.y));
    EXPECT_TRUE(grey(face));
    // The new face's grey of 0.5 is 0.5 * 255 = 127.5.
    EXPECT_NEAR(face[0], 128, 3);
    // The triangle lies right of the window's middle, so 200 pixels to the left shows the bare
    // background.
    const auto background = PixelAt(Width / 2 - 200, Height / 2);
    EXPECT_NEAR(background[0], 191, 2);
    // The menu bar and the side window are darker than the background.
    EXPECT_LT(PixelAt(Width - 5, Height - 5)[0], 100);
    EXPECT_LT(PixelAt(80, Height - 80)[0], 100);
}
}
