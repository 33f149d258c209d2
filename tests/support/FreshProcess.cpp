#include "tests/support/FreshProcess.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedVariable.h"

namespace Testing
{
namespace
{
// Names the test a copy is made for.
constexpr const char* CopyFor = "QUIETMOOR_FRESH_PROCESS_FOR";

// The copy's run has no time limit of its own: CTest's for the program holds.
constexpr ChildProcess::Seconds Patience = std::chrono::hours(1);

std::string RunningTest()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(test->test_suite_name()) + "." + test->name();
}
}

bool FreshProcess::IsThisTestsCopy()
{
    const char* name = std::getenv(CopyFor);
    return name && name == RunningTest();
}

void FreshProcess::Run()
{
    const std::string test = RunningTest();
    const ScopedVariable marker(CopyFor, test);
    ChildProcess copy(std::filesystem::read_symlink("/proc/self/exe").string(), {"--gtest_filter=" + test},
                      std::filesystem::current_path().string());
    // A filter that matched nothing passes too: the one test must have run.
    const bool passed = copy.WaitForLine("[  PASSED  ] 1 test.", Patience);
    const std::optional<int> status = copy.WaitForExit(Patience);
    EXPECT_TRUE(passed && status == 0) << test << " in a fresh process:\n" << copy.Tail(60);
}
}
