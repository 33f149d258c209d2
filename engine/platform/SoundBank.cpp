/*
 * Turns a bank's text into a list of bus paths and a list of event definitions. Read loads the
 * whole file, splits it into lines and gives each to ReadLine, which picks a handler by the line's
 * first word. A handler stores its definition and returns null, or returns the reason it could
 * not, which Read logs. Lines are taken in order and sound lines look their event up in
 * EventIndices, so an event must come before its sound.
 */
#include "engine/platform/SoundBank.h"

#include <filesystem>
#include <sstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/SoundSystem.h"

namespace VantorEngine::Platform
{
namespace
{
// Banks are short lists; anything bigger is not a bank and is refused
// before it is read into memory.
constexpr std::size_t MaximumBankSize = 1 << 20;
// A file that is no bank at all would name nearly every line: past these,
// the skipped lines are only counted.
constexpr int MaximumReportedLines = 10;

std::string NextWord(std::istringstream& words)
{
    std::string word;
    words >> word;
    return word;
}

// Skips the blanks before the name but keeps those inside and after it, so a trailing space makes
// a different name. Gives an empty string when nothing is left, which the callers refuse.
std::string RestOfLine(std::istringstream& words)
{
    std::string rest;
    std::getline(words >> std::ws, rest);
    return rest;
}
}

SoundBank::SoundBank(SoundSystem& system, std::string path) : System(system), Path(std::move(path))
{
}

SoundResult SoundBank::Read()
{
    const std::string bank = "Sound bank \"" + Path + "\"";
    const Files::Reading reading = Files::ReadFile(Path, MaximumBankSize);
    if (reading.Result == Files::Reading::Outcome::Missing)
        return SoundResult::FileNotFound;
    if (reading.Result != Files::Reading::Outcome::Read)
    {
        // The result code alone names neither the file nor what is wrong.
        Log::Line(bank + ": " + reading.Why);
        return SoundResult::BadFile;
    }
    std::istringstream file(reading.Contents);
    int skipped = 0;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number)
    {
        const char* problem = ReadLine(line);
        // Counts before comparing, so the lines not printed are counted too: of 13 bad lines, 10
        // are named and 3 reported as more.
        if (problem && ++skipped <= MaximumReportedLines)
            Log::Line(bank + ", line " + std::to_string(number) + ": skipped, " + problem);
    }
    if (skipped > MaximumReportedLines)
        Log::Line(bank + ": " + std::to_string(skipped - MaximumReportedLines) + " more lines skipped");
    return SoundResult::Ok;
}

SoundResult SoundBank::Unload()
{
    return System.UnloadBank(*this);
}

const char* SoundBank::ReadLine(std::string line)
{
    // getline removes only the newline, so with CRLF line ends the carriage return would become
    // part of the name.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::istringstream words(line);
    const std::string kind = NextWord(words);
    if (kind.empty() || kind[0] == '#')
        return nullptr;
    if (kind == "bus")
        return DefineBus(RestOfLine(words));
    if (kind == "sound")
    {
        const std::string file = NextWord(words);
        return NameSoundFile(file, RestOfLine(words));
    }
    if (kind != "oneshot" && kind != "loop")
        return "not a definition";
    const std::string bus = NextWord(words);
    return DefineEvent(bus, RestOfLine(words), kind == "oneshot");
}

const char* SoundBank::DefineBus(const std::string& name)
{
    if (name.empty())
        return "a bus without a name";
    BusPaths.push_back("bus:/" + name);
    return nullptr;
}

const char* SoundBank::DefineEvent(const std::string& bus, const std::string& name, bool oneShot)
{
    if (name.empty())
        return "an event without a bus or a name";
    // "oneshot ui click" becomes event:/click on bus:/ui. The bus is not looked up here, so it may
    // be defined further down.
    Events.push_back({"event:/" + name, "bus:/" + bus, oneShot, ""});
    // emplace leaves an existing entry alone: a path defined twice is in Events twice, but sound
    // lines reach the first. An index stays valid when the vector grows, where a pointer would
    // not.
    EventIndices.emplace(Events.back().Path, Events.size() - 1);
    return nullptr;
}

const char* SoundBank::NameSoundFile(const std::string& file, const std::string& eventName)
{
    if (file.empty() || eventName.empty())
        return "a sound without a file or an event";
    const auto defined = EventIndices.find("event:/" + eventName);
    if (defined == EventIndices.end())
        return "a sound for an event not defined above it";
    Events[defined->second].File = (std::filesystem::path(Path).parent_path() / file).lexically_normal().string();
    return nullptr;
}
}
