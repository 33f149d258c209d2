#pragma once

#include <string>
#include <vector>

namespace VantorEngine::Platform
{
// Starting a child program and waiting for it.
class Process
{
public:
    // Runs executable with the given arguments (an argument vector, never a
    // shell), in the caller's environment and working directory, with only
    // the standard streams of the caller's open files, and waits for it to
    // end. False when it could not be started.
    static bool RunAndWait(const std::string& executable, const std::vector<std::string>& arguments);

    // The null-terminated argument vector of executable and its arguments,
    // pointing into the strings given, which must outlive it.
    static std::vector<char*> ArgumentVector(const std::string& executable, const std::vector<std::string>& arguments);
};
}
