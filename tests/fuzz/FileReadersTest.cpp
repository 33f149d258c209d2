#include "fuzz/FileReaders.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/WindowFixture.h"

namespace
{
// Every input saved for the fuzzers, the seeds and every find, read again
// on every run of the suite.
class FileReadersTest : public Testing::WindowFixture
{
};

std::vector<std::uint8_t> Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}

TEST_F(FileReadersTest, SavedCasesAreReadWithoutHarm)
{
    const std::filesystem::path cases = std::filesystem::path(QUIETMOOR_SOURCE_DIR) / "fuzz" / "cases";
    for (const Fuzzing::NamedReader& reader : Fuzzing::AllReaders())
    {
        const std::filesystem::path folder = cases / reader.Name;
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            SCOPED_TRACE(entry.path().string());
            const std::vector<std::uint8_t> input = Bytes(entry.path());
            reader.Read(input.data(), input.size());
        }
    }
}
