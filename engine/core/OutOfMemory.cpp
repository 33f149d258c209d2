/*
 * Ties memory running out to a file name and keeps the innermost name as the failure travels
 * outward.
 */
#include "engine/core/OutOfMemory.h"

#include <utility>

namespace VantorEngine
{
OutOfMemory::OutOfMemory(std::string file) : File(std::move(file))
{
}

const char* OutOfMemory::what() const noexcept
{
    return "out of memory";
}

const std::string& OutOfMemory::GetFile() const
{
    return File;
}

void OutOfMemory::Rethrow(const std::bad_alloc& failure, const std::string& file)
{
    // The bare throw passes on the exception being handled, so this must run inside a catch block.
    if (dynamic_cast<const OutOfMemory*>(&failure))
        throw;
    throw OutOfMemory(file);
}
}
