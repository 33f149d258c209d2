#include "tests/support/FileOpens.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace Testing
{
FileOpens::FileOpens(const std::string& path)
    : Watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    // The closes too: the system merges an event with an unread one just like
    // it, so two opens in a row would be counted as one.
    EXPECT_GE(inotify_add_watch(Watch, path.c_str(), IN_OPEN | IN_CLOSE), 0) << path << " cannot be watched";
}

FileOpens::~FileOpens()
{
    close(Watch);
}

int FileOpens::Count() const
{
    alignas(inotify_event) char events[4096];
    for (ssize_t size; (size = read(Watch, events, sizeof events)) > 0;)
    {
        for (ssize_t at = 0; at < size;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            Counted += (event->mask & IN_OPEN) != 0;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return Counted;
}
}
