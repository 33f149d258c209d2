#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Exception.h"

namespace VantorEngine
{
// Every entity number up to MaxID is taken.
class OutOfIDsException : public Exception
{
public:
    explicit OutOfIDsException(std::uint32_t maxID = 0);
    explicit OutOfIDsException(const std::string& info);

    std::uint32_t GetMaxID() const;

private:
    std::uint32_t MaxID = 0;
};
}
