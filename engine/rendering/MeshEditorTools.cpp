/*
 * Turns mouse clicks, hot keys and side window controls into edits of one open mesh, or of the
 * current frame of its open animation. The side window sets the edit mode and the selection kind,
 * and the kind picks the active tool; running that tool once per frame then picks, deletes or
 * transforms elements. Picking, transforms and the overlay all reach vertex positions through
 * EditedPositions, so they work on the same list. Selections are sets of indices into the mesh, so
 * they are dropped whenever the mesh, the mode or the tool changes. Mesh, animation, camera and
 * model are borrowed pointers and must outlive their use here.
 */
#include "engine/rendering/MeshEditorTools.h"

#include <algorithm>
#include <limits>

#include <SDL.h>
#include <imgui.h>

#include "engine/components/Camera.h"
#include "engine/components/Model.h"
#include "engine/graphics/Window.h"
#include "engine/levelcomponents/Renderer.h"
#include "engine/math/Matrix.h"
#include "engine/modules/Engine.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshAnimation.h"

namespace VantorEngine
{
namespace
{
// Measured in world units, because the cursor is converted to world space before the search.
constexpr float PickRadius = 0.03f;
constexpr float GroupGap = 10.0f;
const Color NewFaceColor(0.5f, 0.5f, 0.5f, 1.0f);

float WindowHeight()
{
    // Without an engine or a window the height is 0, which callers must take as no usable size.
    const Window* window = GlobalEngine ? GlobalEngine->GetWindow() : nullptr;
    return window ? static_cast<float>(window->GetYResolution()) : 0.0f;
}

#if IMGUI_VERSION_NUM >= 18700
// Since 1.87 the GUI names keys by what they are, not by the scancode its
// SDL binding saw: the editor's keys by name, ImGuiKey_None for any other.
ImGuiKey GuiKeyOf(int scancode)
{
    // Letters run in the same order in both enumerations, so the distance from A carries over: E
    // is four past A in each.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<ImGuiKey>(ImGuiKey_A + (scancode - SDL_SCANCODE_A));
    switch (scancode)
    {
    case SDL_SCANCODE_DELETE:
        return ImGuiKey_Delete;
    case SDL_SCANCODE_ESCAPE:
        return ImGuiKey_Escape;
    case SDL_SCANCODE_RETURN:
        return ImGuiKey_Enter;
    default:
        return ImGuiKey_None;
    }
}
#endif
}

// A missing camera or model is tolerated by picking and by the transforms, but the side window
// uses the model unchecked, so attach one before showing it.
void MeshEditorTools::Attach(const Components::Camera* camera, Components::Model* model)
{
    Camera = camera;
    Model = model;
}

void MeshEditorTools::OpenMesh(Mesh* mesh)
{
    CurrentMesh = mesh;
    // The selected indices counted into the former mesh and could name other elements, or none, in
    // this one.
    ClearSelections();
    // A transform still running keeps running, but the positions it saved
    // belong to a list that is gone: Escape must not write them into this one.
    SavedPositions.clear();
}

void MeshEditorTools::OpenAnimation(MeshAnimation* animation)
{
    CurrentAnimation = animation;
    // Positions saved in mesh mode stay, since the mesh they came from is still open; only those
    // taken from a frame of the former animation are dropped.
    if (SavedMode == AnimationMode)
        SavedPositions.clear();
}

void MeshEditorTools::Close()
{
    // With no tool active, the next side window sees a change in FollowKind and sets tool and
    // vertex display afresh. The selection kind is kept, so the designer resumes with the same
    // one.
    ActiveTool = NoTool;
    CurrentMesh = nullptr;
    CurrentAnimation = nullptr;
    Mode = MeshMode;
    ClearSelections();
    SavedPositions.clear();
}

Mesh* MeshEditorTools::GetMesh() const
{
    return CurrentMesh;
}

MeshAnimation* MeshEditorTools::GetAnimation() const
{
    return CurrentAnimation;
}

// Picks the list that edits go to: the mesh's own vertices, or the points of the frame the model
// shows. The pointer is fetched anew for each use, because the frame or the mode may have changed
// since.
std::vector<Point>* MeshEditorTools::EditedPositions() const
{
    if (!CurrentMesh)
        return nullptr;
    // Animation mode alone is not enough: without an animation or a model to name the frame, edits
    // fall back to the mesh.
    if (Mode == MeshMode || !CurrentAnimation || !Model)
        return &CurrentMesh->GetVertices();
    // The model's frame can lie past the end of the animation. The null result means there is
    // nothing to edit, and the transform and drawing code then does nothing.
    if (Model->GetCurrentFrame() >= CurrentAnimation->GetFrameCount())
        return nullptr;
    return &CurrentAnimation->GetFrame(Model->GetCurrentFrame());
}

void MeshEditorTools::SetEditMode(int mode)
{
    // Setting the same mode again must keep the selection, because the side window calls this
    // every frame while an animation is open.
    if (mode != Mode)
        ClearSelections();
    Mode = mode;
}

void MeshEditorTools::SetSelectionKind(int kind)
{
    // Only records the wish. The tool itself switches, and the selection is cleared, when
    // KindControls next runs and finds that the two differ.
    Kind = kind;
}

int MeshEditorTools::GetEditMode() const
{
    return Mode;
}

int MeshEditorTools::GetActiveTool() const
{
    return ActiveTool;
}

MeshEditorTools::TransformKind MeshEditorTools::GetTransform() const
{
    return Transform;
}

void MeshEditorTools::ClearSelections()
{
    SelectedVertices.clear();
    SelectedEdges.clear();
    SelectedFaces.clear();
    PrimaryFace = -1;
}

const std::set<int>& MeshEditorTools::GetSelectedVertices() const
{
    return SelectedVertices;
}

const std::set<int>& MeshEditorTools::GetSelectedEdges() const
{
    return SelectedEdges;
}

const std::set<int>& MeshEditorTools::GetSelectedFaces() const
{
    return SelectedFaces;
}

int MeshEditorTools::GetPrimaryFace() const
{
    return PrimaryFace;
}

// Tools

void MeshEditorTools::RunActiveTool()
{
    // The tools below use the mesh without checking it, so this test guards them all.
    if (!CurrentMesh)
        return;
    switch (ActiveTool)
    {
    case VertexTool: VertexToolFrame(); break;
    case EdgeTool: EdgeToolFrame(); break;
    case FaceTool: FaceToolFrame(); break;
    default: break;
    }
}

void MeshEditorTools::VertexToolFrame()
{
    // Clicks are ignored while a transform runs, so the set of vertices being transformed cannot
    // change halfway.
    if (ViewportClicked())
        PickVertex();
    if (Transform != NoTransform)
    {
        FollowTransform();
        FinishTransform();
        // Leaving here even when the transform has just ended keeps the same frame's keys from
        // starting another action at once.
        return;
    }
    if (HotKeysFree())
        VertexHotKeys();
}

void MeshEditorTools::EdgeToolFrame()
{
    if (ViewportClicked())
        PickEdge();
    if (HotKeysFree() && KeyPressed(SDL_SCANCODE_DELETE))
        DeleteSelectedEdges();
}

void MeshEditorTools::FaceToolFrame()
{
    if (ViewportClicked())
        PickFace();
    if (HotKeysFree() && KeyPressed(SDL_SCANCODE_DELETE))
        DeleteSelectedFaces();
}

Point MeshEditorTools::CursorWorld() const
{
    const ImVec2 mouse = ImGui::GetMousePos();
    // The GUI counts y from the top and the camera is given y from the bottom: in a window 720
    // high, a mouse at y 100 becomes 620.
    const Point pixels(mouse.x, WindowHeight() - mouse.y);
    return Camera ? Camera->ScreenToWorld(pixels) : pixels;
}

bool MeshEditorTools::ViewportClicked() const
{
    // A press on a control makes it the active item, which the GUI would
    // count as no window hovered: the press is the window's all the same.
    return ImGui::IsMouseClicked(ImGuiMouseButton_Left, false) &&
           !ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow | ImGuiHoveredFlags_AllowWhenBlockedByActiveItem) &&
           Transform == NoTransform;
}

bool MeshEditorTools::KeyPressed(int scancode)
{
#if IMGUI_VERSION_NUM >= 18700
    const ImGuiKey key = GuiKeyOf(scancode);
    // Repeat is on, so a key held down reports again after the GUI's repeat delay.
    return key != ImGuiKey_None && ImGui::IsKeyPressed(key, true);
#else
    // Up to 1.86 the SDL binding keeps keys by scancode.
    return ImGui::IsKeyPressed(scancode, true);
#endif
}

bool MeshEditorTools::HotKeysFree() const
{
    // An active control, such as a text field being typed in, keeps the keys to itself; otherwise
    // typing an m there would start a move.
    return !ImGui::IsAnyItemActive() && Transform == NoTransform;
}

// Picking

void MeshEditorTools::Toggle(std::set<int>& selection, int index)
{
    // erase returns how many entries it removed, so 0 means the index was not selected and has to
    // be added.
    if (!selection.erase(index))
        selection.insert(index);
}

void MeshEditorTools::PickVertex()
{
    const int vertex = CurrentMesh->FindVertex(CursorWorld(), EditedPositions(), PickRadius);
    // A Shift click that hits nothing leaves the selection alone, so a near miss does not lose it;
    // a plain click that hits nothing clears it.
    if (ImGui::GetIO().KeyShift)
    {
        if (vertex >= 0)
            Toggle(SelectedVertices, vertex);
        return;
    }
    SelectedVertices.clear();
    if (vertex >= 0)
        SelectedVertices.insert(vertex);
}

void MeshEditorTools::PickEdge()
{
    const int edge = CurrentMesh->FindEdge(CursorWorld(), EditedPositions(), PickRadius);
    if (ImGui::GetIO().KeyShift)
    {
        if (edge >= 0)
            Toggle(SelectedEdges, edge);
        return;
    }
    SelectedEdges.clear();
    if (edge >= 0)
        SelectedEdges.insert(edge);
}

// Keeps one rule for the face controls: PrimaryFace is in SelectedFaces whenever that set is not
// empty, and is -1 otherwise.
void MeshEditorTools::PickFace()
{
    const int face = CurrentMesh->FindFace(CursorWorld(), EditedPositions());
    if (!ImGui::GetIO().KeyShift)
    {
        SelectedFaces.clear();
        if (face >= 0)
            SelectedFaces.insert(face);
        PrimaryFace = face;
        return;
    }
    if (face < 0)
        return;
    if (SelectedFaces.erase(face))
    {
        // When the primary face is deselected, the lowest remaining index takes over: with 2, 5
        // and 9 selected and 5 primary, a Shift click on 5 makes 2 primary.
        if (face == PrimaryFace)
            PrimaryFace = SelectedFaces.empty() ? -1 : *SelectedFaces.begin();
        return;
    }
    if (SelectedFaces.empty())
        PrimaryFace = face;
    SelectedFaces.insert(face);
}

// Move, scale and rotate

void MeshEditorTools::StartTransform(TransformKind kind)
{
    // Taken before any vertex moves, as Escape writes these positions back and scaling and
    // rotating compute from them.
    SavePositions();
    const Point cursor = CursorWorld();
    // A move only needs the cursor's steps, so its pivot is just the starting cursor; scaling and
    // rotating turn about the middle of the selection.
    Pivot = kind == Moving ? cursor : SelectionMean();
    Cursor = cursor;
    ReferenceDistance = Point::Distance(cursor, Pivot);
    ReferenceVector = cursor - Pivot;
    Transform = kind;
}

void MeshEditorTools::SavePositions()
{
    SavedPositions.clear();
    SavedMode = Mode;
    SavedFrame = Model ? Model->GetCurrentFrame() : 0;
    const std::vector<Point>* positions = EditedPositions();
    if (!positions)
        return;
    for (const int vertex : SelectedVertices)
    {
        if (vertex < static_cast<int>(positions->size()))
            SavedPositions[vertex] = (*positions)[vertex];
    }
}

void MeshEditorTools::RestorePositions()
{
    // Only into the list they were taken from.
    const unsigned frame = Model ? Model->GetCurrentFrame() : 0;
    // The frame matters in animation mode only: each frame has its own points, while the mesh has
    // a single list whatever frame the model shows.
    if (SavedMode != Mode || (Mode == AnimationMode && SavedFrame != frame))
        return;
    std::vector<Point>* positions = EditedPositions();
    if (!positions)
        return;
    for (const auto& [vertex, position] : SavedPositions)
    {
        if (vertex < static_cast<int>(positions->size()))
            (*positions)[vertex] = position;
    }
}

Point MeshEditorTools::SelectionMean() const
{
    const std::vector<Point>* positions = EditedPositions();
    float x = 0.0f;
    float y = 0.0f;
    int count = 0;
    for (const int vertex : SelectedVertices)
    {
        if (!positions || vertex >= static_cast<int>(positions->size()))
            continue;
        x += (*positions)[vertex].x;
        y += (*positions)[vertex].y;
        ++count;
    }
    // The plain average of the selected points: (0, 0) and (2, 4) give (1, 2). With nothing to
    // average, the test avoids dividing by zero and a default point is returned.
    return count ? Point(x / count, y / count) : Point();
}

void MeshEditorTools::FollowTransform()
{
    std::vector<Point>* positions = EditedPositions();
    if (!positions)
        return;
    const Point cursor = CursorWorld();
    // Runs one placing rule over the selected vertices, handing it the current position and the
    // saved entry, which may be missing. Indices past the end of the list are passed over.
    const auto apply = [&](auto place) {
        for (const int vertex : SelectedVertices)
        {
            const auto saved = SavedPositions.find(vertex);
            if (vertex < static_cast<int>(positions->size()))
                (*positions)[vertex] = place((*positions)[vertex], saved);
        }
    };
    if (Transform == Moving)
    {
        // A move adds just the step since the last frame, so the cursor must be stored each time;
        // measuring from the start would add the whole way again every frame.
        PreviousCursor = Cursor;
        Cursor = cursor;
        const Vector offset = Cursor - PreviousCursor;
        apply([&](const Point& current, auto) { return current + offset; });
        return;
    }
    // Scaling and rotating start from the saved positions each frame, so their effect does not
    // pile up while the cursor rests. A vertex without a saved position stays where it is.
    const auto fromSaved = [&](auto map) {
        apply([&](const Point& current, auto saved) { return saved == SavedPositions.end() ? current : map(saved->second); });
    };
    if (Transform == Scaling)
    {
        // A start at the pivot itself gives no scale to measure against.
        if (ReferenceDistance <= 0.0f)
            return;
        // The ratio of cursor distances from the pivot: starting 2 away and now 3 away gives 1.5,
        // which takes a point saved 1 from the pivot to 1.5 from it.
        const float scale = Point::Distance(cursor, Pivot) / ReferenceDistance;
        fromSaved([&](const Point& saved) { return Pivot + (saved - Pivot) * scale; });
        return;
    }
    const float angle = Vector::AngleBetween(ReferenceVector, cursor - Pivot);
    // Read from right to left: bring the pivot to the origin, rotate, then bring it back, so the
    // selection turns about its own middle.
    const Matrix turn = Matrix::Translation(Pivot) * Matrix::RotationRad(angle) * Matrix::Translation(-Pivot);
    fromSaved([&](const Point& saved) { return Point(turn * saved); });
}

void MeshEditorTools::FinishTransform()
{
    if (KeyPressed(SDL_SCANCODE_ESCAPE))
    {
        // Restoring comes into play on Escape only; Enter ends the transform and leaves the
        // positions as the last frame placed them.
        RestorePositions();
        Transform = NoTransform;
    }
    else if (KeyPressed(SDL_SCANCODE_RETURN))
        Transform = NoTransform;
}

// Hot keys

bool MeshEditorTools::VertexHotKeys()
{
    // One action per frame at most, the first match in this order winning.
    if (KeyPressed(SDL_SCANCODE_M))
        StartTransform(Moving);
    else if (KeyPressed(SDL_SCANCODE_S))
        StartTransform(Scaling);
    else if (KeyPressed(SDL_SCANCODE_R))
        StartTransform(Rotating);
    else if (KeyPressed(SDL_SCANCODE_DELETE))
        DeleteSelectedVertices();
    else if (KeyPressed(SDL_SCANCODE_V))
        AddVertexAtCursor();
    else if (KeyPressed(SDL_SCANCODE_E) || KeyPressed(SDL_SCANCODE_F))
        ConnectSelection();
    else
        return false;
    return true;
}

bool MeshEditorTools::VertexCountLocked() const
{
    // In animation mode the designer poses existing vertices; adding and deleting them is left to
    // mesh mode.
    return Mode == AnimationMode;
}

void MeshEditorTools::AddVertexAtCursor()
{
    if (VertexCountLocked())
        return;
    const Point cursor = CursorWorld();
    // New vertices are held inside the square from -1 to 1: a cursor at (1.4, -0.2) gives (1,
    // -0.2).
    const Point p(std::clamp(cursor.x, -1.0f, 1.0f), std::clamp(cursor.y, -1.0f, 1.0f));
    CurrentMesh->AddVertex(p, p);
}

void MeshEditorTools::ConnectSelection()
{
    // The set hands out indices in ascending order, not in the order of the clicks: picking 7 and
    // then 3 makes an edge from 3 to 7. Corners of a new face follow the same order.
    const std::vector<int> vertices(SelectedVertices.begin(), SelectedVertices.end());
    // The key is asked for again to tell the two apart: E joins exactly two vertices, F exactly
    // three. Other counts do nothing, and E wins if both are down.
    if (KeyPressed(SDL_SCANCODE_E))
    {
        if (vertices.size() == 2)
            CurrentMesh->AddEdge(vertices[0], vertices[1], 0);
        return;
    }
    if (vertices.size() == 3)
        CurrentMesh->AddFace(IndexedFace(vertices[0], vertices[1], vertices[2]), NewFaceColor);
}

// Deleting from the highest index down keeps every lower index naming the
// element that was selected.

void MeshEditorTools::DeleteSelectedVertices()
{
    if (VertexCountLocked())
        return;
    // With 2 and 5 selected, 5 goes first; taking 2 first would shift the old 5 to 4, and the
    // second removal would hit a neighbour.
    for (auto vertex = SelectedVertices.rbegin(); vertex != SelectedVertices.rend(); ++vertex)
    {
        CurrentMesh->RemoveVertex(*vertex);
        // The open animation's frames must keep a point per mesh vertex.
        if (CurrentAnimation)
            CurrentAnimation->RemoveVertex(static_cast<unsigned>(*vertex));
    }
    ClearSelections();
}

void MeshEditorTools::DeleteSelectedEdges()
{
    for (auto edge = SelectedEdges.rbegin(); edge != SelectedEdges.rend(); ++edge)
        CurrentMesh->RemoveEdge(static_cast<unsigned>(*edge));
    // The removed indices now name other edges or none, so they must not stay selected.
    ClearSelections();
}

void MeshEditorTools::DeleteSelectedFaces()
{
    for (auto face = SelectedFaces.rbegin(); face != SelectedFaces.rend(); ++face)
        CurrentMesh->RemoveFace(static_cast<unsigned>(*face));
    ClearSelections();
}

// Overlays

void MeshEditorTools::DrawSelection(LevelComponents::Renderer& renderer)
{
    const std::vector<Point>* positions = EditedPositions();
    // Also covers the case of no open mesh, which gives no positions, so the mesh can be used
    // freely below.
    if (!positions)
        return;
    const int count = static_cast<int>(positions->size());
    // An edge or face may name a vertex that the shown list does not hold; a default point then
    // stands in for a read past the end.
    const auto at = [&](int vertex) { return vertex < count ? (*positions)[vertex] : Point(); };
    renderer.SetDrawingColor(0.0f, 0.0f, 0.0f, 1.0f);
    for (const int face : SelectedFaces)
    {
        const IndexedFace& corners = CurrentMesh->GetIndexedFace(face);
        const Point a = at(corners.I1);
        const Point b = at(corners.I2);
        const Point c = at(corners.I3);
        // A face is marked at the average of its corners: (0, 0), (3, 0) and (0, 3) put the dot at
        // (1, 1).
        renderer.DrawPoint(Point((a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f));
    }
    renderer.SetLineWidth(4.0f);
    for (const int edge : SelectedEdges)
    {
        const IndexedEdge& ends = CurrentMesh->GetIndexedEdge(edge);
        renderer.DrawLine(at(ends.I1), at(ends.I2));
    }
    if (ActiveTool != VertexTool)
        return;
    renderer.SetDrawingColor(1.0f, 1.0f, 1.0f, 1.0f);
    renderer.SetPointSize(8.0f);
    for (const int vertex : SelectedVertices)
        renderer.DrawPoint(at(vertex));
}

// Side window

void MeshEditorTools::SideWindow(const std::string& title)
{
    // Needs an open mesh and an attached model, as both are used below without a check.
    ImGui::Begin(title.c_str());
    ImGui::Text("Mesh Stats:");
    ImGui::Text("Vertices: %d\nEdges: %d\nFaces: %d", CurrentMesh->GetVertexCount(), CurrentMesh->GetEdgeCount(),
                CurrentMesh->GetFaceCount());
    ImGui::Dummy(ImVec2(0.0f, GroupGap));
    if (CurrentAnimation)
    {
        // The buttons write to a copy so that SetEditMode can still compare old and new; writing
        // to Mode directly would hide the change and leave the old selection standing.
        int mode = Mode;
        ImGui::RadioButton("Mesh", &mode, MeshMode);
        ImGui::SameLine();
        ImGui::RadioButton("Animation", &mode, AnimationMode);
        SetEditMode(mode);
        if (Mode == MeshMode)
            ImGui::Dummy(ImVec2(0.0f, GroupGap));
    }
    if (Mode == MeshMode || !CurrentAnimation)
    {
        // The window is rebuilt every frame, so the model is told only when there is something to
        // change.
        if (!Model->GetAnimation().empty())
            Model->SetAnimation("");
    }
    else
        AnimationControls();
    KindControls();
    ImGui::End();
}

void MeshEditorTools::AnimationControls()
{
    // Read once, so the buttons below all refer to the frame shown at the start, even after one of
    // them has changed it.
    const unsigned frame = Model->GetCurrentFrame();
    if (Model->GetAnimation().empty())
        Model->SetAnimation(CurrentAnimation->GetName());
    const unsigned frames = CurrentAnimation->GetFrameCount();
    // Frames count from 0 inside and from 1 on screen: frame 0 of 4 reads 1/4.
    ImGui::Text("Current Frame: %d/%d", static_cast<int>(frame + 1), static_cast<int>(frames));
    if (ImGui::Button("Previous") && frame > 0)
        Model->SetFrame(frame - 1);
    ImGui::SameLine();
    if (ImGui::Button("Next") && frame + 1 < frames)
        Model->SetFrame(frame + 1);
    if (ImGui::Button("AddFrame"))
        CurrentAnimation->AddFrame();
    ImGui::SameLine();
    // At least one frame must remain, which also keeps frame - 1 below from wrapping around zero.
    if (ImGui::Button("RemoveFrame") && CurrentAnimation->GetFrameCount() > 1)
    {
        CurrentAnimation->RemoveFrame(frame);
        // Removing the last frame leaves the model one past the end: with 3 frames and frame 2
        // removed, 2 remain and the model steps back to frame 1. Elsewhere the following frame
        // slides into place.
        if (frame == CurrentAnimation->GetFrameCount())
            Model->SetFrame(frame - 1);
    }
    if (ImGui::Button("Play"))
        Model->AnimationActive = true;
    ImGui::SameLine();
    if (ImGui::Button("Stop"))
    {
        Model->AnimationActive = false;
        Model->SetFrame(Model->GetCurrentFrame());
    }
    ImGui::Dummy(ImVec2(0.0f, GroupGap));
}

void MeshEditorTools::KindControls()
{
    // These buttons may write to Kind directly, because FollowKind notices a change by comparing
    // the active tool instead.
    ImGui::RadioButton("Vertex", &Kind, VertexKind);
    ImGui::SameLine();
    ImGui::RadioButton("Edge", &Kind, EdgeKind);
    ImGui::SameLine();
    ImGui::RadioButton("Face", &Kind, FaceKind);
    switch (Kind)
    {
    case VertexKind:
        FollowKind(VertexTool, true);
        ImGui::Spacing();
        ImGui::Text("Selected Vertices: %d", static_cast<int>(SelectedVertices.size()));
        break;
    case EdgeKind: EdgeControls(); break;
    case FaceKind: FaceControls(); break;
    default: break;
    }
}

void MeshEditorTools::FollowKind(ToolKind tool, bool drawVertices)
{
    // Called every frame, so without this exit the selection would be cleared again right after
    // each pick.
    if (ActiveTool == tool)
        return;
    ActiveTool = tool;
    Model->DrawVertices = drawVertices;
    ClearSelections();
}

void MeshEditorTools::EdgeControls()
{
    FollowKind(EdgeTool, false);
    ImGui::Spacing();
    ImGui::Text("Selected Edges: %d", static_cast<int>(SelectedEdges.size()));
    ImGui::Spacing();
    if (SelectedEdges.empty())
        return;
    ImGui::SameLine();
    if (ImGui::Button("MoveBack"))
        MoveSelectedEdges(-1);
    ImGui::SameLine();
    if (ImGui::Button("MoveForward"))
        MoveSelectedEdges(1);
}

void MeshEditorTools::MoveSelectedEdges(int step)
{
    for (const int edge : SelectedEdges)
    {
        const unsigned order = CurrentMesh->GetEdgeOrder(edge);
        // The order is unsigned, so stepping back from 0 would wrap to the largest value, and
        // stepping forward from that to 0; edges at either limit stay put.
        const bool canMove = step < 0 ? order > 0 : order < std::numeric_limits<unsigned>::max();
        if (canMove)
            CurrentMesh->SetEdgeOrder(step < 0 ? order - 1 : order + 1, edge);
    }
}

void MeshEditorTools::FaceControls()
{
    FollowKind(FaceTool, false);
    ImGui::Spacing();
    ImGui::Text("Selected Faces: %d", static_cast<int>(SelectedFaces.size()));
    if (SelectedFaces.empty())
        return;
    float color[4];
    // The editor works on a copy of the primary face's color, which ColorSelectedFaces later
    // compares with the face to see whether the designer changed it.
    std::copy_n(CurrentMesh->GetFaceColor(PrimaryFace).Data(), 4, color);
    ImGui::Spacing();
    // Moving is offered for a single face with a neighbour on that side; face 0 cannot go further
    // back.
    if (SelectedFaces.size() == 1 && PrimaryFace > 0)
    {
        ImGui::SameLine();
        if (ImGui::Button("MoveBack"))
            SwapPrimaryFace(PrimaryFace - 1);
    }
    if (SelectedFaces.size() == 1 && PrimaryFace < CurrentMesh->GetFaceCount() - 1)
    {
        ImGui::SameLine();
        if (ImGui::Button("MoveForward"))
            SwapPrimaryFace(PrimaryFace + 1);
    }
    ImGui::ColorEdit4("Face Color", color);
    ColorSelectedFaces(color);
}

void MeshEditorTools::SwapPrimaryFace(int other)
{
    const int face = PrimaryFace;
    // Corners and color are copied by value, since the next calls overwrite this slot before the
    // other one is filled from it.
    const IndexedFace corners = CurrentMesh->GetIndexedFace(face);
    const Color color = CurrentMesh->GetFaceColor(face);
    CurrentMesh->SetFace(CurrentMesh->GetIndexedFace(other), face);
    CurrentMesh->SetFaceColor(CurrentMesh->GetFaceColor(other), face);
    CurrentMesh->SetFace(corners, other);
    CurrentMesh->SetFaceColor(color, other);
    // The selection follows the face to its new index, so repeated presses keep moving the same
    // one. Its color went along, so the color check after the buttons sees no change.
    SelectedFaces = {other};
    PrimaryFace = other;
}

void MeshEditorTools::ColorSelectedFaces(const float color[4])
{
    const Color primary = CurrentMesh->GetFaceColor(PrimaryFace);
    // Unchanged values mean no edit this frame. Without this exit, merely selecting several faces
    // would give them all the primary face's color.
    if (std::equal(color, color + 4, primary.Data()))
        return;
    for (const int face : SelectedFaces)
        CurrentMesh->SetFaceColor(color[0], color[1], color[2], color[3], face);
}
}
