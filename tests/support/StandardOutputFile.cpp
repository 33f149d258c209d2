/*
 * Swaps the standard output descriptor for a file's and keeps a duplicate to put back.
 */
#include "tests/support/StandardOutputFile.h"

#include <cstdio>
#include <iostream>

#include <fcntl.h>
#include <unistd.h>

namespace Testing
{
namespace
{
void FlushStandardOutput()
{
    std::cout.flush();
    std::fflush(stdout);
}
}

StandardOutputFile::StandardOutputFile(const std::string& path)
{
    FlushStandardOutput();
    Previous = dup(STDOUT_FILENO);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    dup2(file, STDOUT_FILENO);
    close(file);
}

StandardOutputFile::~StandardOutputFile()
{
    // Text still buffered belongs to the file, so it goes out before the descriptor changes.
    FlushStandardOutput();
    dup2(Previous, STDOUT_FILENO);
    close(Previous);
}
}
