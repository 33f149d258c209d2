#pragma once

#include <sstream>
#include <string>

namespace Testing
{
// Collects every line the engine prints while it is alive, and asks for a
// stop as a stop signal does when the given line is printed: a stop at a
// chosen step of the game's start. A stop once asked for stays asked for, so
// a test that uses this runs in a process of its own (FreshProcess).
class StopAtLine
{
public:
    // Catches the stop signals from now on, as the game's main does.
    explicit StopAtLine(std::string line);
    ~StopAtLine();
    StopAtLine(const StopAtLine&) = delete;
    StopAtLine& operator=(const StopAtLine&) = delete;

    std::string Text() const;

private:
    // Looks at each line as the engine flushes it.
    class Lines : public std::stringbuf
    {
    public:
        explicit Lines(std::string line) : StopLine(std::move(line)) {}

    protected:
        int sync() override;

    private:
        std::string StopLine;
        std::size_t Looked = 0;
    };

    Lines Buffer;
    std::ostream Stream;
};
}
