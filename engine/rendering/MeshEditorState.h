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

    // The menu and popup actions; N is a path relative to the working
    // directory. A mesh or animation that cannot be read is not taken.
    void NewMesh(const std::string& name);
    void OpenMesh(const std::string& name);
    void NewAnimation(const std::string& name);
    void OpenAnimation(const std::string& name);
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
    using FileName = std::array<char, FileNameSize>;

    // Binds the GUI to the game window once; the GUI context lives for the
    // whole program.
    static void InitializeGui();
    static void StartGuiFrame();

    void MakeCamera();
    void MakeModels();
    void MainMenu();
    void FileMenu();
    void AnimationMenu();
    void Popups();
    void ShowPopup(Popup popup);
    void RunPopupAction(Popup popup);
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
    std::array<FileName, PopupCount> FileNames{};
    std::array<bool, PopupCount> PopupShown{};
};
}
