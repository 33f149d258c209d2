#pragma once

#include <string>

#include "engine/modules/SoundManager.h"

namespace Testing
{
// The live instances of the named event, after the sound layer has let go
// of those that ended: what a listener hears of it.
int SoundsPlaying(const VantorEngine::Modules::SoundManager& sound, const std::string& name);
}
