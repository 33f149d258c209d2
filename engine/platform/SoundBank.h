#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/SoundResult.h"

namespace VantorEngine::Platform
{
class SoundSystem;

// One loaded bank file: the buses and events it defines. A bank is a text
// file, one definition per line (assets/sounds/README.md):
//   bus <bus name>
//   oneshot <bus name> <event name>
//   loop <bus name> <event name>
//   sound <file> <event name>
// A sound line gives an event defined above it in the same bank the sound
// file it plays, found beside the bank; an event without one is silent.
// Blank lines and lines starting with '#' are skipped. The event name runs to
// the end of the line, so it may hold spaces. A line that defines nothing is
// skipped with a printed line naming the bank and the line's number, so one
// bad line costs only what it would have defined.
class SoundBank
{
public:
    struct EventDefinition
    {
        std::string Path;
        std::string BusPath;
        bool OneShot;
        // The sound file's path from the working folder; empty when none.
        std::string File;
    };

    SoundBank(SoundSystem& system, std::string path);

    // Reads the file, never waiting on it; FileNotFound or BadFile (no
    // regular file, such as a folder or a pipe, an unreadable file or one
    // over 1 MiB, printed with the bank's name and why) leave the bank empty.
    SoundResult Read();

    // Removes the bank, with its buses, events and their instances, from its
    // system. The bank object is gone afterwards.
    SoundResult Unload();

    const std::string& GetPath() const { return Path; }
    const std::vector<std::string>& GetBusPaths() const { return BusPaths; }
    const std::vector<EventDefinition>& GetEvents() const { return Events; }

private:
    // Each gives why its line defines nothing, or null once it is defined.
    const char* ReadLine(std::string line);
    const char* DefineBus(const std::string& name);
    const char* DefineEvent(const std::string& bus, const std::string& name, bool oneShot);
    const char* NameSoundFile(const std::string& file, const std::string& eventName);

    SoundSystem& System;
    std::string Path;
    std::vector<std::string> BusPaths;
    std::vector<EventDefinition> Events;
    // Event path to its first definition in Events, for the sound lines.
    std::unordered_map<std::string, std::size_t> EventIndices;
};
}
