#include "engine/modules/EntryPoint.h"

#include <algorithm>
#include <exception>
#include <new>
#include <sstream>

#include "engine/core/ArraySerializer.h"
#include "engine/core/DebugFlags.h"
#include "engine/core/Exception.h"
#include "engine/core/Level.h"
#include "engine/core/Log.h"
#include "engine/core/OutOfMemory.h"
#include "engine/core/Serializer.h"
#include "engine/modules/Engine.h"
#include "engine/modules/FileSystem.h"
#include "engine/modules/GameStateManager.h"
#include "engine/modules/StopRequest.h"
#include "engine/platform/Process.h"

namespace VantorEngine
{
namespace
{
constexpr int DefaultFrameRate = 60;
const char* const GameFile = "Game.json";

// The program the play-test launcher starts: this very one.
std::string& GameExecutable()
{
    static std::string path = "./quietmoor";
    return path;
}

// Failure texts (a parser's among them) may span lines; the report is one.
std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

const char* const* FindWord(const char* const* first, const char* const* last, const std::string& word)
{
    return std::find_if(first, last, [&word](const char* candidate) { return word == candidate; });
}

void AppendScreen(StateList& list, const std::function<std::unique_ptr<State>()>& create)
{
    if (create)
        list.push_back(create());
}

// A rate of zero or below would make no sense of the frame pacing.
int ReadFrameRate(const char* const* first, const char* const* last)
{
    const auto [found, rate] = GetIntArgument(first, last, "-fps");
    return found && rate > 0 ? rate : DefaultFrameRate;
}

// The level a game file lists; a level file that cannot be read ends the
// game with a line that names the game file too, since that is where the
// name was written.
std::unique_ptr<State> ListedLevel(const std::string& gameFile, const std::string& levelFile)
{
    try
    {
        return std::make_unique<Level>(levelFile);
    }
    catch (const Exception& failure)
    {
        throw Exception(gameFile + ": " + failure.GetInfo());
    }
    catch (const std::bad_alloc& failure)
    {
        OutOfMemory::Rethrow(failure, levelFile);
    }
}

// Whether the game can start at all: a level asked for by name must exist,
// or a script that started the game could not tell that nothing was played.
bool AskedLevelExists(const char* const* first, const char* const* last)
{
    const auto [levelGiven, levelFile] = GetArgument(first, last, "-level");
    if (!levelGiven || Modules::FileSystem::Exists(levelFile))
        return true;
    Log::Line("Cannot play " + levelFile + ": the level file is missing");
    return false;
}

std::vector<State*> Pointers(const StateList& list)
{
    std::vector<State*> pointers;
    for (const auto& state : list)
        pointers.push_back(state.get());
    return pointers;
}
}

StateList BuildStateList(const char* const* first, const char* const* last, const GameScreens& screens)
{
    StateList list;
    const auto [levelGiven, levelFile] = GetArgument(first, last, "-level");
    if (levelGiven)
    {
        SingleLevelList(levelFile, list);
        return list;
    }
    const bool hasGameFile = Modules::FileSystem::Exists(GameFile);
    if (hasGameFile)
    {
        AppendScreen(list, screens.OrlmarkLogo);
        if (screens.Loading)
            list.push_back(screens.Loading(GameFile));
    }
    AppendScreen(list, screens.MainMenu);
    if (hasGameFile)
        LoadLevelList(GameFile, list);
    AppendScreen(list, screens.HowToPlay);
    return list;
}

int RunGame(int argc, char** argv, const GameScreens& screens)
{
    const char* const* first = argv;
    const char* const* last = argv + argc;
    if (argc > 0)
        GameExecutable() = argv[0];
    Modules::GameStateManager::RegisterPauseScreen(screens.PauseMenu);

    StateList states;
    try
    {
        if (!AskedLevelExists(first, last) ||
            !ReportFailure("reading the levels", [&] { states = BuildStateList(first, last, screens); }))
            return 1;
        // Parsing a level cannot stop halfway: a stop asked for meanwhile is
        // met here, right after it.
        Modules::StopRequest::Check();
    }
    catch (const Modules::StopRequest&)
    {
        // Nothing has been played or read yet that a save would keep.
        return 0;
    }
    if (states.empty())
    {
        Log::Line("No screens to run");
        return 1;
    }
    std::unique_ptr<Engine> engine;
    const bool built = ReportFailure("starting the engine", [&] {
        VantorEngine::DebugFlags flags;
        flags.DrawCollision = ArgumentExists(first, last, "-dDrawCollision");
        engine = std::make_unique<Engine>(Pointers(states), ReadFrameRate(first, last), flags);
    });
    if (!built)
        return 1;
    const bool ran = ReportFailure("running the game", [&] { engine->Run(); });
    // The States go first: what they still hold unsubscribes through the engine.
    states.clear();
    engine.reset();
    return ran ? 0 : 1;
}

void ReportCurrentFailure(const char* step)
{
    try
    {
        throw;
    }
    catch (const OutOfMemory& failure)
    {
        Log::Line("Out of memory while " + std::string(step) + ": " + failure.GetFile());
    }
    catch (const std::bad_alloc&)
    {
        Log::Line("Out of memory while " + std::string(step));
    }
    catch (Exception* failure)
    {
        const std::unique_ptr<Exception> owned(failure);
        Log::Line(OneLine(owned->GetInfo()));
    }
    catch (const Exception& failure)
    {
        Log::Line(OneLine(failure.GetInfo()));
    }
    catch (const std::exception& failure)
    {
        Log::Line(OneLine(failure.what()));
    }
}

bool ArgumentExists(const char* const* first, const char* const* last, const std::string& option)
{
    return FindWord(first, last, option) != last;
}

std::pair<bool, std::string> GetArgument(const char* const* first, const char* const* last, const std::string& option)
{
    const char* const* word = FindWord(first, last, option);
    if (word == last || word + 1 == last)
        return {false, ""};
    return {true, word[1]};
}

std::pair<bool, int> GetIntArgument(const char* const* first, const char* const* last, const std::string& option)
{
    const auto [found, text] = GetArgument(first, last, option);
    if (!found)
        return {false, 0};
    std::istringstream reader(text);
    int value = 0;
    reader >> value;
    // Only a reading that stops at the end of the word counts; blanks alone or
    // a lone sign stop there without digits and give 0.
    if (!reader.eof())
        return {false, 0};
    return {true, reader.fail() ? 0 : value};
}

void LoadLevelList(const std::string& gameFile, StateList& list)
{
    Serializer::ReadFileThen(gameFile, [&gameFile, &list](const Serializer& document) {
        ArraySerializer levels(document.GetChild("Levels"));
        for (unsigned index = 0; index < levels.Size(); ++index)
        {
            std::string file;
            levels[index].ReadString("File", file);
            Modules::StopRequest::Check();
            list.push_back(ListedLevel(gameFile, file));
            Log::Line("Just got " + file);
            Log::Line("Name: " + list.back()->GetName());
        }
    });
}

void SingleLevelList(const std::string& levelFile, StateList& list)
{
    Modules::StopRequest::Check();
    try
    {
        // Played at once, so its document is worth keeping for its first build.
        list.push_back(std::make_unique<Level>(levelFile, Level::Keep::DocumentForFirstInitialize));
    }
    catch (const std::bad_alloc& failure)
    {
        OutOfMemory::Rethrow(failure, levelFile);
    }
}

void LaunchGame(const std::string& levelFile, bool drawCollision)
{
    std::vector<std::string> arguments = {"-level", levelFile};
    if (drawCollision)
        arguments.push_back("-dDrawCollision");
    if (!Platform::Process::RunAndWait(GameExecutable(), arguments))
        throw Exception("Could not create process.");
}
}
