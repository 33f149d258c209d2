/*
 * Serves the global new and delete from malloc and free, and can make one chosen allocation fail.
 * Requests go through Allocate, which asks FailsNow once for each; the nothrow forms reach it by
 * way of AllocateOrNull, which turns bad_alloc into null.
 */
#include "tests/support/FailingAllocations.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local long BeforeFailure = -1;

// Whether this allocation is the one to fail.
bool FailsNow()
{
    // With a count of 2, two calls lower it to 1 and 0 and succeed; the third finds 0, sets -1 and
    // fails, and later calls succeed again.
    if (BeforeFailure == 0)
    {
        BeforeFailure = -1;
        return true;
    }
    if (BeforeFailure > 0)
        --BeforeFailure;
    return false;
}

void* Allocate(std::size_t size)
{
    // Decided outside the loop, so a retry after the handler does not use up the countdown.
    bool failing = FailsNow();
    while (true)
    {
        // malloc may answer a size of 0 with null, which would look like a failure, so one byte is
        // asked for.
        if (void* memory = failing ? nullptr : std::malloc(size == 0 ? 1 : size))
            return memory;
        // As the library's new does: the handler may make room (the next
        // try then succeeds) or throw; without one the allocation fails.
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
        failing = false;
    }
}

void* AllocateOrNull(std::size_t size) noexcept
{
    try
    {
        return Allocate(size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
}

namespace Testing
{
void FailAllocationAfter(long count)
{
    BeforeFailure = count;
}

long AllocationsBeforeFailure()
{
    return BeforeFailure;
}
}

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrNull(size);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
