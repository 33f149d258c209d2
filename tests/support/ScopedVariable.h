/*
 * Remembers a variable's value, changes it and restores it on destruction.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace Testing
{
// Sets an environment variable (or unsets it for nullopt) while alive.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : Name(name)
    {
        // Copied before Set, which may invalidate old. Previous stays empty for an unset variable,
        // so the destructor unsets it again.
        if (const char* old = std::getenv(name))
            Previous = old;
        Set(value);
    }
    ~ScopedVariable() { Set(Previous); }

private:
    void Set(const std::optional<std::string>& value)
    {
        if (value)
            setenv(Name, value->c_str(), 1);
        else
            unsetenv(Name);
    }

    // Not copied: the name must outlive this object.
    const char* Name;
    std::optional<std::string> Previous;
};
}
