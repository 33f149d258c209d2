#pragma once

namespace VantorEngine::Platform
{
// How the process heap treats the memory it is given back, and what it tells
// of memory it could not give.
class Heap
{
public:
    // Keeps freed memory at the top of the heap in the process rather than
    // handing it back to the system at once. A software OpenGL driver takes
    // and frees megabytes for every frame it draws; handed back each time,
    // every frame has to fault the same pages in again.
    static void KeepFreedMemory();

    // From now on an allocation through new that finds no memory is counted
    // on the thread that asked before it fails as ever (std::bad_alloc): a
    // library that turns the failure into something else, as a stream turns
    // it into a failed reading, cannot hide it.
    static void CountFailedAllocations();
    // How many allocations of the calling thread have failed while counted.
    static unsigned long FailedAllocations();
};
}
