#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace Testing
{
// Collects every line the engine prints while it is alive.
class CapturedOutput
{
public:
    CapturedOutput();
    ~CapturedOutput();

    std::string Text() const;
    std::vector<std::string> Lines() const;
    bool Contains(const std::string& line) const;
    void Clear();

private:
    std::ostringstream Stream;
};
}
