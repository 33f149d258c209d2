/*
 * Runs the mesh editor's screen: GUI setup, the work of each frame, menus, popups and file
 * actions. Load prepares the GUI, the renderer, the camera and the two models, and Update then
 * handles input, GUI, scene and presentation in a fixed order. The New and Open menu items only
 * raise a flag; Popups shows the flagged popup on each frame until it is closed, and its buttons
 * reach the file actions through RunPopupAction. Opened files come from the resource manager and
 * go to Tools, which the rest of the class asks for the current mesh and animation.
 */
#include "engine/rendering/MeshEditorState.h"

#include <cstddef>
#include <optional>
#include <string>

#include <imgui.h>
#include <backends/imgui_impl_opengl2.h>

#include "engine/components/Camera.h"
#include "engine/components/Model.h"
#include "engine/components/Transform.h"
#include "engine/core/Entity.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/graphics/Window.h"
#include "engine/levelcomponents/Renderer.h"
#include "engine/modules/AssetType.h"
#include "engine/modules/Engine.h"
#include "engine/modules/FileSystem.h"
#include "engine/modules/ImGuiSdlBinding.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/MeshAnimation.h"

namespace VantorEngine
{
namespace
{
// Id identifies the popup to ImGui and is not displayed; Title and Confirm are the heading and the
// label of the button that runs the action.
struct PopupText
{
    const char* Id;
    const char* Title;
    const char* Confirm;
};

// Indexed by the Popup value, so the entries must stand in the order of its enumerators, and a new
// popup needs an entry here.
const PopupText PopupTexts[] = {
    {"NewMesh", "New Mesh", "Create"},
    {"OpenMesh", "Open Mesh", "Open"},
    {"NewAnimation", "New Animation", "Create"},
    {"OpenAnimation", "Open Animation", "Open"},
};

const Color ModelColor(1.0f, 1.0f, 1.0f, 1.0f);
const Color OnionSkinColor(1.0f, 1.0f, 1.0f, 0.75f);
constexpr float FrameRate = 24.0f;
constexpr float AxisLength = 0.1f;

// The window and context the GUI binding was last set up with.
SDL_Window* GuiWindow = nullptr;
void* GuiContext = nullptr;

// The GUI's layout, kept where the editor runs. The GUI library would write
// it itself, past the file layer: run by the superuser in a user's copy, it
// would leave a file of the superuser's there.
constexpr const char* GuiSettingsFile = "imgui.ini";
constexpr std::size_t LargestGuiSettings = 1 << 20;
// Once it could not be written, it is not tried again this run.
bool GuiSettingsUnwritable = false;

// Dereferences the engine and its window without a test, so both must exist; InitializeGui, which
// may run without them, does its own lookup.
Window& GameWindow()
{
    return *GlobalEngine->GetWindow();
}

Modules::ResourceManager& Resources()
{
    return GlobalEngine->GetResourceManager();
}

// Where the resource manager reads an asset of that type from.
std::string AssetPath(int type, const std::string& name)
{
    return GlobalEngine->GetFileSystem().GetPath(type) + name;
}
}

MeshEditorState::MeshEditorState(std::string name) : State(std::move(name))
{
}

MeshEditorState::~MeshEditorState() = default;

// May be called repeatedly. With the same window and GL context it returns early; otherwise it
// moves the ImGui backends to the new ones. The ImGui context itself is made once and survives
// such a move, along with its layout.
void MeshEditorState::InitializeGui()
{
    // A missing engine or window ends as a null handle, which the test further down reports as a
    // failed setup.
    const Window* window = GlobalEngine ? GlobalEngine->GetWindow() : nullptr;
    SDL_Window* handle = window ? window->GetSDLWindow() : nullptr;
    void* context = SDL_GL_GetCurrentContext();
    if (!ImGui::GetCurrentContext())
    {
        ImGui::CreateContext();
        // Has to happen before the first NewFrame, when ImGui would otherwise load its settings
        // file by itself.
        LoadGuiSettings();
    }
    if (handle && handle == GuiWindow && context == GuiContext)
        return;
    // The backends hold the old window and must be shut down before they can be set up again. The
    // pointer is cleared so that, if the setup below throws, the next call does not shut them down
    // a second time.
    if (GuiWindow)
    {
        ImGui_ImplOpenGL2_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        GuiWindow = nullptr;
    }
    if (!handle || !ImGui_ImplSDL2_InitForOpenGL(handle, context))
    {
        Log::Line("Failed to init ImGui");
        throw new Exception("Failed to init ImGui");
    }
    ImGui_ImplOpenGL2_Init();
    // Recorded only after both backends are up, because a non-null window here means there is
    // something to shut down.
    GuiWindow = handle;
    GuiContext = context;
}

// The backends go first: ImGui::NewFrame relies on the display size and timing they supply.
void MeshEditorState::StartGuiFrame()
{
    ImGui_ImplOpenGL2_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

// The order matters: the renderer must exist before MakeCamera hands it the camera, and MakeModels
// looks up the camera component that MakeCamera added.
void MeshEditorState::Load()
{
    InitializeGui();
    Log::Line("ImGui init success");
    Renderer = std::make_unique<LevelComponents::Renderer>(*this);
    Renderer->SetClearColor(0.75f, 0.75f, 0.75f, 1.0f);
    MakeCamera();
    MakeModels();
}

void MeshEditorState::MakeCamera()
{
    CameraEntity = AddEntity("");
    CameraEntity->AddComponent(std::make_unique<Components::Transform>(*CameraEntity, 0.0f, 0.05f));
    auto camera = std::make_unique<Components::Camera>(*CameraEntity, 0.0f, 1.0f, 2.2f, 1.0f);
    // The raw pointer is taken before the move and stays valid after it, since only ownership
    // passes to the entity. There is no model yet, so MakeModels attaches again with one.
    Tools.Attach(camera.get(), nullptr);
    CameraEntity->AddComponent(std::move(camera));
    Renderer->SetCamera(CameraEntity);
}

void MeshEditorState::MakeModels()
{
    const auto addModel = [this](int zOrder, const Color& color, bool drawEdges, bool looping) {
        Entity* entity = AddEntity("");
        entity->AddComponent(
            std::make_unique<Components::Transform>(*entity, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, zOrder));
        auto model = std::make_unique<Components::Model>(*entity, true, false, false, "", "", color, 1, drawEdges,
                                                         false, false, looping, FrameRate, 0u, "");
        // Kept for the caller before ownership moves to the entity. MeshModel and OnionSkin
        // therefore must not be deleted here.
        Components::Model* added = model.get();
        entity->AddComponent(std::move(model));
        return added;
    };
    // The edited model draws its edges and loops, while the onion skin does neither and has a z
    // order of 1 instead of 0.
    MeshModel = addModel(0, ModelColor, true, true);
    OnionSkin = addModel(1, OnionSkinColor, false, false);
    Tools.Attach(CameraEntity->GetComponent<Components::Camera>(), MeshModel);
}

void MeshEditorState::Initialize()
{
}

void MeshEditorState::Deinitialize()
{
}

void MeshEditorState::Unload()
{
}

void MeshEditorState::Update()
{
    GlobalEngine->GetInput().PollWithImGui();
    // The tool works on the input just polled and before the scene is drawn, so its edits show in
    // the same frame.
    Tools.RunActiveTool();
    StartGuiFrame();
    MainMenu();
    Popups();
    // Read after the menus and popups, so a mesh opened or closed in this frame already counts.
    if (MeshOpen)
        Tools.SideWindow(MeshFileName);
    UpdateEntities();
    // Follows the entity update so that the skin is set from the model's state after that update,
    // and precedes the renderer so that the change is drawn at once.
    ShowOnionSkin();
    Renderer->Update(GetEntities());
    Tools.DrawSelection(*Renderer);
    DrawAxes();
    // Ends the GUI frame and makes the draw data that the next call fetches. Drawing it after the
    // scene puts the GUI on top, and the window is updated only once everything is drawn.
    ImGui::Render();
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    GameWindow().UpdateGameWindow();
    SaveGuiSettings();
}

void MeshEditorState::LoadGuiSettings()
{
    // A null name turns off ImGui's own loading and saving. ImGui then only raises
    // WantSaveIniSettings when the layout has changed, and SaveGuiSettings acts on it.
    ImGui::GetIO().IniFilename = nullptr;
    if (const std::optional<std::string> settings =
            Modules::FileSystem::ReadFile(GuiSettingsFile, LargestGuiSettings))
        ImGui::LoadIniSettingsFromMemory(settings->data(), settings->size());
}

void MeshEditorState::SaveGuiSettings()
{
    ImGuiIO& io = ImGui::GetIO();
    if (!io.WantSaveIniSettings)
        return;
    // With its own saving off, ImGui leaves this flag for the application to clear. It is cleared
    // before the unwritable test, so it does not stay raised when nothing can be saved.
    io.WantSaveIniSettings = false;
    if (GuiSettingsUnwritable)
        return;
    std::size_t size = 0;
    // The text belongs to ImGui, so it is copied into a string with the reported length before it
    // is written.
    const char* settings = ImGui::SaveIniSettingsToMemory(&size);
    GuiSettingsUnwritable = !Modules::FileSystem::WriteFile(GuiSettingsFile, std::string(settings, size));
}

void MeshEditorState::ShowOnionSkin()
{
    // Needs both the animation mode and an open animation; the pointer counts as true when there
    // is one.
    OnionSkin->Visible = Tools.GetEditMode() == MeshEditorTools::AnimationMode && Tools.GetAnimation();
    if (!OnionSkin->Visible)
        return;
    // Mesh and animation are copied from the edited model on each visible frame, so the skin
    // follows whatever was opened last.
    OnionSkin->Mesh = MeshModel->Mesh;
    OnionSkin->SetAnimation(MeshModel->GetAnimation());
    const unsigned frame = MeshModel->GetCurrentFrame();
    // Shows the frame before the current one: at frame 5 it shows 4. Frame 0 shows itself, because
    // subtracting 1 from an unsigned 0 would wrap to a huge index.
    OnionSkin->SetFrame(frame > 0 ? frame - 1 : 0);
}

// Marks the origin with a red x axis and a green y axis, each 0.1 long. The colour is set before
// each line because DrawLine takes none.
void MeshEditorState::DrawAxes()
{
    Renderer->SetDrawingColor(1.0f, 0.0f, 0.0f, 1.0f);
    Renderer->DrawLine(Point(0.0f, 0.0f), Point(AxisLength, 0.0f));
    Renderer->SetDrawingColor(0.0f, 1.0f, 0.0f, 1.0f);
    Renderer->DrawLine(Point(0.0f, 0.0f), Point(0.0f, AxisLength));
}

// Menus

void MeshEditorState::MainMenu()
{
    // ImGui wants the matching End call only when Begin returned true, hence the early return; the
    // menus and popups below follow the same rule.
    if (!ImGui::BeginMainMenuBar())
        return;
    FileMenu();
    if (MeshOpen)
        AnimationMenu();
    ImGui::EndMainMenuBar();
}

void MeshEditorState::FileMenu()
{
    if (!ImGui::BeginMenu("File"))
        return;
    if (ImGui::MenuItem("New..."))
    {
        Log::Line("NEW SELECTED");
        // Only a flag is set here. ShowPopup opens the popup outside the menu, because ImGui ties
        // a popup's id to the place in the id stack where it is opened.
        PopupShown[NewMeshPopup] = true;
    }
    if (ImGui::MenuItem("Open..."))
    {
        Log::Line("OPEN SELECTED");
        PopupShown[OpenMeshPopup] = true;
    }
    // A disabled item never reports a click, so saving and closing start only with a mesh open.
    if (ImGui::MenuItem("Save", "", false, MeshOpen))
        Save();
    if (ImGui::MenuItem("Close", "", false, MeshOpen))
        Close();
    // Sets an action on the state manager and goes on; the rest of this frame is still drawn.
    if (ImGui::MenuItem("Quit"))
        GlobalEngine->GetGameStateManager().SetAction(Modules::Quit);
    ImGui::EndMenu();
}

void MeshEditorState::AnimationMenu()
{
    if (!ImGui::BeginMenu("Animation"))
        return;
    if (ImGui::MenuItem("New..."))
        PopupShown[NewAnimationPopup] = true;
    if (ImGui::MenuItem("Open..."))
        PopupShown[OpenAnimationPopup] = true;
    ImGui::EndMenu();
}

// Popups

void MeshEditorState::Popups()
{
    for (int popup = 0; popup < PopupCount; ++popup)
    {
        if (PopupShown[popup])
            ShowPopup(static_cast<Popup>(popup));
    }
}

void MeshEditorState::ShowPopup(Popup popup)
{
    const PopupText& text = PopupTexts[popup];
    // Repeated on each frame while the flag is set, so a popup that ImGui closes after a click
    // outside it comes back. Only ClosePopup ends it.
    ImGui::OpenPopup(text.Id);
    if (!ImGui::BeginPopup(text.Id))
        return;
    ImGui::Text("%s", text.Title);
    // Another name makes any question about the old one moot.
    if (ImGui::InputText("File Name", FileNames[popup].data(), FileNameSize))
        Questions[popup] = NoQuestion;
    // A pending question takes the place of the confirm button, so a taken name has to be settled,
    // changed or cancelled.
    if (Questions[popup] != NoQuestion)
        AskAboutTakenName(popup);
    else if (ImGui::Button(text.Confirm))
    {
        // The two New popups create and the two Open popups load. Only creating can fail with a
        // taken name, so the question below comes up only for the New popups.
        const bool makesFile = popup == NewMeshPopup || popup == NewAnimationPopup;
        if (RunPopupAction(popup, makesFile ? CreateFile : OpenFile))
            ClosePopup(popup);
        else
            Questions[popup] = NameTaken;
    }
    ImGui::SameLine();
    // Closing leaves the typed name in its buffer, so it is there again when the popup is next
    // opened.
    if (ImGui::Button("Cancel"))
        ClosePopup(popup);
    ImGui::EndPopup();
}

// Works in two stages: a taken name first offers to open the file or replace it, and replacing
// needs a second confirmation before anything is overwritten.
void MeshEditorState::AskAboutTakenName(Popup popup)
{
    const char* name = FileNames[popup].data();
    if (Questions[popup] == NameTaken)
    {
        ImGui::Text("%s exists", name);
        if (ImGui::Button("Open"))
        {
            // The result can be ignored, since only creating returns false; opening and replacing
            // finish the popup whatever happens.
            RunPopupAction(popup, OpenFile);
            ClosePopup(popup);
        }
        ImGui::SameLine();
        if (ImGui::Button("Replace..."))
            Questions[popup] = ReplaceAsked;
        return;
    }
    ImGui::Text("Replace %s with an empty %s?", name, popup == NewMeshPopup ? "mesh" : "animation");
    ImGui::Text("What it holds now is lost.");
    if (ImGui::Button("Replace"))
    {
        RunPopupAction(popup, ReplaceFile);
        ClosePopup(popup);
    }
}

void MeshEditorState::ClosePopup(Popup popup)
{
    PopupShown[popup] = false;
    Questions[popup] = NoQuestion;
}

// Returns false only when a file to be created already exists, which makes the caller ask about
// it. True means the popup is done, even when an exception was logged on the way.
bool MeshEditorState::RunPopupAction(Popup popup, PopupAction action)
{
    // Copied out of the text buffer, which is wiped after a completed action.
    const std::string name = FileNames[popup].data();
    const bool mesh = popup == NewMeshPopup || popup == OpenMeshPopup;
    try
    {
        switch (action)
        {
        case CreateFile:
            if (!(mesh ? NewMesh(name) : NewAnimation(name)))
                return false;
            break;
        case OpenFile:
            if (mesh)
                OpenMesh(name);
            else
                OpenAnimation(name);
            break;
        case ReplaceFile:
            if (mesh)
                ReplaceMesh(name);
            else
                ReplaceAnimation(name);
            break;
        }
    }
    catch (const Exception& exception)
    {
        Log::Line(exception.GetInfo());
        // Leaves before the buffer is wiped, so the typed name is kept after a failure.
        return true;
    }
    FileNames[popup].fill('\0');
    return true;
}

// File actions

bool MeshEditorState::WriteNewFile(Serializable& content, const std::string& path) const
{
    Serializer serializer;
    content.Serialize(serializer);
    return serializer.WriteFile(path);
}

// A file that cannot be written or read back has been reported on its way;
// the editor then goes on with what it had open.

bool MeshEditorState::NewMesh(const std::string& name)
{
    if (Modules::FileSystem::Exists(AssetPath(Modules::AssetType::Meshes, name)))
        return false;
    ReplaceMesh(name);
    return true;
}

void MeshEditorState::ReplaceMesh(const std::string& name)
{
    // The empty mesh only supplies the file's content. The mesh that gets edited is then loaded by
    // name, just as with Open.
    Mesh empty;
    if (WriteNewFile(empty, AssetPath(Modules::AssetType::Meshes, name)))
        OpenMesh(name);
}

void MeshEditorState::OpenMesh(const std::string& name)
{
    // Nothing has changed at this point, so a failed load leaves the open mesh, its name and the
    // model as they were.
    if (!Resources().LoadMesh(name))
        return;
    Tools.OpenMesh(Resources().GetMesh(name));
    MeshModel->Mesh = name;
    MeshFileName = name;
    MeshOpen = true;
}

bool MeshEditorState::NewAnimation(const std::string& name)
{
    if (Modules::FileSystem::Exists(AssetPath(Modules::AssetType::Animations, name)))
        return false;
    ReplaceAnimation(name);
    return true;
}

void MeshEditorState::ReplaceAnimation(const std::string& name)
{
    // The first frame is copied from the open mesh, so without one there is nothing to make.
    // NewAnimation still reports success then, and its popup closes.
    if (!Tools.GetMesh())
        return;
    MeshAnimation animation(*Tools.GetMesh(), name);
    // The chain stops at the first failure: the file is loaded only if it was written, and
    // reported only if it was taken over.
    if (WriteNewFile(animation, AssetPath(Modules::AssetType::Animations, name)) && TakeAnimation(name))
        PrintAnimation("Created animation:");
}

void MeshEditorState::OpenAnimation(const std::string& name)
{
    if (TakeAnimation(name))
        PrintAnimation("Loaded animation:");
}

bool MeshEditorState::TakeAnimation(const std::string& name)
{
    if (!Resources().LoadMeshAnimation(name))
        return false;
    Tools.OpenAnimation(Resources().GetMeshAnimation(name));
    AnimationFileName = name;
    // Asks Tools for the pointer instead of assuming it, because PrintAnimation dereferences it
    // after a true result.
    return Tools.GetAnimation() != nullptr;
}

// Needs an open animation; both callers reach it only after TakeAnimation has returned true.
void MeshEditorState::PrintAnimation(const std::string& heading) const
{
    const MeshAnimation* animation = Tools.GetAnimation();
    Log::Line(heading);
    Log::Line("  Name: " + animation->GetName());
    Log::Line("  Frames: " + std::to_string(animation->GetFrameCount()));
    Log::Line("  Verts Per Frame: " + std::to_string(animation->GetVertexCount()));
}

void MeshEditorState::Save()
{
    // Tested although the menu item is disabled without a mesh, because the mesh pointer is
    // dereferenced just below.
    if (!MeshOpen)
        return;
    WriteNewFile(*Tools.GetMesh(), AssetPath(Modules::AssetType::Meshes, MeshFileName));
    // An animation is optional: without one, only the mesh is written.
    if (MeshAnimation* animation = Tools.GetAnimation())
        WriteNewFile(*animation, AssetPath(Modules::AssetType::Animations, AnimationFileName));
}

// The file names stay behind, but they are used only while MeshOpen is true or Tools still has an
// animation.
void MeshEditorState::Close()
{
    Tools.Close();
    MeshOpen = false;
    MeshModel->Mesh = "";
    MeshModel->Texture = "";
}

bool MeshEditorState::IsMeshOpen() const
{
    return MeshOpen;
}

MeshEditorTools& MeshEditorState::GetTools()
{
    return Tools;
}

// The model belongs to its entity, so the caller may change it but must not delete it.
Components::Model* MeshEditorState::GetMeshModel() const
{
    return MeshModel;
}
}
