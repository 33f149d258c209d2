/*
 * Converts both ways with the stream operators of Root, using string streams so that no file is
 * needed.
 */
#include "tests/support/JsonText.h"

#include <sstream>

namespace Testing
{
VantorEngine::Serializer ParseJson(const std::string& text)
{
    std::istringstream stream(text);
    VantorEngine::Serializer document;
    stream >> document.Root;
    return document;
}

std::string JsonText(const VantorEngine::Serializer& document)
{
    std::ostringstream text;
    text << document.Root;
    return text.str();
}
}
