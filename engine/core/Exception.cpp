/*
 * Holds a copy of the failure text; the reference from GetInfo lasts only as long as the
 * exception.
 */
#include "engine/core/Exception.h"

namespace VantorEngine
{
Exception::Exception(const std::string& info)
    : Info(info)
{
}

const std::string& Exception::GetInfo() const
{
    return Info;
}

void Exception::SetInfo(const std::string& info)
{
    Info = info;
}
}
