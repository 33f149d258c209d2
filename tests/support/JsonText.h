#pragma once

#include <string>

#include "engine/core/Serializer.h"

namespace Testing
{
// A document from JSON text, as a file would hold it.
VantorEngine::Serializer ParseJson(const std::string& text);

// The document as the game would save it. Numbers read from text and numbers
// the game writes differ in kind (signed or not) but not in this text.
std::string JsonText(const VantorEngine::Serializer& document);
}
