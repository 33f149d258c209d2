#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VantorEngine
{
class State;

// The screens and levels the game runs, in play order; the entry point owns
// them for the whole run, the engine only points at them.
using StateList = std::vector<std::unique_ptr<State>>;

// The game's own screens, which the engine cannot name: the game hands their
// creators to RunGame.
struct GameScreens
{
    std::function<std::unique_ptr<State>()> OrlmarkLogo;
    std::function<std::unique_ptr<State>(const std::string& gameFile)> Loading;
    std::function<std::unique_ptr<State>()> MainMenu;
    std::function<std::unique_ptr<State>()> HowToPlay;
    std::function<std::unique_ptr<State>()> PauseMenu;
};

// The whole program: reads the command line and "Game.json", builds the
// screen list and the engine, runs it and tears it down. Returns the exit
// status: 0 after a normal end, also one asked for at any moment (with the
// stop signals caught, Platform::Process::CatchStopSignals), 1 when a
// failure stopped the game.
int RunGame(int argc, char** argv, const GameScreens& screens);

// Runs action, one step of RunGame, and prints whatever failure stops it as
// one line (ReportCurrentFailure); false then. Nothing is allocated before
// action runs, so memory that runs out is always reported. A stop request
// passes through.
template <typename Action>
bool ReportFailure(const char* step, Action action);
// Prints the failure being handled as one line; memory that could not be had
// is named with the step, and the file when the failure names one, since
// the library's own text names nothing. To be called in a handler; what is
// not a failure (a stop request) is thrown on.
void ReportCurrentFailure(const char* step);

// Option search over a flat list of words, the program path included; an
// option counts at its first occurrence and a value option takes the word
// right after it.
bool ArgumentExists(const char* const* first, const char* const* last, const std::string& option);
// found is false when the option is absent or stands last.
std::pair<bool, std::string> GetArgument(const char* const* first, const char* const* last, const std::string& option);
// found is also false when the value is not wholly a decimal integer.
std::pair<bool, int> GetIntArgument(const char* const* first, const char* const* last, const std::string& option);

// The States to run, in play order. With "-level" only that level; else,
// when "Game.json" exists, the logo, the loading screen, the title screen,
// one level per entry of "Game.json" and the how-to-play screen; without it
// the title screen and the how-to-play screen. A screen without a creator
// is left out.
StateList BuildStateList(const char* const* first, const char* const* last, const GameScreens& screens);

// Appends one level per "Levels" entry of gameFile, in order, printing its
// path and name. A value of the wrong kind throws an Exception that names
// gameFile; a stop asked for meanwhile throws a Modules::StopRequest.
void LoadLevelList(const std::string& gameFile, StateList& list);
// Appends the one level to play, keeping the document read for its name for
// its first build. A stop asked for before throws a Modules::StopRequest.
void SingleLevelList(const std::string& levelFile, StateList& list);

// The play-test launcher: runs a second copy of the game on one level and
// waits for it. Throws Exception("Could not create process.") when the
// program cannot be started.
void LaunchGame(const std::string& levelFile, bool drawCollision);

template <typename Action>
bool ReportFailure(const char* step, Action action)
{
    try
    {
        action();
        return true;
    }
    catch (...)
    {
        ReportCurrentFailure(step);
    }
    return false;
}
}
