#include "engine/graphics/WindowProperties.h"

#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include <SDL.h>

#include "engine/modules/Engine.h"

namespace VantorEngine
{
namespace
{
constexpr unsigned SaveFolderType = 8;

// Reads the next blank-separated word as a whole integer within [lowest,
// highest]; anything else leaves value untouched.
void ReadInteger(std::istream& stream, int& value, int lowest, int highest)
{
    std::string word;
    if (!(stream >> word))
        return;
    std::istringstream reader(word);
    long number = 0;
    if (reader >> number && reader.peek() == EOF && number >= lowest && number <= highest)
        value = static_cast<int>(number);
}

// Far longer than any title a window manager shows; the X server refuses
// titles of megabytes, which would fail every start.
constexpr std::size_t LongestTitle = 256;

// The next line when it holds at most LongestTitle characters; a longer one
// is passed over whole and gives false.
bool ReadTitleLine(std::istream& stream, std::string& line)
{
    line.clear();
    char c = 0;
    while (stream.get(c) && c != '\n')
    {
        if (line.size() == LongestTitle)
        {
            stream.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            return false;
        }
        line.push_back(c);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// A window larger than the display (a hand-edited or corrupted file) would
// take gigabytes and seconds per frame, and be saved back to do so again.
bool FitsTheDisplay(int width, int height)
{
    SDL_DisplayMode display;
    if (SDL_GetDesktopDisplayMode(0, &display) != 0)
        return true;
    return width <= display.w && height <= display.h;
}

void ReadFlag(std::istream& stream, bool& flag)
{
    int value = flag ? 1 : 0;
    ReadInteger(stream, value, 0, 1);
    flag = value == 1;
}
}

WindowProperties::WindowProperties()
    : Title("Quietmoor"),
      XResolution(1280),
      YResolution(720),
      Visible(true),
      Fullscreen(true),
      Borderless(false),
      Resizable(false),
      InputGrabbed(false)
{
}

std::string WindowProperties::ConfigPath()
{
    return GlobalEngine->GetFileSystem().GetPath(SaveFolderType) + "Window.cfg";
}

void WindowProperties::Save() const
{
    Save(ConfigPath());
}

void WindowProperties::Load()
{
    Load(ConfigPath());
}

void WindowProperties::Save(const std::string& path) const
{
    // Written beside the old file and renamed over it, so a crash or a full
    // disk never leaves a half-written configuration behind.
    const std::string temporaryPath = path + ".tmp";
    std::ofstream file(temporaryPath, std::ios::trunc);
    if (!file)
        return;
    file << Title << '\n' << XResolution << '\n' << YResolution << '\n' << Visible << '\n'
         << Fullscreen << '\n' << Borderless << '\n' << Resizable << '\n' << InputGrabbed;
    file.close();
    if (!file || std::rename(temporaryPath.c_str(), path.c_str()) != 0)
        std::remove(temporaryPath.c_str());
}

void WindowProperties::Load(const std::string& path)
{
    std::ifstream file(path);
    if (!file || file.peek() == EOF)
        return;
    std::string title;
    if (ReadTitleLine(file, title) && !title.empty())
        Title = title;
    constexpr int LargestSide = 16384;
    int width = XResolution;
    int height = YResolution;
    ReadInteger(file, width, 1, LargestSide);
    ReadInteger(file, height, 1, LargestSide);
    if (FitsTheDisplay(width, height))
    {
        XResolution = width;
        YResolution = height;
    }
    ReadFlag(file, Visible);
    ReadFlag(file, Fullscreen);
    ReadFlag(file, Borderless);
    ReadFlag(file, Resizable);
    ReadFlag(file, InputGrabbed);
}

unsigned WindowProperties::GetWindowFlags() const
{
    unsigned flags = SDL_WINDOW_OPENGL;
    if (Visible)
        flags |= SDL_WINDOW_SHOWN;
    if (Fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN;
    if (Borderless)
        flags |= SDL_WINDOW_BORDERLESS;
    if (Resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (InputGrabbed)
        flags |= SDL_WINDOW_INPUT_GRABBED;
    return flags;
}
}
