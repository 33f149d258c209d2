#pragma once

namespace VantorEngine::Modules
{
// What the main loop does at the end of the current frame. The values are
// fixed: menu items and level files refer to them by number.
enum StateAction
{
    Quit = 0,
    Continue = 1,
    Restart = 2,
    NextState = 3,
    GoToState = 4,
    Pause = 5,
    Frozen = 6
};
}
