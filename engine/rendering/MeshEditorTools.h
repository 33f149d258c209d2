#pragma once

// The interactive half of the mesh editor: the side window and the viewport
// tools that pick, select, move, scale, rotate, add and delete vertices, edges
// and faces. Holds the selections and the transform in progress; points at the
// mesh, animation and model the editor has open, owning none of them.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Point.h"
#include "engine/math/Vector.h"

namespace VantorEngine
{
class Mesh;
class MeshAnimation;

namespace Components
{
class Camera;
class Model;
}

namespace LevelComponents
{
class Renderer;
}

class MeshEditorTools
{
public:
    enum EditMode
    {
        MeshMode = 0,
        AnimationMode = 1
    };
    enum SelectionKind
    {
        VertexKind = 0,
        EdgeKind = 1,
        FaceKind = 2
    };
    enum ToolKind
    {
        NoTool = 0,
        VertexTool = 1,
        EdgeTool = 2,
        FaceTool = 3
    };
    enum TransformKind
    {
        NoTransform,
        Moving,
        Scaling,
        Rotating
    };

    // The camera turns the GUI's mouse position into world units; the model
    // shows the mesh and plays the animation.
    void Attach(const Components::Camera* camera, Components::Model* model);

    // A newly current mesh: the selections never outlive the elements they name.
    void OpenMesh(Mesh* mesh);
    void OpenAnimation(MeshAnimation* animation);
    // Back to nothing open: no tool, mode "Mesh", empty selections.
    void Close();

    Mesh* GetMesh() const;
    MeshAnimation* GetAnimation() const;

    // The tool of the active kind, once per frame before the GUI frame starts.
    void RunActiveTool();
    // The side window, titled with the mesh file name.
    void SideWindow(const std::string& title);
    // Selected faces and edges, and selected vertices in the vertex tool.
    void DrawSelection(LevelComponents::Renderer& renderer);

    // The mesh's own positions or the current frame's, fetched afresh each
    // time: adding a frame or reopening a file can move them. Null while
    // nothing can be edited.
    std::vector<Point>* EditedPositions() const;

    // What the side window's radio buttons choose; the tool follows the kind
    // in the next side window.
    void SetEditMode(int mode);
    void SetSelectionKind(int kind);
    int GetEditMode() const;
    int GetActiveTool() const;
    TransformKind GetTransform() const;

    void ClearSelections();
    const std::set<int>& GetSelectedVertices() const;
    const std::set<int>& GetSelectedEdges() const;
    const std::set<int>& GetSelectedFaces() const;
    int GetPrimaryFace() const;

    // Side-window actions.
    void MoveSelectedEdges(int step);
    void SwapPrimaryFace(int other);
    void ColorSelectedFaces(const float color[4]);

private:
    void VertexToolFrame();
    void EdgeToolFrame();
    void FaceToolFrame();

    Point CursorWorld() const;
    bool ViewportClicked() const;
    static bool KeyPressed(int scancode);
    bool HotKeysFree() const;

    void PickVertex();
    void PickEdge();
    void PickFace();
    static void Toggle(std::set<int>& selection, int index);

    void FollowTransform();
    void FinishTransform();
    void StartTransform(TransformKind kind);
    void SavePositions();
    void RestorePositions();
    Point SelectionMean() const;

    bool VertexHotKeys();
    void AddVertexAtCursor();
    void ConnectSelection();
    // Adding or deleting vertices would leave the frames out of step with
    // the mesh, so it is only done to the mesh itself.
    bool VertexCountLocked() const;

    void DeleteSelectedVertices();
    void DeleteSelectedEdges();
    void DeleteSelectedFaces();

    void AnimationControls();
    void KindControls();
    void FollowKind(ToolKind tool, bool drawVertices);
    void EdgeControls();
    void FaceControls();

    const Components::Camera* Camera = nullptr;
    Components::Model* Model = nullptr;
    Mesh* CurrentMesh = nullptr;
    MeshAnimation* CurrentAnimation = nullptr;

    int Mode = MeshMode;
    int Kind = VertexKind;
    int ActiveTool = NoTool;

    std::set<int> SelectedVertices;
    std::set<int> SelectedEdges;
    std::set<int> SelectedFaces;
    int PrimaryFace = -1;

    TransformKind Transform = NoTransform;
    std::map<int, Point> SavedPositions;
    // Which list the saved positions came from: the mode and the frame.
    int SavedMode = MeshMode;
    unsigned SavedFrame = 0;
    Point Pivot;
    Point Cursor;
    Point PreviousCursor;
    Vector ReferenceVector;
    float ReferenceDistance = 0.0f;
};
}
