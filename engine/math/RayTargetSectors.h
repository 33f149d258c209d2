#pragma once

#include <vector>

#include "engine/math/Point.h"
#include "engine/math/Vector.h"

namespace VantorEngine
{
class RayTarget;

// Targets prepared around one point, sorted by the directions from it in
// which a ray could meet them: the turn around the point is cut into equal
// sectors, each listing, in the targets' own order, every target a ray
// pointing into it may hit. A ray then tries only its sector's targets
// instead of all of them, and meets the same ones in the same order.
class RayTargetSectors
{
public:
    static constexpr int SectorCount = 128;

    // targets must all have been prepared from the point from.
    void Build(const std::vector<RayTarget>& targets, const Point& from);

    // Indices into the targets of the sector a direction points into; none
    // for a direction that is not finite.
    struct Range
    {
        const int* First;
        const int* Last;
        const int* begin() const { return First; }
        const int* end() const { return Last; }
    };
    Range Along(const Vector& direction) const;

private:
    // The sectors a target may be hit from, as a first sector and a count
    // that may run past the last sector and wrap around.
    static void FindSpan(const RayTarget& target, const Point& from, int& first, int& count);
    static int SectorOf(float angle);

    // Sector s lists Entries[Starts[s]] up to Entries[Starts[s + 1]].
    std::vector<int> Starts;
    std::vector<int> Entries;
    // Where the next entry of each sector goes while building.
    std::vector<int> Filling;
};
}
