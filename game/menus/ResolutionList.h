#pragma once

#include <utility>
#include <vector>

namespace VantorEngine::OptionMenuItems
{
// The screen sizes the options offer, in the order a click steps through
// them, with the one shown and the one last applied.
class ResolutionList
{
public:
    // Width and height in pixels.
    using Size = std::pair<int, int>;

    // 1920x1080, 1600x900, 1280x720; the first shown and applied.
    ResolutionList();

    // The first entry equal to (width, height) becomes the one shown and
    // applied; a size not in the list gives the first entry.
    void SetTo(int width, int height);
    // Shows the next entry, the first after the last.
    void Next();
    Size NextResolution();
    Size GetCurrent() const;
    // The entry shown is not the one applied.
    bool HasChanged() const;
    // The entry shown becomes the one applied.
    void Accept();

    std::vector<Size> Entries;
    unsigned Current = 0;
    unsigned Applied = 0;
};
}
