/*
 * Redirects the engine's log into a string stream and answers queries from its text.
 */
#include "tests/support/CapturedOutput.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Testing
{
CapturedOutput::CapturedOutput()
{
    VantorEngine::Log::SetStream(&Stream);
}

CapturedOutput::~CapturedOutput()
{
    // Stream is destroyed right after this body, so the log must let go of it first.
    VantorEngine::Log::SetStream(nullptr);
}

std::string CapturedOutput::Text() const
{
    return Stream.str();
}

std::vector<std::string> CapturedOutput::Lines() const
{
    std::vector<std::string> lines;
    std::istringstream in(Stream.str());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool CapturedOutput::Contains(const std::string& line) const
{
    // Compares whole lines: "Start" does not match "Start frame".
    const std::vector<std::string> lines = Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void CapturedOutput::Clear()
{
    Stream.str("");
}
}
