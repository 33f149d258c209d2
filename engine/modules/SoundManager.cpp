/*
 * Turns event names and pause, mute and volume requests into calls on the platform's sound layer,
 * and carries on in silence when that layer fails. Construction creates the system, then loads the
 * banks and looks up the buses; each later call tests the pointers this left behind, so a failed
 * step costs only its own sounds. A played event passes from description to instance to start, and
 * is then either released or filed in Instances, where the stop, pause, resume and volume calls
 * find it by name. Bus requests narrow down to three small helpers that skip a null bus.
 */
#include "engine/modules/SoundManager.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/modules/FileSystem.h"

namespace VantorEngine::Modules
{
using Platform::SoundBus;
using Platform::SoundEventDescription;
using Platform::SoundEventInstance;
using Platform::SoundResult;

namespace
{
constexpr int MaxChannels = 1024;
const std::string EventPrefix = "event:/";

// What a failure code means, for a reader of the printed lines.
const char* Meaning(SoundResult result)
{
    switch (result)
    {
    case SoundResult::Ok: return "ok";
    case SoundResult::HeaderMismatch: return "the sound layer is of another version";
    case SoundResult::FileNotFound: return "file not found";
    case SoundResult::BadFile: return "not a bank file";
    case SoundResult::AlreadyLoaded: return "bank loaded already";
    case SoundResult::PathNotFound: return "no loaded bank defines it";
    case SoundResult::TooManyInstances: return "too many sounds live at once";
    case SoundResult::InvalidHandle: return "no sound system, or the instance was released";
    }
    // Reached for a value that has no case above. Leaving out a default label lets a compiler warn
    // when an enumerator is missing from the switch.
    return "unknown";
}

// A failed step prints its code with what it means, and then the step that
// failed, each on its own line.
bool Succeeded(SoundResult result, const char* failure)
{
    if (result == SoundResult::Ok)
        return true;
    Log::Line(std::to_string(static_cast<int>(result)) + " (" + Meaning(result) + ")");
    Log::Line(failure);
    return false;
}

// Puts the separator between parts: "a" and "b" with ", " give "a, b". The test is on the text so
// far, not on the position, so empty parts at the front add no separator.
std::string Joined(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : separator) + part;
    return joined;
}
}

SoundManager::SoundManager()
{
    // The result is not looked at, because a null System is what later calls test. LoadBanks then
    // prints InvalidHandle for both banks and all three buses.
    Platform::SoundSystem::Create(System, Platform::SoundSystem::HeaderVersion);
    if (System)
        System->Initialize(MaxChannels);
    LoadBanks("sounds/Master Bank.bank", "sounds/Master Bank.strings.bank");
}

SoundManager::~SoundManager() = default;

void SoundManager::LoadBanks(const std::string& masterPath, const std::string& stringsPath)
{
    // The records describe one pair of banks. Forgetting the reported events as well lets an event
    // still missing after a reload be named again, this time with the new banks.
    ReadBanks.clear();
    UnreadBanks.clear();
    UndefinedEvents.clear();
    LoadBank(masterPath, MasterBank, "Failed to load master bankfile.");
    LoadBank(stringsPath, StringsBank, "Failed to load master strings file.");
    // The buses come after the banks, since a path that no loaded bank defines is not found.
    Background = FindBus("bus:/Background", "Failed to get background bus.");
    Effects = FindBus("bus:/Effects", "Failed to get effects bus.");
    Menus = FindBus("bus:/Menus", "Failed to get menus bus.");
}

void SoundManager::LoadBank(const std::string& path, Platform::SoundBank*& bank, const char* failure)
{
    // Cleared first so that the handle of an earlier load is not taken for this one's; ShutDown
    // tests it for null before unloading.
    bank = nullptr;
    const SoundResult result = System ? System->LoadBankFile(path, bank) : SoundResult::InvalidHandle;
    // A bank that is loaded already can be used, so it counts as read, although Succeeded has
    // printed its code and message by then.
    if (Succeeded(result, failure) || result == SoundResult::AlreadyLoaded)
        ReadBanks.push_back(path);
    else
        UnreadBanks.push_back(path + " could not be read: " + Meaning(result));
}

SoundBus* SoundManager::FindBus(const char* path, const char* failure)
{
    // Stays null without a system, and the bus helpers then do nothing. Succeeded is called only
    // for what it prints.
    SoundBus* bus = nullptr;
    Succeeded(System ? System->GetBus(path, bus) : SoundResult::InvalidHandle, failure);
    return bus;
}

void SoundManager::Update()
{
    if (System)
        System->Update();
}

bool SoundManager::PlayEvent(const std::string& name)
{
    const std::string path = EventPrefix + name;
    Log::Line(path);
    SoundEventDescription* description = nullptr;
    SoundEventInstance* instance = nullptr;
    SoundResult result = System ? System->GetEvent(path, description) : SoundResult::InvalidHandle;
    // Handled ahead of Succeeded, which would print its two lines at every play; ReportUndefined
    // speaks once per path.
    if (result == SoundResult::PathNotFound)
    {
        ReportUndefined(path);
        return false;
    }
    // Each step runs only while result is still Ok, so the code printed below is that of the first
    // step that failed.
    if (result == SoundResult::Ok)
        result = description->CreateInstance(instance);
    if (result == SoundResult::Ok)
        result = instance->Start();
    if (!Succeeded(result, "NOT OK"))
    {
        // Hand back an instance that could not start rather than leak it.
        if (instance)
            instance->Release();
        return false;
    }
    // emplace changes nothing when the name is taken. Playing a kept event again therefore leaves
    // the first instance as it is, even paused, and still returns true; StopEvent has to come
    // first for a fresh start.
    if (description->IsOneshot())
        instance->Release();
    else if (!Instances.emplace(name, instance).second)
    {
        // The name already holds an instance that stop, pause and volume act
        // on; a second one nothing could reach must not loop on for ever.
        instance->Stop();
        instance->Release();
    }
    return true;
}

void SoundManager::ReportUndefined(const std::string& path)
{
    if (!UndefinedEvents.insert(path).second)
        return;
    // Unread banks take precedence as the likelier cause. With the master file missing the
    // brackets hold "sounds/Master Bank.bank could not be read: file not found"; with both banks
    // read they hold "banks read: " and the two paths.
    const std::string banks =
        UnreadBanks.empty() ? "banks read: " + Joined(ReadBanks, ", ") : Joined(UnreadBanks, "; ");
    Log::Line("No loaded bank defines " + path + " (" + banks + ")");
}

// Null for a name never played, already stopped or belonging to a one-shot; the callers then do
// nothing.
SoundEventInstance* SoundManager::FindKept(const std::string& name) const
{
    const auto kept = Instances.find(name);
    return kept == Instances.end() ? nullptr : kept->second;
}

bool SoundManager::StopEvent(const std::string& name)
{
    const auto kept = Instances.find(name);
    if (kept != Instances.end())
    {
        kept->second->Stop();
        kept->second->Release();
        // The table holds plain pointers, so erasing releases nothing by itself and has to follow
        // Release. It also frees the name, so that the next PlayEvent can keep a new instance.
        Instances.erase(kept);
    }
    return true;
}

void SoundManager::PauseEvent(const std::string& name)
{
    if (SoundEventInstance* instance = FindKept(name))
        instance->SetPaused(true);
}

void SoundManager::ResumeEvent(const std::string& name)
{
    if (SoundEventInstance* instance = FindKept(name))
        instance->SetPaused(false);
}

void SoundManager::SetEventVolume(float volume, const std::string& name)
{
    if (SoundEventInstance* instance = FindKept(name))
        instance->SetVolume(volume);
}

void SoundManager::SetPaused(SoundBus* bus, bool paused)
{
    if (bus)
        bus->SetPaused(paused);
}

void SoundManager::SetMute(SoundBus* bus, bool muted)
{
    if (bus)
        bus->SetMute(muted);
}

void SoundManager::SetFaderLevel(SoundBus* bus, float level)
{
    if (bus)
        bus->SetFaderLevel(level);
}

void SoundManager::PauseAll()
{
    PauseGameBuses();
    PauseMenus();
}

// Makes no call on the kept instances: a pause set by PauseEvent is lifted through ResumeEvent.
void SoundManager::ResumeAll()
{
    ResumeGameBuses();
    ResumeMenus();
}

// The game buses are Background and Effects. Menus is left alone, here and in the other GameBuses
// methods.
void SoundManager::PauseGameBuses()
{
    PauseBackground();
    PauseEffects();
}

void SoundManager::ResumeGameBuses()
{
    ResumeBackground();
    ResumeEffects();
}

void SoundManager::PauseBackground()
{
    SetPaused(Background, true);
}

void SoundManager::ResumeBackground()
{
    SetPaused(Background, false);
}

void SoundManager::PauseEffects()
{
    SetPaused(Effects, true);
}

void SoundManager::ResumeEffects()
{
    SetPaused(Effects, false);
}

void SoundManager::PauseMenus()
{
    SetPaused(Menus, true);
}

void SoundManager::ResumeMenus()
{
    SetPaused(Menus, false);
}

void SoundManager::SetBackgroundVolume(float level)
{
    SetFaderLevel(Background, level);
}

void SoundManager::SetEffectsVolume(float level)
{
    SetFaderLevel(Effects, level);
}

void SoundManager::SetMenusVolume(float level)
{
    SetFaderLevel(Menus, level);
}

void SoundManager::SetGameBusesVolume(float level)
{
    SetBackgroundVolume(level);
    SetEffectsVolume(level);
}

void SoundManager::MuteAll()
{
    MuteGameBuses();
    MuteMenus();
}

void SoundManager::UnmuteAll()
{
    UnmuteGameBuses();
    UnmuteMenus();
}

void SoundManager::MuteGameBuses()
{
    MuteBackground();
    MuteEffects();
}

void SoundManager::UnmuteGameBuses()
{
    UnmuteBackground();
    UnmuteEffects();
}

void SoundManager::MuteBackground()
{
    SetMute(Background, true);
}

void SoundManager::UnmuteBackground()
{
    SetMute(Background, false);
}

void SoundManager::MuteEffects()
{
    SetMute(Effects, true);
}

void SoundManager::UnmuteEffects()
{
    SetMute(Effects, false);
}

void SoundManager::MuteMenus()
{
    SetMute(Menus, true);
}

void SoundManager::UnmuteMenus()
{
    SetMute(Menus, false);
}

std::pair<bool, bool> SoundManager::GetGameBusesMuted() const
{
    // Asked of the buses at each call, so there is no copy of the mute state to keep in step.
    return {Background && Background->IsMuted(), Effects && Effects->IsMuted()};
}

std::vector<std::string> SoundManager::GetEventNames() const
{
    std::vector<std::string> names;
    std::istringstream file(FileSystem::ReadFile("sounds/GUIDs.txt", Serializer::MaxFileSize).value_or(""));
    std::string line;
    while (std::getline(file, line))
    {
        // getline strips only the line feed, so a file with Windows line endings would otherwise
        // leave a carriage return at the end of every name.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Keeps what follows the prefix, in the form PlayEvent takes. For "id event:/Menu/Click"
        // start is 3, the prefix is 7 long, and the text from 10 on is "Menu/Click". Lines without
        // the prefix are skipped.
        const std::size_t start = line.find(EventPrefix);
        if (start != std::string::npos)
            names.push_back(line.substr(start + EventPrefix.size()));
    }
    return names;
}

void SoundManager::ShutDown()
{
    // The banks are unloaded through their own pointers while System still exists; resetting it
    // first would leave nothing to unload them with.
    if (StringsBank)
        StringsBank->Unload();
    if (MasterBank)
        MasterBank->Unload();
    if (System)
        System->UnloadAll();
    System.reset();
    // Nulling these sends later bank and bus calls down the same paths as a failed start, and
    // makes a second ShutDown harmless.
    StringsBank = MasterBank = nullptr;
    Background = Effects = Menus = nullptr;
    // The instance pointers are only dropped; no call may go through them once System is gone.
    Instances.clear();
}
}
