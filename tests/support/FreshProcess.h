#pragma once

namespace Testing
{
// Runs the running test again, alone, in a new copy of the test program, for
// a test that needs a process nothing else has drawn in: Mesa reads its
// overrides (MESA_GL_VERSION_OVERRIDE, MESA_EXTENSION_OVERRIDE) only at the
// first context a process makes, and ignores them after. The copy inherits
// the environment, so a test sets what it needs before calling Run.
class FreshProcess
{
public:
    // Whether this process is the copy made for the running test.
    static bool IsThisTestsCopy();
    // Runs the running test in a new copy of this program and fails the test
    // here, with the copy's last lines, unless it passed there.
    static void Run();
};
}
