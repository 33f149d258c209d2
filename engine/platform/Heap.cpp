#include "engine/platform/Heap.h"

#include <malloc.h>

namespace VantorEngine::Platform
{
namespace
{
// More than a frame of the busiest scene frees at once.
constexpr int KeptBytes = 64 * 1024 * 1024;
}

void Heap::KeepFreedMemory()
{
    mallopt(M_TRIM_THRESHOLD, KeptBytes);
}
}
