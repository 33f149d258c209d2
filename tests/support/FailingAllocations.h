#pragma once

namespace Testing
{
// Makes an allocation of the calling thread fail, as when memory cannot be
// had: the one after count more that succeed throws std::bad_alloc, and
// those after it succeed again; -1 fails none. Other threads, the sound and
// graphics libraries', are never failed. Every form of new and delete is
// replaced together, so what one allocates the other frees: only the test
// programs that need it are built with it (see tests/CMakeLists.txt).
void FailAllocationAfter(long count);
}
