#include "engine/platform/Process.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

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
