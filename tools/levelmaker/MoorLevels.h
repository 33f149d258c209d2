#pragma once

#include <string>

// Writes the moor's levels into <assets>/levels and lists them, in the order
// they are played, in <assets>/Game.json.
void WriteMoorLevels(const std::string& assets);
