#include "engine/platform/SoundEventDescription.h"

#include <utility>

#include "engine/platform/SoundSystem.h"

namespace VantorEngine::Platform
{
SoundEventDescription::SoundEventDescription(SoundSystem& system, const SoundBank* bank, std::string path,
                                             std::string busPath, bool oneShot)
    : System(system), Bank(bank), Path(std::move(path)), BusPath(std::move(busPath)), OneShot(oneShot)
{
}

SoundResult SoundEventDescription::CreateInstance(SoundEventInstance*& instance)
{
    return System.CreateInstance(*this, instance);
}
}
