/*
 * Gives a test its own working folder and takes it away again. The working directory belongs to
 * the whole process, so two of these objects must end in the reverse order of their making.
 */
#include "tests/support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <stdlib.h>
#include <unistd.h>

namespace Testing
{
TemporaryFolder::TemporaryFolder() : PreviousDirectory(std::filesystem::current_path().string())
{
    // mkdtemp writes the name it chose over the X's, so this must be a writable array.
    char pattern[] = "/tmp/quietmoor-test-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("cannot make a temporary folder");
    Folder = pattern;
    std::filesystem::current_path(Folder);
}

TemporaryFolder::~TemporaryFolder()
{
    // The overloads that take an error code report failures there, where a throw from a destructor
    // would end the process.
    std::error_code ignored;
    std::filesystem::current_path(PreviousDirectory, ignored);
    std::filesystem::remove_all(Folder, ignored);
}

void TemporaryFolder::WriteFile(const std::string& relativePath, const std::string& text) const
{
    const std::filesystem::path path = std::filesystem::path(Folder) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    // The unnamed stream closes at the end of the statement, so the text is written out on return.
    std::ofstream(path, std::ios::binary) << text;
}

std::string TemporaryFolder::ReadFile(const std::string& relativePath) const
{
    std::ifstream in(std::filesystem::path(Folder) / relativePath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void TemporaryFolder::CopyGameAssets() const
{
    std::filesystem::copy(std::string(QUIETMOOR_SOURCE_DIR) + "/assets", Folder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}
}
