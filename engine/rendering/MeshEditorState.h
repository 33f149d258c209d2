#pragma once

// The mesh editor screen: shows one mesh through its own renderer and camera
// with a GUI on top (menus "File" and "Animation", file-name popups, a side
// window) in which a designer creates, edits, animates and saves meshes and
// mesh animations. Owns its renderer and tools; the meshes and animations
// belong to the resource manager.

#include <array>
#include <memory>
#include <string>

#include "engine/core/State.h"
#include "engine/rendering/MeshEditorTools.h"

namespace VantorEngine
{
namespace Components
{
class Model;
}

namespace LevelComponents
{
class Renderer;
}

class MeshEditorState : public State
{
public:
    static constexpr std::size_t FileNameSize = 32;

    explicit MeshEditorState(std::string name = "MeshEditor");
    ~MeshEditorState() override;

    void Load() override;
    void Initialize() override;
    void Update() override;
    void Deinitialize() override;
    void Unload() override;

    // The menu and popup actions; name is a path relative to the mesh or
    // animation folder. A mesh or animation that cannot be read is not taken.
    // NewMesh and NewAnimation make a file only under a free name: where a
    // file or folder has it already, they leave it untouched and return
    // false (the popup then offers to open it, or to replace it once the
    // designer has confirmed). True when the name was free; a file that
    // could not be written is reported on its way.
    bool NewMesh(const std::string& name);
    // Writes an empty mesh under name, over whatever is there, and opens it.
    void ReplaceMesh(const std::string& name);
    void OpenMesh(const std::string& name);
    bool NewAnimation(const std::string& name);
    // Writes a one-frame animation of the open mesh under name, over
    // whatever is there, and opens it.
    void ReplaceAnimation(const std::string& name);
    void OpenAnimation(const std::string& name);
    // Writes the open mesh, and the open animation, back to the files they
    // were opened from.
    void Save();
    void Close();

    bool IsMeshOpen() const;
    MeshEditorTools& GetTools();
    Components::Model* GetMeshModel() const;

private:
    enum Popup
    {
        NewMeshPopup,
        OpenMeshPopup,
        NewAnimationPopup,
        OpenAnimationPopup,
        PopupCount
    };
    // What a popup's button asks for on the name typed in.
    enum PopupAction
    {
        CreateFile,
        OpenFile,
        ReplaceFile
    };
    // What a New popup asks once Create met a name that is taken.
    enum Question
    {
        NoQuestion,
        NameTaken,
        ReplaceAsked
    };
    using FileName = std::array<char, FileNameSize>;

    // Binds the GUI to the game window once; the GUI context lives for the
    // whole program.
    static void InitializeGui();
    static void StartGuiFrame();
    // The GUI's layout is read and written through the file layer, as every
    // file the engine keeps: written when the GUI asks, after a change.
    static void LoadGuiSettings();
    static void SaveGuiSettings();

    void MakeCamera();
    void MakeModels();
    void MainMenu();
    void FileMenu();
    void AnimationMenu();
    void Popups();
    void ShowPopup(Popup popup);
    // The buttons of a New popup whose name is taken: Open, or Replace...
    // and then a second, confirming Replace.
    void AskAboutTakenName(Popup popup);
    void ClosePopup(Popup popup);
    // False when a new file's name is taken; nothing was written then.
    bool RunPopupAction(Popup popup, PopupAction action);
    void ShowOnionSkin();
    void DrawAxes();
    // Loads the animation and makes it current; false, changing nothing,
    // when it cannot be read.
    bool TakeAnimation(const std::string& name);
    void PrintAnimation(const std::string& heading) const;
    // False when the file could not be written.
    bool WriteNewFile(Serializable& content, const std::string& path) const;

    std::unique_ptr<LevelComponents::Renderer> Renderer;
    Entity* CameraEntity = nullptr;
    Components::Model* MeshModel = nullptr;
    Components::Model* OnionSkin = nullptr;
    MeshEditorTools Tools;
    bool MeshOpen = false;
    std::string MeshFileName;
    // The file the open animation was read from, which Save writes: the name
    // inside the file may differ, in a copy.
    std::string AnimationFileName;
    std::array<FileName, PopupCount> FileNames{};
    std::array<bool, PopupCount> PopupShown{};
    std::array<Question, PopupCount> Questions{};
};
}
