#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace Testing
{
// The folder and everything under it, links as links, that user does not
// own: what a run for someone else left behind as its own.
std::vector<std::string> EntriesNotOwnedBy(const std::string& folder, uid_t user);
}
