/*
 * Builds the exception either from the highest ID, with a fixed text, or from a text alone, which
 * leaves MaxID at 0.
 */
#include "engine/core/OutOfIDsException.h"

namespace VantorEngine
{
OutOfIDsException::OutOfIDsException(std::uint32_t maxID)
    : Exception("Out of IDs.")
    , MaxID(maxID)
{
}

OutOfIDsException::OutOfIDsException(const std::string& info)
    : Exception(info)
{
}

std::uint32_t OutOfIDsException::GetMaxID() const
{
    return MaxID;
}
}
