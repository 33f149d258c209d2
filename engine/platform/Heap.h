#pragma once

namespace VantorEngine::Platform
{
// How the process heap treats the memory it is given back.
class Heap
{
public:
    // Keeps freed memory at the top of the heap in the process rather than
    // handing it back to the system at once. A software OpenGL driver takes
    // and frees megabytes for every frame it draws; handed back each time,
    // every frame has to fault the same pages in again.
    static void KeepFreedMemory();
};
}
