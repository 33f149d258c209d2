#pragma once

#include <string>

namespace VantorEngine
{
// Root of the engine's own failures: a text saying what went wrong. Thrown and
// caught by value (a few callers throw a new one by pointer); the hierarchy
// stands apart from std::exception so the outermost handler can tell ours from
// the library's.
class Exception
{
public:
    Exception() = default;
    explicit Exception(const std::string& info);

    const std::string& GetInfo() const;
    void SetInfo(const std::string& info);

private:
    std::string Info;
};
}
