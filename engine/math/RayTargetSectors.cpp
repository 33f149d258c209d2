#include "engine/math/RayTargetSectors.h"

#include <algorithm>
#include <cmath>

#include "engine/math/RayTarget.h"

namespace VantorEngine
{
namespace
{
constexpr float Pi = 3.14159265f;
constexpr float SectorAngle = 2.0f * Pi / static_cast<float>(RayTargetSectors::SectorCount);
// Keeps a target's span wider than any rounding in the angles.
constexpr float AngleMargin = 0.002f;
}

void RayTargetSectors::Build(const std::vector<RayTarget>& targets, const Point& from)
{
    // Counted first, then filled, so each sector's list keeps the targets'
    // order and the storage is reused from frame to frame.
    Starts.assign(SectorCount + 1, 0);
    const auto eachSector = [&](auto&& visit) {
        for (int index = 0; index < static_cast<int>(targets.size()); ++index)
        {
            int first = 0;
            int count = 0;
            FindSpan(targets[index], from, first, count);
            for (int k = 0; k < count; ++k)
                visit((first + k) % SectorCount, index);
        }
    };
    eachSector([&](int sector, int) { ++Starts[sector + 1]; });
    for (int sector = 0; sector < SectorCount; ++sector)
        Starts[sector + 1] += Starts[sector];
    Entries.resize(Starts[SectorCount]);
    std::vector<int>& next = Filling;
    next.assign(Starts.begin(), Starts.end() - 1);
    eachSector([&](int sector, int index) { Entries[next[sector]++] = index; });
}

RayTargetSectors::Range RayTargetSectors::Along(const Vector& direction) const
{
    // A direction that is not finite points into no sector, and sectors never
    // built hold nothing.
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || Starts.empty())
        return {nullptr, nullptr};
    const int sector = SectorOf(std::atan2(direction.y, direction.x));
    return {Entries.data() + Starts[sector], Entries.data() + Starts[sector + 1]};
}

void RayTargetSectors::FindSpan(const RayTarget& target, const Point& from, int& first, int& count)
{
    // A ray may hit the box only within Reach of its centre (the test
    // MayBeHitAlong makes): from farther than Reach that is the directions
    // within asin(Reach / distance) of the centre's. Nearer than about
    // 1.42 Reach the test lets some rays pointing away through, so such a
    // target goes into every sector.
    const Vector toCentre = target.Centre - from;
    const float distance = std::hypot(toCentre.x, toCentre.y);
    // No ray meets a box that is not finitely placed from the point.
    if (!std::isfinite(distance) || !std::isfinite(target.Reach))
    {
        first = 0;
        count = 0;
        return;
    }
    if (distance <= 1.42f * target.Reach)
    {
        first = 0;
        count = SectorCount;
        return;
    }
    const float centre = std::atan2(toCentre.y, toCentre.x);
    const float half = std::asin(target.Reach / distance) + AngleMargin;
    first = SectorOf(centre - half);
    const int last = SectorOf(centre + half);
    count = std::min((last - first + SectorCount) % SectorCount + 1, SectorCount);
}

int RayTargetSectors::SectorOf(float angle)
{
    // Any finite angle, wrapped into [0, 2 pi) from the negative x axis; the
    // callers keep the others out.
    float turned = std::fmod(angle + Pi, 2.0f * Pi);
    if (turned < 0.0f)
        turned += 2.0f * Pi;
    return std::min(static_cast<int>(turned / SectorAngle), SectorCount - 1);
}
}
