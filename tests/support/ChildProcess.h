#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Testing
{
// A program the test starts and watches from outside: its standard output and
// error are read line by line as it prints them, so the test can wait for a
// line instead of sleeping. It runs in the test's environment (argument
// vector, never a shell), and is killed if it still runs when this object
// goes away.
class ChildProcess
{
public:
    using Seconds = std::chrono::seconds;

    ChildProcess(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits for a line that holds text, printed after every line an earlier
    // wait matched; the match becomes the new starting point. False when the
    // time runs out or the program ends first.
    bool WaitForLine(const std::string& text, Seconds timeout);
    // Waits for count such lines in a row of waits: a number of frames, when
    // the line is one printed every frame.
    bool WaitForLines(const std::string& text, int count, Seconds timeout);
    // Later waits look only at lines printed from now on.
    void SkipPrinted();

    // The exit status once the program has ended (128 + the signal's number
    // when a signal ended it), or nullopt when it still runs after timeout.
    std::optional<int> WaitForExit(Seconds timeout);

    // The last lines printed, for a failure message.
    std::string Tail(std::size_t lineCount) const;

    // Runs a program to its end with the test's standard streams; its exit
    // status as WaitForExit gives it, or -1 when it could not start.
    static int Run(const std::string& program, const std::vector<std::string>& arguments);

private:
    void ReadOutput(int pipe);

    int Pid = -1;
    std::thread Reader;
    mutable std::mutex Guard;
    std::condition_variable Printed;
    std::vector<std::string> Lines;
    bool OutputClosed = false;
    std::size_t Cursor = 0;
    std::optional<int> ExitStatus;
};
}
