#pragma once

#include <string>

#include "engine/core/Exception.h"

namespace VantorEngine
{
// The window, the OpenGL context or the video system could not be set up.
class GraphicsException : public Exception
{
public:
    GraphicsException();
    explicit GraphicsException(const std::string& info);
};
}
