#pragma once

namespace VantorEngine
{
// Debug switches chosen on the command line and read by the States every frame.
struct DebugFlags
{
    // Levels outline every collision box when set ("-dDrawCollision").
    bool DrawCollision = false;
};
}
