#include "engine/core/Log.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/FileSizeLimit.h"
#include "tests/support/StandardOutputFile.h"
#include "tests/support/TemporaryFolder.h"

using VantorEngine::Log;

// Standard output, filled up for two lines and then freed: the later lines
// are printed whole, each on its own line, and nothing of a lost line comes
// back. Where a lost line left a fragment, or nothing, the next starts on a
// fresh line.
TEST(Log, AFailedWriteLosesThatLineAloneAndTheNextIsTriedAgain)
{
    struct Case
    {
        const char* Name;
        // Makes every write to standard output fail while it lives.
        std::function<std::shared_ptr<void>()> Fill;
        std::string Printed;
    };
    const Case cases[] = {
        {"a size limit cuts a line midway", [] { return std::make_shared<Testing::FileSizeLimit>(10); },
         "first\nseco\nfourth\nfifth\n"},
        {"a size limit ends at a line's end", [] { return std::make_shared<Testing::FileSizeLimit>(6); },
         "first\n\nfourth\nfifth\n"},
        {"a full device", [] { return std::make_shared<Testing::StandardOutputFile>("/dev/full"); },
         "first\n\nfourth\nfifth\n"},
    };
    for (const Case& test : cases)
    {
        Testing::TemporaryFolder folder;
        {
            const Testing::StandardOutputFile output(folder.Path() + "/log");
            Log::Line("first");
            {
                const std::shared_ptr<void> full = test.Fill();
                Log::Line("second line");
                Log::Text("third ");
                Log::Line("line");
            }
            Log::Line("fourth");
            Log::Line("fifth");
        }
        EXPECT_EQ(folder.ReadFile("log"), test.Printed) << test.Name;
    }
}
