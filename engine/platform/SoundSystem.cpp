/*
 * Ties banks, buses, events, samples and instances together in maps keyed by path, and hands out
 * raw pointers into them. Loading a bank reads it, adds the definitions no earlier bank made,
 * decodes the sound files they name and then points each event at its bus. Unloading runs the
 * other way, from instances back to the bank, because the later objects refer to the earlier ones.
 * Both end in LinkBuses, which also brings the channels of living instances up to date.
 */
#include "engine/platform/SoundSystem.h"

#include <algorithm>
#include <utility>

#include "engine/platform/SoundSample.h"

namespace VantorEngine::Platform
{
namespace
{
// The handle is written on a miss too, as null, so a caller's old pointer does not survive a
// failed lookup.
template <typename Map, typename Handle>
SoundResult Find(Map& map, const std::string& path, Handle*& handle)
{
    const auto found = map.find(path);
    handle = found == map.end() ? nullptr : found->second.get();
    return handle ? SoundResult::Ok : SoundResult::PathNotFound;
}

template <typename Map>
void EraseDefinedBy(Map& map, const SoundBank* bank)
{
    for (auto entry = map.begin(); entry != map.end();)
        entry = entry->second->GetBank() == bank ? map.erase(entry) : std::next(entry);
}
}

SoundResult SoundSystem::Create(std::unique_ptr<SoundSystem>& system, std::uint32_t headerVersion)
{
    if (headerVersion != HeaderVersion)
    {
        system.reset();
        return SoundResult::HeaderMismatch;
    }
    system.reset(new SoundSystem());
    return SoundResult::Ok;
}

SoundResult SoundSystem::Initialize(int maxInstances)
{
    MaxInstances = maxInstances;
    return SoundResult::Ok;
}

SoundResult SoundSystem::LoadBankFile(const std::string& path, SoundBank*& bank)
{
    // A miss sets bank to null, and it stays null if Read fails below; nothing has been added to
    // the maps by then.
    if (Find(Banks, path, bank) == SoundResult::Ok)
        return SoundResult::AlreadyLoaded;
    auto loaded = std::make_unique<SoundBank>(*this, path);
    const SoundResult result = loaded->Read();
    if (result != SoundResult::Ok)
        return result;
    // Buses and events keep the bank's address. Moving the unique_ptr into Banks afterwards leaves
    // the object where it is, so those pointers stay good.
    AddDefinitions(*loaded);
    bank = loaded.get();
    Banks.emplace(path, std::move(loaded));
    return SoundResult::Ok;
}

void SoundSystem::AddDefinitions(const SoundBank& bank)
{
    for (const std::string& path : bank.GetBusPaths())
        if (!Buses.count(path))
            Buses.emplace(path, std::make_unique<SoundBus>(*this, path, &bank));
    for (const SoundBank::EventDefinition& event : bank.GetEvents())
        if (!Events.count(event.Path))
            Events.emplace(event.Path,
                           std::make_unique<SoundEventDescription>(*this, &bank, event.Path, event.BusPath,
                                                                   event.OneShot, LoadSample(event.File)));
    LinkBuses();
}

std::shared_ptr<SoundSample> SoundSystem::LoadSample(const std::string& file)
{
    // When the output does not open, nothing is stored for the file, so a later bank that names it
    // tries again.
    if (file.empty() || !Device.Open(MaxInstances))
        return nullptr;
    // The entry goes in as null first; a failed Load leaves it so, and the next event naming the
    // file gets that null without a second decode.
    const auto [entry, added] = Samples.try_emplace(file);
    if (added)
        entry->second = SoundSample::Load(file);
    return entry->second;
}

void SoundSystem::ForgetUnusedSamples()
{
    // A count of 1 is the map's own hold. A null entry counts 0 and goes as well, so a file that
    // failed is tried again by a later load.
    for (auto entry = Samples.begin(); entry != Samples.end();)
        entry = entry->second.use_count() > 1 ? std::next(entry) : Samples.erase(entry);
}

void SoundSystem::LinkBuses()
{
    for (auto& [path, event] : Events)
    {
        // An event may name a bus that another bank defines, so every event is looked up again,
        // and has a null bus while none is loaded.
        const auto bus = Buses.find(event->GetBusPath());
        event->SetBus(bus == Buses.end() ? nullptr : bus->second.get());
    }
    UpdateChannels();
}

SoundResult SoundSystem::GetBus(const std::string& path, SoundBus*& bus)
{
    return Find(Buses, path, bus);
}

SoundResult SoundSystem::GetEvent(const std::string& path, SoundEventDescription*& description)
{
    return Find(Events, path, description);
}

SoundResult SoundSystem::CreateInstance(const SoundEventDescription& description, SoundEventInstance*& instance)
{
    instance = nullptr;
    // A negative limit is raised to 0 before the cast; -1 would otherwise turn into a huge
    // unsigned number and allow any count.
    if (Instances.size() >= static_cast<std::size_t>(std::max(MaxInstances, 0)))
        return SoundResult::TooManyInstances;
    SoundChannel channel = description.GetSample() ? Device.ClaimChannel() : SoundChannel();
    Instances.push_back(std::make_unique<SoundEventInstance>(description, std::move(channel)));
    instance = Instances.back().get();
    return SoundResult::Ok;
}

SoundResult SoundSystem::UnloadBank(SoundBank& bank)
{
    const SoundBank* unloading = &bank;
    // A copy: the key must outlive the bank it names while it is erased.
    const std::string path = bank.GetPath();
    // Instances go first, since each one refers to a description that is erased next.
    Instances.erase(std::remove_if(Instances.begin(), Instances.end(),
                                   [unloading](const auto& instance)
                                   { return instance->GetDescription().GetBank() == unloading; }),
                    Instances.end());
    // The events must be gone before the samples are counted, as their shares keep a sample in
    // use.
    EraseDefinedBy(Events, unloading);
    ForgetUnusedSamples();
    EraseDefinedBy(Buses, unloading);
    Banks.erase(path);
    // Events of other banks may still point at a bus just erased; this gives them null or a
    // remaining bus before anything uses it.
    LinkBuses();
    return SoundResult::Ok;
}

SoundResult SoundSystem::UnloadAll()
{
    Instances.clear();
    Events.clear();
    Samples.clear();
    Buses.clear();
    Banks.clear();
    return SoundResult::Ok;
}

SoundResult SoundSystem::Update()
{
    // Both conditions are needed: an instance that has ended but is not released may still be
    // started through its handle.
    Instances.erase(std::remove_if(Instances.begin(), Instances.end(),
                                   [](const auto& instance) { return instance->IsReleased() && instance->HasEnded(); }),
                    Instances.end());
    return SoundResult::Ok;
}

void SoundSystem::UpdateChannels()
{
    for (const auto& instance : Instances)
        instance->UpdateChannel();
}
}
