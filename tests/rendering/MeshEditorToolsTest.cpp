/*
 * Tests the mesh editor's tools one by one: picking, deleting, scaling and rotating, face and edge
 * order, colours, animation frames, closing, and the popup that names a new mesh. The fixture
 * steps the editor frame by frame, placing its own mouse in the GUI and pressing side-window
 * buttons by their IDs. Tests build a mesh directly through NewMesh or NewRowOfFaces, act on it
 * with clicks, keys or buttons, and then compare the mesh and the tools' selection. The popup
 * tests add helpers on top of that fixture to open the popup and type a name. Timing matters
 * throughout, because the tools act on input the GUI took a frame earlier.
 */
#include "engine/rendering/MeshEditorTools.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "engine/components/Camera.h"
#include "engine/components/Model.h"
#include "engine/core/Entity.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshAnimation.h"
#include "engine/rendering/MeshEditorState.h"
#include "tests/rendering/MeshEditorTesting.h"
#include "tests/support/WindowFixture.h"

using VantorEngine::Color;
using VantorEngine::MeshEditorTools;
using VantorEngine::Point;
using Testing::EditorPixelsOf;

namespace
{
// A spot in the window where the picking tests have no edge or face, used for clicks that must
// miss.
const Point Nowhere(0.9f, 0.9f);

// Drives the editor without the display's pointer: the test's mouse goes
// into the GUI, and side-window buttons are pressed by their IDs, as keyboard
// navigation would.
class MeshEditorToolsTest : public Testing::WindowFixture
{
protected:
    MeshEditorToolsTest()
    {
        Editor.Load();
        Input = std::make_unique<Testing::EditorInput>();
        Frame();
    }

    // One timed frame, as the main loop runs it.
    void Frame()
    {
        // The engine's clock times the update, while the GUI runs on the fixed 1/60 second that
        // EditorInput gives it.
        VantorEngine::Modules::FrameRateController& clock = Engine->GetFrameRateController();
        clock.StartFrame();
        Editor.Update();
        clock.EndFrame();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    // The tools see a click in the frame after the GUI took it.
    void ClickPixels(const ImVec2& pixels, bool shift = false)
    {
        Input->Mouse = pixels;
        // Shift is held through both frames and dropped only afterwards, because the tools look
        // for it in the second one, together with the click.
        Input->Shift = shift;
        Input->ButtonDown = true;
        Frame();
        Input->ButtonDown = false;
        Frame();
        Input->Shift = false;
    }

    void Click(const Point& world, bool shift = false)
    {
        ClickPixels(EditorPixelsOf(world), shift);
    }

    // The tools read the mouse the GUI took in the frame before.
    void MouseToPixels(const ImVec2& pixels)
    {
        Input->Mouse = pixels;
        Frames(2);
    }

    void MouseTo(const Point& world)
    {
        MouseToPixels(EditorPixelsOf(world));
    }

    // The world point under a window pixel, y counted downward.
    Point WorldAt(const ImVec2& pixels)
    {
        // The editor's first entity carries the camera. ScreenToWorld counts y upward, so the
        // window's y is turned round first.
        const auto* camera = Editor.GetEntities()[0]->GetComponent<VantorEngine::Components::Camera>();
        return camera->ScreenToWorld(Point(pixels.x, Height - pixels.y));
    }

    void Press(SDL_Scancode scancode)
    {
        Testing::PressEditorKey(scancode, [this] { Frame(); });
    }

    // Presses a button of the window called title in the next frame.
    void Activate(ImGuiWindow* window, const char* label)
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(window, nullptr) << label;
        // The GUI forms a button's ID by hashing its label with the window's ID as the seed. This
        // matches only controls placed straight in the window, not those in a child window or
        // under a pushed ID.
        const ImGuiID item = ImHashStr(label, 0, window->ID);
#if IMGUI_VERSION_NUM >= 18970
        ImGui::ActivateItemByID(item);
#else
        // Its name up to 1.89.6.
        ImGui::ActivateItem(item);
#endif
        Frame();
    }

    // The side window keeps the size it first fitted; make room for the
    // frame controls.
    void SideButton(const char* label)
    {
        ImGui::SetWindowSize(MeshName.c_str(), ImVec2(400.0f, 560.0f));
        // The side window carries the mesh's name as its title, so MeshName has to be that of the
        // open mesh.
        Activate(ImGui::FindWindowByName(MeshName.c_str()), label);
    }

    bool SideWindowShown() const
    {
        // The GUI keeps a window's record after it is no longer drawn, so finding it is not
        // enough; Active tells whether it was drawn in the latest frame.
        const ImGuiWindow* window = ImGui::FindWindowByName(MeshName.c_str());
        return window && window->Active;
    }

    // A new mesh with the given vertices, shown with the vertex tool; it
    // takes the place of the one made before.
    VantorEngine::Mesh& NewMesh(const std::vector<Point>& vertices)
    {
        // ReplaceMesh accepts a name that is already taken, so a test can call this in a loop with
        // the same MeshName. Use the reference from the latest call.
        Editor.ReplaceMesh(MeshName);
        VantorEngine::Mesh& mesh = *Tools().GetMesh();
        for (const Point& vertex : vertices)
            mesh.AddVertex(vertex, vertex);
        Frame();
        return mesh;
    }

    // Triangles side by side along y = -0.5, face k in the grey k / 10.
    VantorEngine::Mesh& NewRowOfFaces(int count)
    {
        VantorEngine::Mesh& mesh = NewMesh({});
        for (int k = 0; k < count; ++k)
        {
            // Triangles are 0.12 wide with a gap of 0.03 between them. Face 1 has vertices 3, 4
            // and 5, spans x from 0.25 to 0.37 and has the grey 0.1, so both its first index and
            // its colour tell which face it was.
            const float left = 0.1f + 0.15f * k;
            mesh.AddVertex(Point(left, -0.5f), Point());
            mesh.AddVertex(Point(left + 0.12f, -0.5f), Point());
            mesh.AddVertex(Point(left + 0.06f, -0.3f), Point());
            const float grey = 0.1f * k;
            mesh.AddFace(3 * k, 3 * k + 1, 3 * k + 2, grey, grey, grey, 1.0f);
        }
        Choose(MeshEditorTools::FaceKind);
        return mesh;
    }

    static Point FaceMiddle(int k)
    {
        // The tip of face k is at x = 0.16 + 0.15k, and the mean height of its corners is (-0.5 -
        // 0.5 - 0.3) / 3, about -0.43. Face 1 is hit at (0.31, -0.43).
        return Point(0.16f + 0.15f * k, -0.43f);
    }

    // The frame afterwards lets the editor take up the new kind before the next click.
    void Choose(MeshEditorTools::SelectionKind kind)
    {
        Tools().SetSelectionKind(kind);
        Frame();
    }

    // Needs an open mesh, from which the animation's first frame is made.
    void OpenAnimation()
    {
        Editor.ReplaceAnimation("walk");
        Tools().SetEditMode(MeshEditorTools::AnimationMode);
        Frame();
    }

    MeshEditorTools& Tools()
    {
        return Editor.GetTools();
    }

    VantorEngine::Components::Model& OnionSkin()
    {
        // The third entity draws the onion skin, the earlier frame shown along with the current
        // one.
        return *Editor.GetEntities()[2]->GetComponent<VantorEngine::Components::Model>();
    }

    VantorEngine::MeshEditorState Editor;
    // Names both the mesh's file and its side window. A test that wants a different mesh changes
    // it before calling NewMesh.
    std::string MeshName = "edited";
    std::unique_ptr<Testing::EditorInput> Input;
};

void ExpectNear(const Point& expected, const Point& actual, const std::string& what)
{
    // 0.001 units is about a third of a pixel at 327 pixels a unit.
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Picking

struct PickStep
{
    Point At;
    bool Shift;
    std::set<int> Selected;
    // -1 means that there is no primary face. The edge steps fill it in but do not compare it.
    int Primary;
};

TEST_F(MeshEditorToolsTest, EdgeClicksSelectShiftClicksToggleAndEmptyClicksClear)
{
    VantorEngine::Mesh& mesh = NewMesh({{0.2f, -0.6f}, {0.8f, -0.6f}, {0.5f, -0.1f}});
    mesh.AddEdge(0, 1, 0);
    mesh.AddEdge(1, 2, 0);
    mesh.AddEdge(2, 0, 0);
    Choose(MeshEditorTools::EdgeKind);
    ASSERT_EQ(Tools().GetActiveTool(), MeshEditorTools::EdgeTool);

    // Each step starts from the selection the one before it left. A click 0.02 from an edge picks
    // it and one 0.05 away misses. Shift on edge 0 while {0, 2} is selected leaves {2}, and Shift
    // on empty space changes nothing, while a plain click there clears the selection.
    const PickStep steps[] = {
        {{0.5f, -0.62f}, false, {0}, -1},  // 0.02 below edge 0
        {{0.35f, -0.35f}, true, {0, 2}, -1},
        {{0.5f, -0.6f}, true, {2}, -1},
        {Nowhere, true, {2}, -1},
        {{0.82f, -0.6f}, false, {0}, -1},  // past the end both edges share: the lower one
        {{0.85f, -0.6f}, false, {}, -1},   // 0.05 past that end
        {{0.65f, -0.35f}, true, {1}, -1},
    };
    for (const PickStep& step : steps)
    {
        Click(step.At, step.Shift);
        EXPECT_EQ(Tools().GetSelectedEdges(), step.Selected) << step.At.x << ", " << step.At.y;
    }
}

TEST_F(MeshEditorToolsTest, FaceClicksKeepThePrimaryFaceInTheSelection)
{
    NewRowOfFaces(3);
    // The first face selected becomes the primary one and keeps that place as others join. When
    // Shift takes face 0 out of {0, 2}, face 2 takes over, so the primary face is always a
    // selected one, or -1 when none is.
    const PickStep steps[] = {
        {FaceMiddle(0), false, {0}, 0},
        {FaceMiddle(2), true, {0, 2}, 0},
        {FaceMiddle(0), true, {2}, 2},
        {Nowhere, true, {2}, 2},
        {Nowhere, false, {}, -1},
        {FaceMiddle(1), true, {1}, 1},
        {FaceMiddle(2), false, {2}, 2},
    };
    for (const PickStep& step : steps)
    {
        Click(step.At, step.Shift);
        EXPECT_EQ(Tools().GetSelectedFaces(), step.Selected) << step.At.x;
        EXPECT_EQ(Tools().GetPrimaryFace(), step.Primary) << step.At.x;
    }
}

// A press on a control of the side window is the GUI's: it neither picks
// nor clears what lies behind the window.
TEST_F(MeshEditorToolsTest, AClickOnASideWindowControlLeavesTheSelection)
{
    const ImVec2 corner(40.0f, 40.0f);
    const ImVec2 size(400.0f, 560.0f);
    struct Case
    {
        MeshEditorTools::SelectionKind Kind;
        // A pointer to the getter lets one loop check the selection of either kind.
        const std::set<int>& (MeshEditorTools::*Selected)() const;
    };
    const Case cases[] = {
        {MeshEditorTools::VertexKind, &MeshEditorTools::GetSelectedVertices},
        {MeshEditorTools::FaceKind, &MeshEditorTools::GetSelectedFaces},
    };
    for (const Case& c : cases)
    {
        VantorEngine::Mesh& mesh = NewRowOfFaces(2);
        Choose(c.Kind);
        // (0.25, -0.5) is vertex 3, the left corner of face 1.
        Click(c.Kind == MeshEditorTools::FaceKind ? FaceMiddle(1) : Point(0.25f, -0.5f));
        // A copy, to be compared with the tools' own set after the click.
        const std::set<int> selected = (Tools().*c.Selected)();
        ASSERT_EQ(selected.size(), 1u) << c.Kind;
        const Color before = mesh.GetFaceColor(1);
        // A fixed place and size make the pixels scanned below predictable. Nothing of the mesh
        // lies behind the window's left side, so a click let through would clear the selection.
        ImGui::SetWindowPos(MeshName.c_str(), corner);
        ImGui::SetWindowSize(MeshName.c_str(), size);

        // The lowest control along the window's left side: the colour's
        // first field with a face selected, the radio button of the kind
        // in use with a vertex.
        ImVec2 control(corner.x + 20.0f, -1.0f);
        // Scans upward from y = 40 + 560 - 10 = 590 in steps of 4 pixels. Setting control.y at the
        // first hovered control ends the loop; if none is found it stays at -1 and the ASSERT
        // below fails.
        for (float y = corner.y + size.y - 10.0f; y > corner.y + 30.0f && control.y < 0.0f; y -= 4.0f)
        {
            Input->Mouse = ImVec2(control.x, y);
            Frame();
            if (ImGui::GetCurrentContext()->HoveredId != 0)
                control.y = y;
        }
        ASSERT_GE(control.y, 0.0f) << c.Kind;
        ClickPixels(control);
        Frames(2);
        EXPECT_EQ((Tools().*c.Selected)(), selected) << c.Kind;
        // Relies on the tools being numbered one above the kinds they belong to.
        EXPECT_EQ(Tools().GetActiveTool(), c.Kind + 1) << c.Kind;
        EXPECT_FLOAT_EQ(mesh.GetFaceColor(1).GetR(), before.GetR()) << c.Kind;
    }
}

TEST_F(MeshEditorToolsTest, DeleteRemovesExactlyTheSelectedEdgesAndFaces)
{
    VantorEngine::Mesh& mesh = NewRowOfFaces(3);
    for (int k = 0; k < 3; ++k)
        mesh.AddEdge(3 * k, 3 * k + 1, 0);
    // Face 2 is picked before face 0, so the order of the clicks is not the order of the indices.
    Click(FaceMiddle(2));
    Click(FaceMiddle(0), true);
    Press(SDL_SCANCODE_DELETE);
    ASSERT_EQ(mesh.GetFaceCount(), 1);
    // What is left is the old face 1, whose first vertex is 3 * 1 = 3.
    EXPECT_EQ(mesh.GetIndexedFace(0).I1, 3);
    EXPECT_TRUE(Tools().GetSelectedFaces().empty());

    Choose(MeshEditorTools::EdgeKind);
    // The two clicks hit the bases of the first and third triangles, at x = 0.16 and 0.16 + 2 *
    // 0.15 = 0.46. Edges stay when their faces are deleted, so all three are still there.
    Click(Point(0.16f, -0.5f));
    Click(Point(0.46f, -0.5f), true);
    ASSERT_EQ(Tools().GetSelectedEdges(), (std::set<int>{0, 2}));
    Press(SDL_SCANCODE_DELETE);
    ASSERT_EQ(mesh.GetEdgeCount(), 1);
    EXPECT_EQ(mesh.GetIndexedEdge(0).I1, 3);
}

// Scale and rotate

TEST_F(MeshEditorToolsTest, ScaleAndRotateFollowTheCursorAboutTheSelectionsMean)
{
    struct Case
    {
        SDL_Scancode Key;
        ImVec2 End;
        ImVec2 First;
        ImVec2 Second;
    };
    // In window pixels, which the GUI's mouse keeps to: the selection
    // (740, 360) and (860, 360) turns about (800, 360); the cursor starts 30
    // to the right of it.
    const Case cases[] = {
        {SDL_SCANCODE_S, {860, 360}, {680, 360}, {920, 360}},
        {SDL_SCANCODE_S, {800, 375}, {770, 360}, {830, 360}},
        {SDL_SCANCODE_R, {800, 330}, {800, 420}, {800, 300}},
        {SDL_SCANCODE_R, {770, 360}, {860, 360}, {740, 360}},
    };
    // The third vertex is never selected and has to stay where it is.
    const ImVec2 start[] = {{740, 360}, {860, 360}, {800, 260}};
    for (const Case& c : cases)
    {
        const std::string what = std::to_string(c.Key) + " to " + std::to_string(c.End.x) + ", " +
                                 std::to_string(c.End.y);
        VantorEngine::Mesh& mesh = NewMesh({WorldAt(start[0]), WorldAt(start[1]), WorldAt(start[2])});
        ClickPixels(start[0]);
        ClickPixels(start[1], true);
        // The cursor has to be in place before the key, because the transform measures from where
        // it starts.
        MouseToPixels(ImVec2(830, 360));
        Press(c.Key);
        MouseToPixels(c.End);
        ExpectNear(WorldAt(c.First), mesh.GetVertices()[0], what);
        ExpectNear(WorldAt(c.Second), mesh.GetVertices()[1], what);
        ExpectNear(WorldAt(start[2]), mesh.GetVertices()[2], what);
        Press(SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(Tools().GetTransform(), MeshEditorTools::NoTransform) << what;
        for (int i = 0; i < 3; ++i)
            ExpectNear(WorldAt(start[i]), mesh.GetVertices()[i], what + " after Escape");
    }
}

TEST_F(MeshEditorToolsTest, ScalingFromThePivotItselfLeavesTheVerticesWhereTheyAre)
{
    // The vertex lands exactly on the cursor, so the distance is exactly 0.
    VantorEngine::Mesh& mesh = NewMesh({});
    const Point cursor(0.3f, 0.2f);
    MouseTo(cursor);
    Press(SDL_SCANCODE_V);
    ASSERT_EQ(mesh.GetVertexCount(), 1);
    // Takes the position the mesh really holds, since the way through window pixels may round it.
    const Point added = mesh.GetVertices()[0];
    Click(added);
    MouseTo(cursor);
    Press(SDL_SCANCODE_S);
    ASSERT_EQ(Tools().GetTransform(), MeshEditorTools::Scaling);
    // The cursor is now away from the pivot, while the distance at the start was 0. A plain
    // division of the two would give infinity or NaN, so the position is compared exactly.
    MouseTo(Point(0.6f, 0.5f));
    EXPECT_EQ(mesh.GetVertices()[0].x, added.x);
    EXPECT_EQ(mesh.GetVertices()[0].y, added.y);
    Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(Tools().GetTransform(), MeshEditorTools::NoTransform);
    EXPECT_TRUE(std::isfinite(mesh.GetVertices()[0].x));
}

TEST_F(MeshEditorToolsTest, EscapeNeverPutsSavedPositionsIntoAnotherMesh)
{
    const Point before(0.3f, 0.2f);
    NewMesh({before});
    Click(before);
    Press(SDL_SCANCODE_M);
    MouseTo(Point(0.5f, 0.4f));
    ASSERT_EQ(Tools().GetTransform(), MeshEditorTools::Moving);

    // The new name makes NewMesh open a different mesh while the move is still running.
    MeshName = "other";
    // The other mesh also has one vertex, so the saved position would fit its index 0 and only the
    // coordinates can show a mix-up.
    const Point other(-0.4f, -0.4f);
    VantorEngine::Mesh& opened = NewMesh({other});
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(Tools().GetTransform(), MeshEditorTools::NoTransform);
    ExpectNear(other, opened.GetVertices()[0], "the other mesh's vertex");
}

// Face order and colour

TEST_F(MeshEditorToolsTest, FaceOrderButtonsSwapTheSelectedFaceWithItsNeighbour)
{
    struct Case
    {
        const char* Button;
        int Face;
        int MovedTo;
    };
    const Case cases[] = {
        {"MoveBack", 3, 2},
        {"MoveForward", 1, 2},
        {"MoveBack", 0, 0},     // no face before the first
        {"MoveForward", 3, 3},  // nor after the last
    };
    for (const Case& c : cases)
    {
        VantorEngine::Mesh& mesh = NewRowOfFaces(4);
        const VantorEngine::IndexedFace moved = mesh.GetIndexedFace(c.Face);
        // For the two cases at the ends Face and MovedTo are equal, so both copies hold the same
        // face and the checks below demand that nothing changes.
        const VantorEngine::IndexedFace other = mesh.GetIndexedFace(c.MovedTo);
        const float movedGrey = mesh.GetFaceColor(c.Face).GetR();
        const float otherGrey = mesh.GetFaceColor(c.MovedTo).GetR();
        Click(FaceMiddle(c.Face));
        SideButton(c.Button);
        const std::string what = std::string(c.Button) + " " + std::to_string(c.Face);
        EXPECT_EQ(mesh.GetIndexedFace(c.MovedTo).I1, moved.I1) << what;
        EXPECT_EQ(mesh.GetIndexedFace(c.Face).I1, other.I1) << what;
        EXPECT_FLOAT_EQ(mesh.GetFaceColor(c.MovedTo).GetR(), movedGrey) << what;
        EXPECT_FLOAT_EQ(mesh.GetFaceColor(c.Face).GetR(), otherGrey) << what;
        // The selection follows the face to its new index, so pressing the button again moves the
        // same face on.
        EXPECT_EQ(Tools().GetSelectedFaces(), std::set<int>{c.MovedTo}) << what;
        EXPECT_EQ(Tools().GetPrimaryFace(), c.MovedTo) << what;
    }
}

TEST_F(MeshEditorToolsTest, EdgeOrderButtonsMoveTheSelectedEdgesWithinTheirRange)
{
    VantorEngine::Mesh& mesh = NewMesh({{0.2f, -0.6f}, {0.8f, -0.6f}, {0.5f, -0.1f}});
    mesh.AddEdge(0, 1, 0);
    mesh.AddEdge(1, 2, 5);
    Choose(MeshEditorTools::EdgeKind);
    Click(Point(0.5f, -0.6f));
    Click(Point(0.65f, -0.35f), true);
    // Orders start at 0 and 5. The edge at 0 cannot go lower, where an unsigned value would wrap
    // to a huge one, while the other goes to 4. MoveForward then raises both, to 1 and 5, so their
    // distance has shrunk from 5 to 4.
    SideButton("MoveBack");
    EXPECT_EQ(mesh.GetEdgeOrder(0), 0u);
    EXPECT_EQ(mesh.GetEdgeOrder(1), 4u);
    SideButton("MoveForward");
    EXPECT_EQ(mesh.GetEdgeOrder(0), 1u);
    EXPECT_EQ(mesh.GetEdgeOrder(1), 5u);
}

TEST_F(MeshEditorToolsTest, AnEditedColourGoesToEverySelectedFace)
{
    VantorEngine::Mesh& mesh = NewRowOfFaces(5);
    // Face 4 is clicked first, which makes it the primary face although face 1 has the lower
    // index.
    Click(FaceMiddle(4));
    Click(FaceMiddle(1), true);
    ASSERT_EQ(Tools().GetPrimaryFace(), 4);
    // The colour editor left alone shows the primary face's colour and
    // changes nothing.
    Frames(3);
    EXPECT_FLOAT_EQ(mesh.GetFaceColor(1).GetR(), 0.1f);

    const float edited[] = {0.2f, 0.4f, 0.6f, 0.8f};
    // Called directly, without the colour fields of the side window.
    Tools().ColorSelectedFaces(edited);
    for (int face = 0; face < 5; ++face)
    {
        const bool selected = face == 1 || face == 4;
        const Color color = mesh.GetFaceColor(face);
        EXPECT_FLOAT_EQ(color.GetR(), selected ? 0.2f : 0.1f * face) << face;
        EXPECT_FLOAT_EQ(color.GetA(), selected ? 0.8f : 1.0f) << face;
    }
}

// Animation mode

TEST_F(MeshEditorToolsTest, FrameButtonsAddRemoveAndStepWithTheOnionSkinOneBehind)
{
    NewMesh({{0.2f, 0.0f}, {0.6f, 0.0f}, {0.4f, 0.3f}});
    OpenAnimation();
    VantorEngine::MeshAnimation& animation = *Tools().GetAnimation();
    VantorEngine::Components::Model& model = *Editor.GetMeshModel();
    struct Step
    {
        const char* Button;
        unsigned Frames;
        unsigned Current;
        // One behind Current, or 0 when the current frame is the first.
        unsigned Onion;
    };
    // The steps run on from each other. AddFrame appends and stays on the current frame, while
    // Next and Previous stop at the ends instead of wrapping. Removing frame 2, the last of three,
    // moves back to frame 1, and the only remaining frame cannot be removed.
    const Step steps[] = {
        {"AddFrame", 2, 0, 0},    {"AddFrame", 3, 0, 0},    {"Next", 3, 1, 0},
        {"Next", 3, 2, 1},        {"Next", 3, 2, 1},        {"RemoveFrame", 2, 1, 0},
        {"Previous", 2, 0, 0},    {"Previous", 2, 0, 0},    {"RemoveFrame", 1, 0, 0},
        {"RemoveFrame", 1, 0, 0},
    };
    for (const Step& step : steps)
    {
        SideButton(step.Button);
        // One more frame lets both models show the button's effect before they are read.
        Frame();
        EXPECT_EQ(animation.GetFrameCount(), step.Frames) << step.Button;
        EXPECT_EQ(model.GetCurrentFrame(), step.Current) << step.Button;
        EXPECT_TRUE(OnionSkin().Visible);
        EXPECT_EQ(OnionSkin().GetCurrentFrame(), step.Onion) << step.Button;
    }
    EXPECT_EQ(OnionSkin().Mesh, MeshName);
    EXPECT_EQ(OnionSkin().GetAnimation(), "walk");

    // Leaving animation mode hides the onion skin and takes the animation off the mesh's model.
    Tools().SetEditMode(MeshEditorTools::MeshMode);
    Frames(2);
    EXPECT_FALSE(OnionSkin().Visible);
    EXPECT_EQ(model.GetAnimation(), "");
}

TEST_F(MeshEditorToolsTest, PlayRunsThroughTheFramesAndStopHoldsOne)
{
    NewMesh({{0.2f, 0.0f}, {0.6f, 0.0f}, {0.4f, 0.3f}});
    OpenAnimation();
    // Playing needs a second frame to move on to.
    SideButton("AddFrame");
    VantorEngine::Components::Model& model = *Editor.GetMeshModel();
    SideButton("Play");
    EXPECT_TRUE(model.AnimationActive);
    // 24 frames a second in frames of 1/60 second.
    for (int i = 0; i < 10 && model.GetCurrentFrame() == 0; ++i)
        Frame();
    EXPECT_EQ(model.GetCurrentFrame(), 1u);
    SideButton("Stop");
    EXPECT_FALSE(model.AnimationActive);
    const unsigned held = model.GetCurrentFrame();
    Frames(10);
    EXPECT_EQ(model.GetCurrentFrame(), held);
}

TEST_F(MeshEditorToolsTest, AnimationModeRefusesToAddOrDeleteVertices)
{
    VantorEngine::Mesh& mesh = NewMesh({{0.2f, 0.0f}, {0.6f, 0.0f}, {0.4f, 0.3f}});
    OpenAnimation();
    MouseTo(Point(0.5f, 0.5f));
    Press(SDL_SCANCODE_V);
    // Selecting still works in animation mode; only adding and deleting are refused, which keeps
    // the mesh and each frame at the same vertex count.
    Click(Point(0.2f, 0.0f));
    ASSERT_EQ(Tools().GetSelectedVertices(), std::set<int>{0});
    Press(SDL_SCANCODE_DELETE);
    EXPECT_EQ(mesh.GetVertexCount(), 3);
    EXPECT_EQ(Tools().GetAnimation()->GetVertexCount(), 3u);
}

// Closing

TEST_F(MeshEditorToolsTest, CloseLeavesNothingOpenAndNothingDrawn)
{
    NewRowOfFaces(1);
    OpenAnimation();
    Click(FaceMiddle(0));
    const ImVec2 inside = EditorPixelsOf(FaceMiddle(0));
    // Reads the red value of the pixel in the middle of face 0, with y turned round for PixelAt.
    const auto faceShown = [&] {
        return PixelAt(static_cast<int>(inside.x), Height - 1 - static_cast<int>(inside.y))[0];
    };
    // Face 0 has the grey 0, so the pixel is dark while the mesh is drawn and shows the light
    // background after closing.
    EXPECT_LT(faceShown(), 100);
    ASSERT_TRUE(SideWindowShown());

    Editor.Close();
    Frame();
    EXPECT_FALSE(Editor.IsMeshOpen());
    EXPECT_FALSE(SideWindowShown());
    EXPECT_EQ(Tools().GetActiveTool(), MeshEditorTools::NoTool);
    EXPECT_EQ(Tools().GetEditMode(), MeshEditorTools::MeshMode);
    EXPECT_TRUE(Tools().GetSelectedFaces().empty());
    EXPECT_EQ(Tools().GetMesh(), nullptr);
    EXPECT_EQ(Tools().GetAnimation(), nullptr);
    EXPECT_EQ(Editor.GetMeshModel()->Mesh, "");
    EXPECT_FALSE(OnionSkin().Visible);
    EXPECT_NEAR(faceShown(), 191, 2);
}

// The file-name popups

class MeshEditorPopupTest : public MeshEditorToolsTest
{
protected:
    // Opens File and then New at fixed pixels. A failed ASSERT leaves only this helper, so callers
    // wrap it in ASSERT_NO_FATAL_FAILURE.
    void OpenNewMeshPopup()
    {
        ClickPixels(ImVec2(18.0f, 9.0f));
        ClickPixels(ImVec2(30.0f, 30.0f));
        Frame();
        ASSERT_TRUE(PopupShown());
    }

    bool PopupShown() const
    {
        return Popup() && Popup()->Active;
    }

    ImGuiWindow* Popup() const
    {
        // The last entry of the stack is the topmost popup. Its Window is null until the popup has
        // been drawn for the first time, so check it before use, as PopupShown does.
        return GImGui->OpenPopupStack.empty() ? nullptr : GImGui->OpenPopupStack.back().Window;
    }

    // Clicks into the field under the popup's title line and types.
    void Type(const std::string& text)
    {
        const ImGuiStyle& style = ImGui::GetStyle();
        const float line = GImGui->FontSize;
        const ImVec2 start = Popup()->DC.CursorStartPos;
        // Aims at the middle of the field: past the text line and the spacing below it, then the
        // field's padding and half a line of its text.
        ClickPixels(ImVec2(start.x + 20.0f, start.y + line + style.ItemSpacing.y + line / 2.0f + style.FramePadding.y));
        // Typed characters go to the active field, so the click must have reached it first.
        ASSERT_EQ(GImGui->ActiveId, ImHashStr("File Name", 0, Popup()->ID));
        ImGui::GetIO().AddInputCharactersUTF8(text.c_str());
        Frames(2);
    }

    static bool MeshWritten(const std::string& name)
    {
        return std::ifstream(Testing::EditorMeshPath(name)).good();
    }
};

TEST_F(MeshEditorPopupTest, CancelKeepsTheTypedNameAndCreateEmptiesIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenNewMeshPopup());
    ASSERT_NO_FATAL_FAILURE(Type("kept"));
    Activate(Popup(), "Cancel");
    Frame();
    EXPECT_FALSE(PopupShown());
    EXPECT_FALSE(MeshWritten("kept"));
    EXPECT_FALSE(Editor.IsMeshOpen());

    // Nothing is typed this time: Create can only write "kept" if the cancelled popup left the
    // name in the field.
    ASSERT_NO_FATAL_FAILURE(OpenNewMeshPopup());
    Activate(Popup(), "Create");
    EXPECT_TRUE(MeshWritten("kept"));
    EXPECT_TRUE(Editor.IsMeshOpen());

    // If Create had left "kept" in the field, the typed letters would have joined it and no mesh
    // called "next" would be written.
    ASSERT_NO_FATAL_FAILURE(OpenNewMeshPopup());
    ASSERT_NO_FATAL_FAILURE(Type("next"));
    Activate(Popup(), "Create");
    EXPECT_TRUE(MeshWritten("next"));
}

// New... on the name of a mesh that exists writes nothing: the popup says the
// name is taken and offers to open that mesh, or to replace it once the
// designer has confirmed.
struct TakenNameCase
{
    const char* Name;
    // The popup's buttons pressed after Create.
    std::vector<const char*> Buttons;
    // A replaced file holds an empty mesh; otherwise its text has to stay the same to the letter.
    bool Replaced;
    bool Opened;
};

// googletest finds this function through the type's namespace and prints the case's name in its
// reports instead of raw bytes.
void PrintTo(const TakenNameCase& answers, std::ostream* stream)
{
    *stream << answers.Name;
}

class MeshEditorTakenNameTest : public MeshEditorPopupTest, public testing::WithParamInterface<TakenNameCase>
{
};

TEST_P(MeshEditorTakenNameTest, NewOnATakenNameLeavesTheMeshUntilTheDesignerSaysSo)
{
    NewMesh({{0.0f, 0.0f}, {0.3f, 0.0f}});
    Editor.Save();
    // Closed again, so that an open mesh at the end can only have come from the popup.
    Editor.Close();
    const std::string path = Testing::EditorMeshPath(MeshName);
    const std::string saved = Folder.ReadFile(path);
    ASSERT_NE(saved.find("\"VertexCount\" : 2"), std::string::npos) << saved;

    ASSERT_NO_FATAL_FAILURE(OpenNewMeshPopup());
    ASSERT_NO_FATAL_FAILURE(Type(MeshName));
    Activate(Popup(), "Create");
    Frame();
    EXPECT_EQ(Folder.ReadFile(path), saved) << "Create alone";
    EXPECT_TRUE(PopupShown());
    EXPECT_FALSE(Editor.IsMeshOpen());
    // Each answer gets an extra frame, because "Replace..." changes the popup's buttons and the
    // next one has to be drawn before it can be pressed.
    for (const char* button : GetParam().Buttons)
    {
        Activate(Popup(), button);
        Frame();
    }

    EXPECT_FALSE(PopupShown());
    if (GetParam().Replaced)
        EXPECT_NE(Folder.ReadFile(path).find("\"VertexCount\" : 0"), std::string::npos);
    else
        EXPECT_EQ(Folder.ReadFile(path), saved);
    ASSERT_EQ(Editor.IsMeshOpen(), GetParam().Opened);
    if (GetParam().Opened)
    {
        // Replacing opens the new, empty mesh; opening brings back the two saved vertices.
        EXPECT_EQ(Tools().GetMesh()->GetVertexCount(), GetParam().Replaced ? 0 : 2);
    }
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Answers, MeshEditorTakenNameTest,
                         testing::Values(TakenNameCase{"Cancel", {"Cancel"}, false, false},
                                         TakenNameCase{"Open", {"Open"}, false, true},
                                         TakenNameCase{"ReplaceThenCancel", {"Replace...", "Cancel"}, false, false},
                                         TakenNameCase{"ReplaceConfirmed", {"Replace...", "Replace"}, true, true}),
                         [](const testing::TestParamInfo<TakenNameCase>& info) { return std::string(info.param.Name); });

TEST_F(MeshEditorPopupTest, AFileNameTakesAtMost31Characters)
{
    // 26 letters and 10 digits make 36 characters, 5 too many; the name is cut after "z01234".
    const std::string typed = "abcdefghijklmnopqrstuvwxyz0123456789";
    ASSERT_NO_FATAL_FAILURE(OpenNewMeshPopup());
    ASSERT_NO_FATAL_FAILURE(Type(typed));
    Activate(Popup(), "Create");
    // From here on SideWindowShown looks for a window titled with the shortened name.
    MeshName = typed.substr(0, 31);
    EXPECT_TRUE(MeshWritten(MeshName));
    Frame();
    EXPECT_TRUE(SideWindowShown());
}
}
