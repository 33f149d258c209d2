/*
 * Carries a child's text to its parent through a pipe, and lets a process give up its user. The
 * child reports once and exits; the parent reads to the end, then collects the exit status.
 */
#include "tests/support/ForkedChild.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Testing
{
std::optional<std::string> RunInForkedChild(const std::function<std::optional<std::string>()>& body)
{
    int ends[2];
    if (pipe(ends) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child == 0)
    {
        close(ends[0]);
        const std::optional<std::string> text = body();
        // A mark first, so an empty text reads apart from none.
        const std::string report = text ? "+" + *text : "";
        const bool sent = write(ends[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        // _exit skips the exit handlers and unflushed output copied from the parent, which would
        // otherwise run or print twice.
        _exit(sent ? 0 : 1);
    }
    // While the parent held a write end, its read would never reach the end of the pipe.
    close(ends[1]);
    std::string report;
    char chunk[4096];
    ssize_t step = 0;
    while ((step = read(ends[0], chunk, sizeof chunk)) > 0)
        report.append(chunk, static_cast<std::size_t>(step));
    close(ends[0]);
    int status = 0;
    const bool ended = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                       WEXITSTATUS(status) == 0;
    if (!ended || report.empty())
        return std::nullopt;
    return report.substr(1);
}

bool BecomeUser(uid_t user, gid_t group)
{
    // The groups change first, because a process that has given up the superuser's id may no
    // longer change them.
    return setgroups(0, nullptr) == 0 && setresgid(group, group, group) == 0 && setresuid(user, user, user) == 0;
}
}
