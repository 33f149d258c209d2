#include "engine/platform/Heap.h"

#include <new>

#include <malloc.h>

namespace VantorEngine::Platform
{
namespace
{
// More than a frame of the busiest scene frees at once.
constexpr int KeptBytes = 64 * 1024 * 1024;

thread_local unsigned long Failed = 0;

// The new handler: what the library's new calls when memory runs out.
void CountFailure()
{
    ++Failed;
    throw std::bad_alloc();
}
}

void Heap::KeepFreedMemory()
{
    mallopt(M_TRIM_THRESHOLD, KeptBytes);
}

void Heap::CountFailedAllocations()
{
    std::set_new_handler(CountFailure);
}

unsigned long Heap::FailedAllocations()
{
    return Failed;
}
}
