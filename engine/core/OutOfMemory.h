#pragma once

#include <new>
#include <string>

namespace VantorEngine
{
// Memory that could not be had while a file was read or a level ran, with
// the name of that file: the library's own text names nothing. It is a
// std::bad_alloc, so whatever meets memory running out meets this as well,
// and it stands apart from Exception, so the handlers of a malformed file
// never take it for one.
class OutOfMemory : public std::bad_alloc
{
public:
    explicit OutOfMemory(std::string file);

    const char* what() const noexcept override;
    const std::string& GetFile() const;

    // For a handler of failure: throws it again when it names a file
    // already, the one read nearest to where memory ran out, else an
    // OutOfMemory naming file.
    [[noreturn]] static void Rethrow(const std::bad_alloc& failure, const std::string& file);

private:
    std::string File;
};
}
