// screenshot FILE.png: saves what the X display (DISPLAY) shows right now.
#include <iostream>
#include <stdexcept>

#include "engine/platform/Process.h"
#include "tools/screenshot/ScreenCapture.h"

// Exits with 0 when the picture is saved, 2 on wrong usage and 1 when the capture or the write
// fails.
int main(int argc, char** argv)
{
    VantorEngine::Platform::Process::IgnoreWriteFailureSignals();
    if (argc != 2)
    {
        std::cerr << "Usage: screenshot FILE.png\n";
        return 2;
    }
    try
    {
        // A failed capture throws, while a failed write returns false and falls through to its own
        // message.
        if (ScreenCapture().Take().SavePng(argv[1]))
            return 0;
        std::cerr << "Could not write " << argv[1] << '\n';
    }
    catch (const std::runtime_error& failure)
    {
        std::cerr << failure.what() << '\n';
    }
    return 1;
}
