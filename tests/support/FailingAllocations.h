#pragma once

namespace Testing
{
// Makes an allocation of the calling thread fail, as when memory cannot be
// had: the one after count more that succeed fails as the library's own new
// fails when memory runs out (the new handler, when there is one, is called
// first, and std::bad_alloc thrown when there is none), and those after it
// succeed again; -1 fails none. Other threads, the sound and graphics
// libraries', are never failed. Every form of new and delete is replaced
// together, so what one allocates the other frees: only the test programs
// that need it are built with it (see tests/CMakeLists.txt).
void FailAllocationAfter(long count);

// How many more allocations of the calling thread succeed before the one
// that fails; -1 once it has failed, or when none was asked to.
long AllocationsBeforeFailure();
}
