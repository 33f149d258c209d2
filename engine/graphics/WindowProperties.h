#pragma once

#include <string>
#include <utility>
#include <vector>

namespace VantorEngine
{
// How the game window is made: title, size and the SDL window flags. Kept in
// "Window.cfg" in the save folder, eight values one per line, so settings
// chosen in the options menu survive to the next start.
class WindowProperties
{
public:
    // Width and height in pixels.
    using Size = std::pair<int, int>;

    WindowProperties();

    // The window sizes the game offers, largest first.
    static const std::vector<Size>& StandardSizes();
    // No window is made smaller: half the smallest standard size each way,
    // where the menus and the level still read.
    static Size SmallestSize();

    // Writes the eight values to "Window.cfg" in the save folder; a file that
    // cannot be written is left as it was, and that is printed.
    void Save() const;
    // Reads "Window.cfg" from the save folder into the fields.
    void Load();
    // Load again, once Load has named a file that cannot be read: such a
    // file keeps the fields as they are without a second line.
    void Reload();

    void Save(const std::string& path) const;
    // A missing, empty or malformed value keeps its default, so a damaged
    // file can never ask for a window SDL cannot make sense of. A file that
    // is no regular file (a pipe, a device) or is larger than any settings
    // file keeps every default, with a line naming it. Whether the
    // size fits the display is the window's to judge, once video is up.
    void Load(const std::string& path);

    // SDL_WINDOW_OPENGL plus the flag of every field that is set.
    unsigned GetWindowFlags() const;

    // Where "Window.cfg" lives: the engine's save folder.
    static std::string ConfigPath();

    std::string Title;
    int XResolution;
    int YResolution;
    bool Visible;
    bool Fullscreen;
    bool Borderless;
    bool Resizable;
    bool InputGrabbed;

private:
    // The fields from the text of a settings file.
    void Read(const std::string& text);
};
}
