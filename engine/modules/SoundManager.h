#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/platform/SoundSystem.h"

namespace VantorEngine::Modules
{
// The engine's one user of the sound layer. It owns the sound system, loads
// the two master banks, finds the Background, Effects and Menus buses, starts
// events by name and keeps the instances of events that do not end by
// themselves, so they can be stopped, paused and turned up or down by name.
// Bus operations on a bus that was not found do nothing.
class SoundManager
{
public:
    // Creates the system and loads "sounds/Master Bank.bank" and
    // "sounds/Master Bank.strings.bank" from the working directory.
    SoundManager();
    // Destroys the kept-instance table; nothing is stopped or unloaded first.
    ~SoundManager();

    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Loads both banks and finds the three buses, printing the result code
    // and a message for every step that fails and going on regardless. What
    // was loaded before stays; only these banks are named when an event is
    // missing.
    void LoadBanks(const std::string& masterPath, const std::string& stringsPath);

    // Once per frame.
    void Update();

    // Prints "event:/" + name and starts one instance of that event. One-shot
    // instances are let go at once; others are kept under the name. An event
    // no loaded bank defines is named once, with the banks that could not be
    // read and why (or those read, when all were), and then plays nothing
    // without another word: a broken bank costs one line per event, not
    // lines for every sound played.
    bool PlayEvent(const std::string& name);
    // Stops, releases and forgets the kept instance of that name; always true.
    bool StopEvent(const std::string& name);
    void PauseEvent(const std::string& name);
    void ResumeEvent(const std::string& name);
    // volume 1.0 is the event's own level.
    void SetEventVolume(float volume, const std::string& name);

    void PauseAll();
    void ResumeAll();
    void PauseGameBuses();
    void ResumeGameBuses();
    void PauseBackground();
    void ResumeBackground();
    void PauseEffects();
    void ResumeEffects();
    void PauseMenus();
    void ResumeMenus();

    void SetBackgroundVolume(float level);
    void SetEffectsVolume(float level);
    void SetMenusVolume(float level);
    void SetGameBusesVolume(float level);

    void MuteAll();
    void UnmuteAll();
    void MuteGameBuses();
    void UnmuteGameBuses();
    void MuteBackground();
    void UnmuteBackground();
    void MuteEffects();
    void UnmuteEffects();
    void MuteMenus();
    void UnmuteMenus();

    // (Background muted, Effects muted); a bus not found reads as not muted.
    std::pair<bool, bool> GetGameBusesMuted() const;

    // The event names listed in "sounds/GUIDs.txt"; empty without the file.
    std::vector<std::string> GetEventNames() const;

    // Unloads the banks and releases the system. Every handle is dropped, so
    // the manager stays safe to call and simply plays nothing afterwards.
    void ShutDown();

    // The sound layer, for tests and tools that look at what plays; null
    // after ShutDown.
    Platform::SoundSystem* GetSystem() const { return System.get(); }

private:
    Platform::SoundEventInstance* FindKept(const std::string& name) const;
    Platform::SoundBus* FindBus(const char* path, const char* failure);
    void LoadBank(const std::string& path, Platform::SoundBank*& bank, const char* failure);
    // Names, once, an event that no loaded bank defines.
    void ReportUndefined(const std::string& path);
    static void SetPaused(Platform::SoundBus* bus, bool paused);
    static void SetMute(Platform::SoundBus* bus, bool muted);
    static void SetFaderLevel(Platform::SoundBus* bus, float level);

    std::unique_ptr<Platform::SoundSystem> System;
    Platform::SoundBank* MasterBank = nullptr;
    Platform::SoundBank* StringsBank = nullptr;
    // Event name (without "event:/") to its kept instance: at most one per
    // name, never a one-shot.
    std::unordered_map<std::string, Platform::SoundEventInstance*> Instances;
    Platform::SoundBus* Background = nullptr;
    Platform::SoundBus* Effects = nullptr;
    Platform::SoundBus* Menus = nullptr;
    // The banks LoadBanks read, and those it could not read with why, for the
    // line about an event no bank defines.
    std::vector<std::string> ReadBanks;
    std::vector<std::string> UnreadBanks;
    // Event paths that line has named already.
    std::unordered_set<std::string> UndefinedEvents;
};
}
