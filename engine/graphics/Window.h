#pragma once

#include <functional>
#include <memory>

#include <SDL.h>

#include "engine/graphics/WindowProperties.h"

namespace VantorEngine
{
// The game's one window and its OpenGL context. Owns the SDL window and the
// context; the window can be re-created with new properties while the context
// (and every texture and framebuffer in it) stays.
class Window
{
public:
    static std::unique_ptr<Window> CreateGameWindow();
    static std::unique_ptr<Window> CreateGameWindow(const WindowProperties& properties);

    Window();
    explicit Window(const WindowProperties& properties);
    // Writes the current properties back to "Window.cfg", then releases the
    // context, the window and SDL's video subsystem.
    ~Window();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the SDL window and the OpenGL context and prepares OpenGL;
    // throws GraphicsException on failure.
    void Initialize(const WindowProperties& properties);
    void Destroy();

    // Re-creates the context on the existing window.
    void CreateContext();

    // Re-creates the window with new properties on the same context. Tells
    // everyone first with a "FocusLost" so the main loop waits for the new
    // window to come up.
    void SetProperties(const WindowProperties& properties);
    void SetResolution(int x, int y);
    void SetFullscreen(bool on);

    // Presents the frame and clears the colour buffer for the next one.
    void UpdateGameWindow();

    // Called just before the buffers are swapped, while the finished frame
    // can still be read back from the back buffer.
    void SetBeforePresent(std::function<void()> hook);

    // The size the window really has, as SDL reports it (the stored size
    // while there is no window): a fullscreen window takes the display's
    // mode whatever size was asked for, and drawing and the pointer must
    // agree with what is on the screen.
    int GetXResolution() const;
    int GetYResolution() const;
    // The stored properties, not a query of the live window.
    bool GetFullscreen() const;
    WindowProperties& GetProperties();
    SDL_Window* GetSDLWindow() const;

private:
    // Starts SDL's video on a driver that shows the window; throws a
    // GraphicsException saying there is no display otherwise.
    static void StartVideo();
    // Announces that the window is about to go away for a moment.
    static void BroadcastFocusLost();

    // Properties = properties, with a size the display cannot show, or a
    // visible window's size below the smallest size, replaced by the largest
    // standard size that fits, or else the default size; a window larger
    // than the screen hides the menus that could undo it, and one of a few
    // pixels shows nothing. Needs SDL's video to be up.
    void TakeProperties(const WindowProperties& properties);
    bool IsShowable(int width, int height) const;
    bool FitsTheDisplay(int width, int height) const;

    SDL_Window* MakeSDLWindow() const;
    // Makes the first SDL window from Properties; throws on failure.
    void CreateSDLWindow();
    // Has SDL take OpenGL through EGL rather than GLX on X11, for the next
    // window; false if it does already.
    static bool TakeOpenGLThroughEGL();
    // Replaces the SDL window by one made from Properties, on the kept context.
    void RecreateOnContext();
    void PrepareOpenGL();
    void InitializeGlew();
    void LoadIcon();
    // Releases what was made so far and throws a GraphicsException.
    [[noreturn]] void Fail(const std::string& prefix);

    SDL_Window* Handle = nullptr;
    SDL_GLContext Context = nullptr;
    bool HoldsOpenGLLibrary = false;
    WindowProperties Properties;
    std::function<void()> BeforePresent;
};
}
