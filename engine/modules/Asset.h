#pragma once

#include <string>

namespace VantorEngine::Modules
{
// One entry of an asset listing: a type code and a bare file name, or, in the
// "Assets" list of "Game.json", a type code and the folder that replaces it.
struct Asset
{
    unsigned Type = 0;
    std::string File;
};
}
