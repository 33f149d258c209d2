#include "engine/platform/Process.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace VantorEngine::Platform
{
namespace
{
// Ignored here; a child gets them back at their default, as any program
// expects (caught signals go back by themselves when the child starts).
constexpr int WriteFailureSignals[] = {SIGPIPE, SIGXFSZ};
constexpr int StopSignals[] = {SIGTERM, SIGINT};

// Set from a signal handler, so lock-free.
std::atomic<bool> Stopping{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void RecordStop(int)
{
    Stopping.store(true, std::memory_order_relaxed);
}

void SetHandler(int signal, void (*handler)(int))
{
    struct sigaction action{};
    action.sa_handler = handler;
    // Reads, writes and waits under way go on as if nothing had come.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}
}

void Process::IgnoreWriteFailureSignals()
{
    for (const int signal : WriteFailureSignals)
        SetHandler(signal, SIG_IGN);
}

void Process::CatchStopSignals()
{
    for (const int signal : StopSignals)
        SetHandler(signal, &RecordStop);
}

bool Process::StopRequested()
{
    return Stopping.load(std::memory_order_relaxed);
}

bool Process::RunAndWait(const std::string& executable, const std::vector<std::string>& arguments)
{
    const std::vector<char*> argv = ArgumentVector(executable, arguments);

    // The child gets the standard streams and nothing else of ours: no
    // window, sound device or save file left open behind its back.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : WriteFailureSignals)
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int failure = posix_spawn(&child, executable.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0)
        return false;
    int status = 0;
    while (waitpid(child, &status, 0) == -1 && errno == EINTR)
    {
    }
    return true;
}

std::vector<char*> Process::ArgumentVector(const std::string& executable, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(executable.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}
}
