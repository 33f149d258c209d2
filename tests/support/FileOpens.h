#pragma once

#include <string>

namespace Testing
{
// Counts the opens of one file by any program from now on: how many times a
// program under test read it.
class FileOpens
{
public:
    explicit FileOpens(const std::string& path);
    ~FileOpens();
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    int Count() const;

private:
    int Watch = -1;
    mutable int Counted = 0;
};
}
