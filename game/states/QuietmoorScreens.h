#pragma once

#include "engine/modules/EntryPoint.h"

// The creators of the game's own screens, which the engine runs in its
// screen sequence (and the pause screen over the levels). The credits and
// test screens are in no sequence and have none here.
VantorEngine::GameScreens QuietmoorScreens();
