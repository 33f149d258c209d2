#include "engine/platform/SoundBank.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/platform/Files.h"
#include "engine/platform/SoundSystem.h"

namespace VantorEngine::Platform
{
namespace
{
// Banks are short lists; anything bigger is not a bank and is refused
// before it is read into memory.
constexpr std::streamoff MaximumBankSize = 1 << 20;

std::string NextWord(std::istringstream& words)
{
    std::string word;
    words >> word;
    return word;
}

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
    if (!Files::Exists(Path))
        return SoundResult::FileNotFound;
    std::ifstream file(Path, std::ios::binary | std::ios::ate);
    if (Files::IsFolder(Path) || !file || file.tellg() > MaximumBankSize)
        return SoundResult::BadFile;
    file.seekg(0);
    std::string line;
    while (std::getline(file, line))
    {
        if (!ReadLine(line))
        {
            BusPaths.clear();
            Events.clear();
            EventIndices.clear();
            return SoundResult::BadFile;
        }
    }
    return SoundResult::Ok;
}

SoundResult SoundBank::Unload()
{
    return System.UnloadBank(*this);
}

bool SoundBank::ReadLine(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::istringstream words(line);
    const std::string kind = NextWord(words);
    if (kind.empty() || kind[0] == '#')
        return true;
    if (kind == "bus")
    {
        const std::string name = RestOfLine(words);
        BusPaths.push_back("bus:/" + name);
        return !name.empty();
    }
    if (kind == "sound")
    {
        const std::string file = NextWord(words);
        return NameSoundFile(file, RestOfLine(words));
    }
    if (kind != "oneshot" && kind != "loop")
        return false;
    const std::string bus = NextWord(words);
    const std::string name = RestOfLine(words);
    Events.push_back({"event:/" + name, "bus:/" + bus, kind == "oneshot", ""});
    EventIndices.emplace(Events.back().Path, Events.size() - 1);
    return !name.empty();
}

bool SoundBank::NameSoundFile(const std::string& file, const std::string& eventName)
{
    const auto defined = EventIndices.find("event:/" + eventName);
    if (file.empty() || defined == EventIndices.end())
        return false;
    Events[defined->second].File = (std::filesystem::path(Path).parent_path() / file).string();
    return true;
}
}
