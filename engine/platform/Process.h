#pragma once

#include <string>
#include <vector>

namespace VantorEngine::Platform
{
// Starting a child program and waiting for it, and how the process meets
// the system's limits.
class Process
{
public:
    // From now on a write to a pipe or socket nobody reads any more, or past
    // the file-size limit (ulimit -f), fails with an error where it is made,
    // in saves, logs and the sound library alike, instead of the system
    // ending the whole process with SIGPIPE or SIGXFSZ.
    static void IgnoreWriteFailureSignals();

    // From now on SIGTERM and SIGINT only record a stop request, which the
    // game carries out at its next look at StopRequested, saving as it ends.
    // The window library leaves handlers it did not install alone.
    static void CatchStopSignals();
    // Whether SIGTERM or SIGINT has come since CatchStopSignals.
    static bool StopRequested();

    // Runs executable with the given arguments (an argument vector, never a
    // shell), in the caller's environment and working directory, with only
    // the standard streams of the caller's open files and the signals this
    // process ignores or catches at their defaults, and waits for it to end.
    // False when it could not be started.
    static bool RunAndWait(const std::string& executable, const std::vector<std::string>& arguments);

    // The null-terminated argument vector of executable and its arguments,
    // pointing into the strings given, which must outlive it.
    static std::vector<char*> ArgumentVector(const std::string& executable, const std::vector<std::string>& arguments);
};
}
