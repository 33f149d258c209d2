#include "engine/core/Log.h"

#include <iostream>

namespace VantorEngine
{
namespace
{
std::ostream* Destination = nullptr;
}

void Log::Line(const std::string& text)
{
    std::ostream& out = Destination ? *Destination : std::cout;
    out << text << '\n';
    out.flush();
}

void Log::SetStream(std::ostream* stream)
{
    Destination = stream;
}
}
