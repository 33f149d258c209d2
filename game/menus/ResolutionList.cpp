/*
 * Keeps two indices into one list, the entry shown and the entry applied; a change is pending
 * while they differ.
 */
#include "game/menus/ResolutionList.h"

#include <algorithm>

#include "engine/graphics/WindowProperties.h"

namespace VantorEngine::OptionMenuItems
{
ResolutionList::ResolutionList() : Entries(WindowProperties::StandardSizes())
{
}

void ResolutionList::SetTo(int width, int height)
{
    const auto found = std::find(Entries.begin(), Entries.end(), Size(width, height));
    Current = found == Entries.end() ? 0 : static_cast<unsigned>(found - Entries.begin());
    Applied = Current;
}

void ResolutionList::Next()
{
    // With three entries the index runs 0, 1, 2, 0, so it stays inside the list.
    Current = Current + 1 < Entries.size() ? Current + 1 : 0;
}

ResolutionList::Size ResolutionList::NextResolution()
{
    Next();
    return GetCurrent();
}

ResolutionList::Size ResolutionList::GetCurrent() const
{
    // The index is not checked, so Entries must hold at least one size.
    return Entries[Current];
}

bool ResolutionList::HasChanged() const
{
    return Current != Applied;
}

void ResolutionList::Accept()
{
    Applied = Current;
}
}
