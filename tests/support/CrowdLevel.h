#pragma once

#include <string>

namespace Testing
{
// The text of a level named "Crowd" of 20,000 stones that cast shadows: long
// to parse and to build.
std::string CrowdLevel();
}
