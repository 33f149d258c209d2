#include "engine/core/Log.h"

#include <iostream>

namespace VantorEngine
{
namespace
{
std::ostream* Destination = nullptr;
// Whether the last write failed. It may have left part of its text behind
// (a disk that filled midway), so the next one starts on a line of its own
// instead of finishing that fragment.
bool LastWriteFailed = false;

void Write(const std::string& text, bool endLine)
{
    std::ostream& out = Destination ? *Destination : std::cout;
    // A stream that failed once refuses everything after until its state is
    // cleared: each write gets its own try, so a full disk, once freed, or a
    // reader that catches up loses only the lines written meanwhile. The
    // standard output drops what it held when its write failed, so nothing
    // of a lost line comes back later.
    out.clear();
    if (LastWriteFailed)
        out.put('\n');
    out << text;
    if (endLine)
        out.put('\n');
    out.flush();
    LastWriteFailed = out.fail();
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
    LastWriteFailed = false;
}
}
