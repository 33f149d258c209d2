#pragma once

#include <functional>
#include <optional>
#include <string>

#include <sys/types.h>

namespace Testing
{
// A user and group that no account of the machine has, for a test run by
// the superuser that needs a folder or file of someone else.
constexpr uid_t ThrowawayUser = 4242;
constexpr gid_t ThrowawayGroup = 4242;

// Runs body in a forked copy of this process, which may become another user
// or mount a file system of its own without touching the test's, and gives
// back the text body returned there. Nothing when body returned nothing (it
// could not set itself up) or the copy did not end by itself.
std::optional<std::string> RunInForkedChild(const std::function<std::optional<std::string>()>& body);

// Makes this process that user and group, with no other groups, for good.
// False when the system refused, as it does to anyone but the superuser.
bool BecomeUser(uid_t user, gid_t group);
}
