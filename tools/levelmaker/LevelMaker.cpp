// Builds the game's blueprints and levels with the engine's own components
// and writes them as the game reads them.
//
//   levelmaker <assets folder>
//
// writes <assets>/blueprints/* and <assets>/levels/*.

#include <string>
#include <vector>

#include "engine/core/DebugFlags.h"
#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/modules/Engine.h"
#include "tools/levelmaker/EntityBuilder.h"
#include "tools/levelmaker/MoorLevels.h"
#include "tools/levelmaker/MoorPieces.h"

namespace
{
using namespace VantorEngine;

void Write(const Serializer& document, const std::string& path)
{
    if (document.WriteFile(path))
        Log::Line("Wrote " + path);
}

void WriteBlueprints(const std::string& folder)
{
    Write(MoorPieces::Wisp(0).Blueprint(), folder + "/Wisp");
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        Log::Line("usage: levelmaker <assets folder>");
        return 2;
    }
    // Components subscribe to events as they are made: they need an engine.
    Engine engine({}, 60, DebugFlags());
    const std::string assets = argv[1];
    WriteBlueprints(assets + "/blueprints");
    WriteMoorLevels(assets);
    return 0;
}
