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

namespace
{
using namespace VantorEngine;

void Write(const Serializer& document, const std::string& path)
{
    if (document.WriteFile(path))
        Log::Line("Wrote " + path);
}

// The wisp of the menu screens: a pale light with a mesh of its own, a
// follower's easing and motes it can burst.
EntityBuilder Wisp()
{
    EntityBuilder wisp("Wisp", Point(0.0f, 0.0f), 0.6f, 0.6f, 5);
    wisp.Model("Wisp.json", Color(1.0f, 1.0f, 1.0f, 0.9f), 0)
        .Animation("WispPulse.json", 6.0f)
        .Follow(Vector(-1.5f, 1.5f), 2.0f, 0.1f, 2.0f)
        .Light(Color(0.55f, 0.8f, 1.0f, 1.0f), 8.0f)
        .Sparkles(Color(0.7f, 0.9f, 1.0f, 1.0f));
    return wisp;
}

void WriteBlueprints(const std::string& folder)
{
    Write(Wisp().Blueprint(), folder + "/Wisp");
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
    return 0;
}
