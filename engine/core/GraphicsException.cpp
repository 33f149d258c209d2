/*
 * Passes the failure text on to Exception, with a general one as default.
 */
#include "engine/core/GraphicsException.h"

namespace VantorEngine
{
GraphicsException::GraphicsException()
    : Exception("Graphics Exception")
{
}

GraphicsException::GraphicsException(const std::string& info)
    : Exception(info)
{
}
}
