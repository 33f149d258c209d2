#include "engine/platform/Process.h"

#include <cerrno>
#include <csignal>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace VantorEngine::Platform
{
void Process::IgnoreFileSizeLimitSignal()
{
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, nullptr);
}

bool Process::RunAndWait(const std::string& executable, const std::vector<std::string>& arguments)
{
    const std::vector<char*> argv = ArgumentVector(executable, arguments);

    // The child gets the standard streams and nothing else of ours: no
    // window, sound device or save file left open behind its back.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = 0;
    const int failure = posix_spawn(&child, executable.c_str(), &actions, nullptr, argv.data(), environ);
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
