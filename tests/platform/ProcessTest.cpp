#include "engine/platform/Process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"

#include "tests/support/TemporaryFolder.h"

using VantorEngine::Platform::Process;

TEST(Process, TheChildInheritsNoOpenFilesButItsStandardStreams)
{
    Testing::TemporaryFolder folder;
    std::FILE* held = std::fopen("held.txt", "w");
    ASSERT_NE(held, nullptr);
    const std::string descriptor = std::to_string(fileno(held));
    // The shell here is only the test's probe, started like any child.
    const std::string probe = "for fd in 0 1 2 " + descriptor +
                              "; do if [ -e /proc/self/fd/$fd ]; then echo open; else echo closed; fi; done > seen.txt";

    EXPECT_TRUE(Process::RunAndWait("/bin/sh", {"-c", probe}));
    std::fclose(held);

    EXPECT_EQ(folder.ReadFile("seen.txt"), "open\nopen\nopen\nclosed\n");
}

// Under a file-size limit of a few blocks, every write past it fails with
// an error once the signal is ignored, as the game does first of all: a
// log line to standard output sent to a file, and the sizing of shared
// memory the system's sound client makes. Each runs in a child, so the test
// sees the status a player's shell would.
TEST(Process, AFileSizeLimitFailsWritesInsteadOfEndingTheProcess)
{
    struct Case
    {
        const char* Name;
        bool (*WritePastTheLimit)();
    };
    const Case cases[] = {
        {"a log line", [] {
             VantorEngine::Log::Line(std::string(16384, 'x'));
             return !std::cout;
         }},
        {"shared memory sized", [] {
             const int file = open("shared", O_RDWR | O_CREAT, 0600);
             return ftruncate(file, 64 << 20) != 0 && errno == EFBIG;
         }},
    };
    for (const Case& c : cases)
    {
        Testing::TemporaryFolder folder;
        const pid_t child = fork();
        if (child == 0)
        {
            Process::IgnoreWriteFailureSignals();
            const rlimit limit{8192, 8192};
            setrlimit(RLIMIT_FSIZE, &limit);
            if (!std::freopen("output.txt", "w", stdout))
                _exit(2);
            _exit(c.WritePastTheLimit() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << c.Name << ": ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.Name;
    }
}

// A stop signal is only recorded, for the game to end in its own time with
// its save; each runs in a child, so the test sees the status a shell would.
TEST(Process, StopSignalsAreRecordedInsteadOfEndingTheProcess)
{
    for (const int signal : {SIGTERM, SIGINT})
    {
        const pid_t child = fork();
        if (child == 0)
        {
            Process::CatchStopSignals();
            const bool before = Process::StopRequested();
            raise(signal);
            _exit(!before && Process::StopRequested() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << "signal " << signal;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "signal " << signal;
    }
}
