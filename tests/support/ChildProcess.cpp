/*
 * Starts a program with its output tied to a pipe and lets a test wait on what it prints. A reader
 * thread splits the pipe's bytes into Lines, while the waiting methods search from Cursor onwards;
 * Guard protects both, and Printed wakes a waiter. ExitStatus is filled once the child has been
 * reaped, which tells the destructor whether there is still something to kill.
 */
#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/Process.h"

extern char** environ;

namespace Testing
{
namespace
{
// Spawns program (searched on PATH) with the given file actions; -1 when it
// cannot start.
int Spawn(const std::string& program, const std::vector<std::string>& arguments,
          posix_spawn_file_actions_t& actions)
{
    // The child keeps only the standard streams: nothing of the test's
    // windows or files stays open behind its back.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = -1;
    const std::vector<char*> argv = VantorEngine::Platform::Process::ArgumentVector(program, arguments);
    // posix_spawnp returns its error number, with 0 for success.
    const int failure = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failure == 0 ? pid : -1;
}

int StatusOf(int waitStatus)
{
    // A child ended by SIGKILL, signal 9, gives 128 + 9 = 137.
    return WIFSIGNALED(waitStatus) ? 128 + WTERMSIG(waitStatus) : WEXITSTATUS(waitStatus);
}

int WaitBlocking(int pid)
{
    int status = 0;
    // A signal that interrupts the wait is no failure, so the wait starts over.
    while (waitpid(pid, &status, 0) == -1)
        if (errno != EINTR)
            return -1;
    return StatusOf(status);
}
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& folder)
{
    int ends[2];
    // Close-on-exec keeps both ends out of other programs; the copies made by dup2 below do not
    // inherit the flag.
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error("No pipe for " + program);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    Pid = Spawn(program, arguments, actions);
    // While the parent held a write end, the reader would never see the end of the output.
    close(ends[1]);
    if (Pid == -1)
    {
        close(ends[0]);
        throw std::runtime_error("Could not start " + program);
    }
    Reader = std::thread([this, readEnd = ends[0]] { ReadOutput(readEnd); });
}

ChildProcess::~ChildProcess()
{
    if (!ExitStatus)
    {
        kill(Pid, SIGKILL);
        WaitBlocking(Pid);
    }
    // The join comes after the kill, because the reader runs until the pipe's write ends are
    // closed.
    Reader.join();
}

void ChildProcess::ReadOutput(int pipe)
{
    std::string pending;
    char buffer[4096];
    for (;;)
    {
        const ssize_t count = read(pipe, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        pending.append(buffer, static_cast<std::size_t>(count));
        std::size_t start = 0;
        std::lock_guard<std::mutex> lock(Guard);
        for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1)
            Lines.push_back(pending.substr(start, end - start));
        // Keeps an unfinished line for the next read: after "ab\ncd", "ab" is stored and "cd"
        // stays.
        pending.erase(0, start);
        Printed.notify_all();
    }
    close(pipe);
    std::lock_guard<std::mutex> lock(Guard);
    if (!pending.empty())
        Lines.push_back(pending);
    OutputClosed = true;
    Printed.notify_all();
}

bool ChildProcess::WaitForLine(const std::string& text, Seconds timeout)
{
    std::unique_lock<std::mutex> lock(Guard);
    // Kept outside the predicate, so each wake-up looks only at lines not yet searched.
    std::size_t scanned = Cursor;
    const auto found = [&] {
        for (; scanned < Lines.size(); ++scanned)
            if (Lines[scanned].find(text) != std::string::npos)
                return true;
        return OutputClosed;
    };
    // The predicate is also true once the output has closed; scanned at the end of Lines then
    // means that nothing matched. Cursor stays put on failure, so a later wait can search those
    // lines again.
    if (!Printed.wait_for(lock, timeout, found) || scanned == Lines.size())
        return false;
    Cursor = scanned + 1;
    return true;
}

bool ChildProcess::WaitForLines(const std::string& text, int count, Seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (int i = 0; i < count; ++i)
    {
        // All the waits share one deadline, and the rest is cut to whole seconds: 9.5 s left
        // allows 9.
        const auto left = std::chrono::duration_cast<Seconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() < 0 || !WaitForLine(text, left))
            return false;
    }
    return true;
}

void ChildProcess::SkipPrinted()
{
    std::lock_guard<std::mutex> lock(Guard);
    Cursor = Lines.size();
}

std::optional<int> ChildProcess::WaitForExit(Seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // A child can be reaped only once, so a known status is returned without asking again.
    while (!ExitStatus)
    {
        int status = 0;
        if (waitpid(Pid, &status, WNOHANG) == Pid)
            ExitStatus = StatusOf(status);
        else if (std::chrono::steady_clock::now() >= deadline)
            break;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ExitStatus;
}

std::string ChildProcess::Tail(std::size_t lineCount) const
{
    std::lock_guard<std::mutex> lock(Guard);
    std::string text;
    // With 10 lines and a lineCount of 3 this starts at index 7; the comparison keeps the unsigned
    // subtraction from wrapping.
    for (std::size_t i = Lines.size() > lineCount ? Lines.size() - lineCount : 0; i < Lines.size(); ++i)
        text += Lines[i] + '\n';
    return text;
}

int ChildProcess::Run(const std::string& program, const std::vector<std::string>& arguments)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int pid = Spawn(program, arguments, actions);
    return pid == -1 ? -1 : WaitBlocking(pid);
}
}
