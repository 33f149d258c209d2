/*
 * Holds one event's definition and passes requests for instances on to the system with itself as
 * their description. The bus starts out null, and SetBus fills it in later.
 */
#include "engine/platform/SoundEventDescription.h"

#include <utility>

#include "engine/platform/SoundSystem.h"

namespace VantorEngine::Platform
{
SoundEventDescription::SoundEventDescription(SoundSystem& system, const SoundBank* bank, std::string path,
                                             std::string busPath, bool oneShot, std::shared_ptr<SoundSample> sample)
    : System(system),
      Bank(bank),
      Path(std::move(path)),
      BusPath(std::move(busPath)),
      OneShot(oneShot),
      Sample(std::move(sample))
{
}

SoundResult SoundEventDescription::CreateInstance(SoundEventInstance*& instance)
{
    return System.CreateInstance(*this, instance);
}
}
