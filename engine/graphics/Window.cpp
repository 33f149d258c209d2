#include "engine/graphics/Window.h"

#include <exception>
#include <new>
#include <string>

#include <GL/glew.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/core/GraphicsException.h"
#include "engine/core/Log.h"
#include "engine/core/WindowEvent.h"
#include "engine/graphics/PictureFile.h"
#include "engine/modules/Engine.h"
#include "engine/platform/Heap.h"
#include "engine/platform/ShaderCache.h"

namespace VantorEngine
{
namespace
{
// The line of a save at exit that failed by an exception. Also reached while
// memory that could not be had ends the game: a failure of the line itself
// must not abort it before the line that says why the game ends.
void ReportUnsaved(const char* why) noexcept
{
    try
    {
        Log::Line("Could not write file: " + WindowProperties::ConfigPath() + ": " + why);
    }
    catch (const std::exception&)
    {
    }
}
}

std::unique_ptr<Window> Window::CreateGameWindow()
{
    return std::make_unique<Window>();
}

std::unique_ptr<Window> Window::CreateGameWindow(const WindowProperties& properties)
{
    return std::make_unique<Window>(properties);
}

Window::Window()
    : Window(WindowProperties())
{
}

Window::Window(const WindowProperties& properties)
    : Properties(properties)
{
    // The engine has just read or written "Window.cfg", so this agrees with
    // properties; a file that cannot be read leaves them as they are, and
    // the engine has said why. Read before the window is made, so the window
    // is what will be saved.
    WindowProperties stored = properties;
    stored.Reload();
    Initialize(stored);
}

Window::~Window()
{
    try
    {
        Properties.Save();
    }
    catch (const std::bad_alloc&)
    {
        ReportUnsaved("out of memory");
    }
    catch (const std::exception& failure)
    {
        ReportUnsaved(failure.what());
    }
    Destroy();
}

void Window::Initialize(const WindowProperties& properties)
{
    Platform::Heap::KeepFreedMemory();
    Platform::ShaderCache::KeepOutOfOthersFolders();
    StartVideo();
    TakeProperties(properties);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    CreateSDLWindow();
    CreateContext();
    PrepareOpenGL();
    InitializeGlew();
    LoadIcon();
}

void Window::StartVideo()
{
    const std::string noDisplay = "No display to show the window on: ";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw GraphicsException(noDisplay + SDL_GetError());
    // With no display in reach, SDL 2.26 falls back to its offscreen driver:
    // the game would draw where nobody sees it and look hung. A driver that
    // shows nothing serves only when SDL_VIDEODRIVER names it.
    const std::string driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((driver != "offscreen" && driver != "dummy") || (asked && *asked))
        return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw GraphicsException(noDisplay + "SDL found only its " + driver + " video driver, which shows nothing");
}

void Window::Destroy()
{
    if (Context)
        SDL_GL_DeleteContext(Context);
    Context = nullptr;
    if (Handle)
        SDL_DestroyWindow(Handle);
    Handle = nullptr;
    if (HoldsOpenGLLibrary)
        SDL_GL_UnloadLibrary();
    HoldsOpenGLLibrary = false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::CreateContext()
{
    if (!Handle)
        throw GraphicsException("Tried to create context without window");
    if (Context)
        SDL_GL_DeleteContext(Context);
    Context = SDL_GL_CreateContext(Handle);
    if (!Context)
        Fail("Failed to create OpenGL context: ");
}

void Window::SetProperties(const WindowProperties& properties)
{
    BroadcastFocusLost();
    const WindowProperties previous = Properties;
    TakeProperties(properties);
    try
    {
        RecreateOnContext();
    }
    catch (const GraphicsException&)
    {
        // Settings this machine cannot show: go back to the window that worked
        // rather than leave the game without one.
        Log::Line("Keeping the previous window settings");
        Properties = previous;
        RecreateOnContext();
    }
    LoadIcon();
}

void Window::SetResolution(int x, int y)
{
    Log::Line("Setting resolution " + std::to_string(x) + "," + std::to_string(y));
    BroadcastFocusLost();
    WindowProperties resized = Properties;
    resized.XResolution = x;
    resized.YResolution = y;
    TakeProperties(resized);
    RecreateOnContext();
}

void Window::SetFullscreen(bool on)
{
    Log::Line(std::string("Setting fullscreen ") + (on ? "1" : "0"));
    BroadcastFocusLost();
    Properties.Fullscreen = on;
    SDL_SetWindowFullscreen(Handle, on ? SDL_WINDOW_FULLSCREEN : 0);
}

void Window::UpdateGameWindow()
{
    if (BeforePresent)
        BeforePresent();
    SDL_GL_SwapWindow(Handle);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Window::SetBeforePresent(std::function<void()> hook)
{
    BeforePresent = std::move(hook);
}

int Window::GetXResolution() const
{
    int width = Properties.XResolution;
    if (Handle)
        SDL_GetWindowSize(Handle, &width, nullptr);
    return width;
}

int Window::GetYResolution() const
{
    int height = Properties.YResolution;
    if (Handle)
        SDL_GetWindowSize(Handle, nullptr, &height);
    return height;
}

bool Window::GetFullscreen() const
{
    return Properties.Fullscreen;
}

WindowProperties& Window::GetProperties()
{
    return Properties;
}

SDL_Window* Window::GetSDLWindow() const
{
    return Handle;
}

void Window::BroadcastFocusLost()
{
    const WindowEvent focusLost("FocusLost", 0, 0);
    GlobalEngine->GetEventDispatcher().Dispatch(&focusLost, nullptr);
}

void Window::TakeProperties(const WindowProperties& properties)
{
    Properties = properties;
    if (IsShowable(Properties.XResolution, Properties.YResolution))
        return;
    const WindowProperties defaults;
    WindowProperties::Size size(defaults.XResolution, defaults.YResolution);
    for (const WindowProperties::Size& standard : WindowProperties::StandardSizes())
    {
        if (FitsTheDisplay(standard.first, standard.second))
        {
            size = standard;
            break;
        }
    }
    Log::Line("The display cannot show " + std::to_string(Properties.XResolution) + "x" +
              std::to_string(Properties.YResolution) + "; using " + std::to_string(size.first) + "x" +
              std::to_string(size.second));
    Properties.XResolution = size.first;
    Properties.YResolution = size.second;
}

bool Window::IsShowable(int width, int height) const
{
    // A hidden window is drawn into, never looked at: any size serves it.
    const WindowProperties::Size smallest = WindowProperties::SmallestSize();
    const bool largeEnough = !Properties.Visible || (width >= smallest.first && height >= smallest.second);
    return largeEnough && FitsTheDisplay(width, height);
}

bool Window::FitsTheDisplay(int width, int height) const
{
    const int display = Handle ? SDL_GetWindowDisplayIndex(Handle) : 0;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0)
        return true;
    return width <= mode.w && height <= mode.h;
}

SDL_Window* Window::MakeSDLWindow() const
{
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's software driver keeps two blocks of 56 bytes from choosing a
    // multisampled visual for as long as it is loaded, and SDL unloads it
    // with the display before the leak check at exit: the check then finds
    // them with no library left to name, so no suppression can match them.
    // What SDL and the driver take here is theirs; none of it is checked.
    const __lsan::ScopedDisabler driverAllocations;
#endif
    return SDL_CreateWindow(Properties.Title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                            Properties.XResolution, Properties.YResolution, Properties.GetWindowFlags());
}

void Window::CreateSDLWindow()
{
    Handle = MakeSDLWindow();
    if (!Handle && TakeOpenGLThroughEGL())
        Handle = MakeSDLWindow();
    if (!Handle)
        Fail("Failed to create window: ");
    // SDL unloads its OpenGL library with the last window, and EGL's ends
    // every context with it: held here, the context outlives the windows
    // that RecreateOnContext replaces.
    HoldsOpenGLLibrary = SDL_GL_LoadLibrary(nullptr) == 0;
}

bool Window::TakeOpenGLThroughEGL()
{
    // An X server's GLX may offer no multisampled visual at all: Xvfb with
    // Mesa 25's software driver offers none (Mesa 22's did), and SDL then
    // finds no visual for the window. EGL on the same display has them. SDL
    // unloads its GLX library with the failed window and loads EGL's for the
    // next; the hint stays, so later windows take EGL at once.
    if (SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE))
        return false;
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    return true;
}

void Window::RecreateOnContext()
{
    if (Handle)
        SDL_DestroyWindow(Handle);
    Handle = MakeSDLWindow();
    if (!Handle)
        throw GraphicsException(std::string("Failed to create window: ") + SDL_GetError());
    GlobalEngine->GetGameStateManager().ExpectWindowReturn();
    SDL_GL_MakeCurrent(Handle, Context);
    glViewport(0, 0, GetXResolution(), GetYResolution());
}

void Window::PrepareOpenGL()
{
    glEnable(GL_BLEND);
    glEnable(GL_MULTISAMPLE);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DITHER);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

void Window::InitializeGlew()
{
    const GLenum result = glewInit();
    // Through EGL, GLEW loads every OpenGL function and then finds no GLX
    // display for its GLX extensions, which the game does not use.
    if (result != GLEW_OK && result != GLEW_ERROR_NO_GLX_DISPLAY)
        Log::Line(std::string("FAILED TO INITIALIZE GLEW: ") + reinterpret_cast<const char*>(glewGetErrorString(result)));
    else
        Log::Line("GLEW INITIALIZED");
}

void Window::LoadIcon()
{
    const PictureFile picture("Quietmoor.ico");
    if (!picture.GetRefusal().empty())
        Log::Line("Unable to load the window icon: Quietmoor.ico: " + picture.GetRefusal());
    if (const PictureFile::SurfacePointer icon = picture.Decode())
        SDL_SetWindowIcon(Handle, icon.get());
}

void Window::Fail(const std::string& prefix)
{
    const std::string text = prefix + SDL_GetError();
    Destroy();
    throw GraphicsException(text);
}
}
