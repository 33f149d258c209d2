#include "engine/graphics/WindowProperties.h"

#include <limits>
#include <optional>
#include <sstream>

#include <SDL.h>

#include "engine/modules/Engine.h"
#include "engine/modules/FileSystem.h"
#include "engine/platform/Files.h"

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

// Room for the longest title and seven numbers many times over; a larger
// file is no settings file of the game's.
constexpr std::size_t LargestFile = 4096;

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

const std::vector<WindowProperties::Size>& WindowProperties::StandardSizes()
{
    static const std::vector<Size> sizes{{1920, 1080}, {1600, 900}, {1280, 720}};
    return sizes;
}

WindowProperties::Size WindowProperties::SmallestSize()
{
    return {640, 360};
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
    std::ostringstream text;
    text << Title << '\n' << XResolution << '\n' << YResolution << '\n' << Visible << '\n' << Fullscreen << '\n'
         << Borderless << '\n' << Resizable << '\n' << InputGrabbed;
    Modules::FileSystem::WriteFile(path, text.str());
}

void WindowProperties::Reload()
{
    const Platform::Files::Reading reading = Platform::Files::ReadFile(ConfigPath(), LargestFile);
    if (reading.Result == Platform::Files::Reading::Outcome::Read)
        Read(reading.Contents);
}

void WindowProperties::Load(const std::string& path)
{
    if (const std::optional<std::string> text = Modules::FileSystem::ReadFile(path, LargestFile))
        Read(*text);
}

void WindowProperties::Read(const std::string& text)
{
    std::istringstream file(text);
    if (file.peek() == EOF)
        return;
    std::string title;
    if (ReadTitleLine(file, title) && !title.empty())
        Title = title;
    constexpr int LargestSide = 16384;
    ReadInteger(file, XResolution, 1, LargestSide);
    ReadInteger(file, YResolution, 1, LargestSide);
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
