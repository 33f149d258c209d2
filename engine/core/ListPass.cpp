/*
 * Shifts a running walk's position and end when its list shrinks.
 */
#include "engine/core/ListPass.h"

namespace VantorEngine
{
void ListPass::Removed(std::size_t index)
{
    // Next is already one past the element being visited: while index 2 is visited Next is 3, and
    // removing 2 sets it back to 2, where the following element now lies.
    if (index < Next)
        --Next;
    if (index < End)
        --End;
}

void ListPass::Cleared()
{
    Next = 0;
    End = 0;
}
}
