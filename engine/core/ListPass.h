#pragma once

#include <cstddef>

namespace VantorEngine
{
// A walk by index over a list that callbacks may change while it runs. The
// list's owner reports every removal, which moves the walk's position and end
// along, so no element is skipped or visited twice; elements appended during
// the walk lie past its end and wait for the next one. One walk at a time.
class ListPass
{
public:
    // Calls visit(index) for the indexes of the count elements there are now.
    template <typename Visit>
    void Run(std::size_t count, Visit visit);

    // The element at index has left the list.
    void Removed(std::size_t index);
    // The whole list has been emptied; a walk under way ends.
    void Cleared();

private:
    std::size_t Next = 0;
    std::size_t End = 0;
};

template <typename Visit>
void ListPass::Run(std::size_t count, Visit visit)
{
    End = count;
    for (Next = 0; Next < End;)
        visit(Next++);
    Cleared();
}
}
