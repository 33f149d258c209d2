#pragma once

#include <string>

namespace Testing
{
// While it lives, standard output goes to a file, for the C and C++ streams
// as for the descriptor under them, so a test can limit, fill and read what
// the game printed there. What was printed before goes out first.
class StandardOutputFile
{
public:
    explicit StandardOutputFile(const std::string& path);
    ~StandardOutputFile();

    StandardOutputFile(const StandardOutputFile&) = delete;
    StandardOutputFile& operator=(const StandardOutputFile&) = delete;

private:
    int Previous = -1;
};
}
