#pragma once

#include <ostream>
#include <string>

namespace VantorEngine
{
// The one way the game writes a diagnostic line: the text, a line feed, and a
// flush, so a line is never lost when the game stops. A write that fails (a
// full disk, a size limit) loses that line alone: the next is tried again,
// on a line of its own. Tests point it at a stream of their own to read what
// was printed.
class Log
{
public:
    static void Line(const std::string& text);

    // Writes text without ending the line, for a line that the next Line
    // call completes (the pick-up's "Picked up " and the sound it plays).
    static void Text(const std::string& text);

    // Sends every later line to stream; nullptr restores standard output.
    static void SetStream(std::ostream* stream);
};
}
