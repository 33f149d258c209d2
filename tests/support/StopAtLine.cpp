/*
 * Collects the engine's log in a string buffer whose flush compares each finished line with the
 * chosen one and raises SIGINT on a match.
 */
#include "tests/support/StopAtLine.h"

#include <csignal>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Process.h"

namespace Testing
{
StopAtLine::StopAtLine(std::string line)
    : Buffer(std::move(line)),
      Stream(&Buffer)
{
    // Comes before the stream is set, so a match finds the signal already caught.
    VantorEngine::Platform::Process::CatchStopSignals();
    VantorEngine::Log::SetStream(&Stream);
}

StopAtLine::~StopAtLine()
{
    VantorEngine::Log::SetStream(nullptr);
}

std::string StopAtLine::Text() const
{
    return Buffer.str();
}

int StopAtLine::Lines::sync()
{
    const std::string text = str();
    // Only whole lines: a line may come in parts (Log::Text).
    for (std::size_t end; (end = text.find('\n', Looked)) != std::string::npos; Looked = end + 1)
    {
        if (text.compare(Looked, end - Looked, StopLine) == 0)
            std::raise(SIGINT);
    }
    return 0;
}
}
