#include "engine/components/Menu.h"
#include "engine/modules/EntryPoint.h"
#include "engine/platform/Process.h"
#include "game/menus/ItemFactory.h"
#include "game/states/QuietmoorScreens.h"

#if defined(QUIETMOOR_LEAK_SUPPRESSIONS)
// A sanitizer build knows the leaks of the libraries it uses that are not
// the game's from the file its tests read, so every run of it, from a test
// or by hand, ends with the game's own status.
extern "C" const char* __lsan_default_options()
{
    return "suppressions='" QUIETMOOR_LEAK_SUPPRESSIONS "'";
}
#endif

int main(int argc, char** argv)
{
    VantorEngine::Platform::Process::IgnoreWriteFailureSignals();
    VantorEngine::Platform::Process::CatchStopSignals();
    VantorEngine::Components::Menu::RegisterItemFactory(&VantorEngine::MenuItems::CreateEmptyItem);
    return VantorEngine::RunGame(argc, argv, QuietmoorScreens());
}
