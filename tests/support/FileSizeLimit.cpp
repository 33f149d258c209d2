/*
 * Lowers only the soft limit, so the destructor can raise it again without privileges; the signal
 * is ignored first and restored last, covering the whole limited span.
 */
#include "tests/support/FileSizeLimit.h"

namespace Testing
{
FileSizeLimit::FileSizeLimit(std::size_t bytes)
{
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &PreviousAction);
    getrlimit(RLIMIT_FSIZE, &Previous);
    rlimit limited = Previous;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &Previous);
    sigaction(SIGXFSZ, &PreviousAction, nullptr);
}
}
