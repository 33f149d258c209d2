#include "engine/core/Log.h"

#include <iostream>

namespace VantorEngine
{
namespace
{
std::ostream* Destination = nullptr;

void Write(const std::string& text, bool endLine)
{
    std::ostream& out = Destination ? *Destination : std::cout;
    out << text;
    if (endLine)
        out << '\n';
    out.flush();
}
}

void Log::Line(const std::string& text)
{
    Write(text, true);
}

void Log::Text(const std::string& text)
{
    Write(text, false);
}

void Log::SetStream(std::ostream* stream)
{
    Destination = stream;
}
}
