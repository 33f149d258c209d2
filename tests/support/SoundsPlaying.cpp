/*
 * Counts the instances that are playing and whose path is "event:/" plus the name, updating the
 * sound system first so the count is current.
 */
#include "tests/support/SoundsPlaying.h"

namespace Testing
{
int SoundsPlaying(const VantorEngine::Modules::SoundManager& sound, const std::string& name)
{
    VantorEngine::Platform::SoundSystem& system = *sound.GetSystem();
    system.Update();
    int count = 0;
    for (std::size_t i = 0; i < system.GetInstanceCount(); ++i)
    {
        const auto& instance = system.GetInstance(i);
        count += instance.IsPlaying() && instance.GetDescription().GetPath() == "event:/" + name;
    }
    return count;
}
}
