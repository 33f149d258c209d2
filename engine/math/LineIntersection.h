#pragma once

namespace VantorEngine
{
// Where a ray's current segment lies on the inside of a half-plane, as
// fractions of the segment (0 its start, 1 its end).
struct LineIntersection
{
    float Enter;
    float Exit;

    bool IsHit() const
    {
        return Exit >= Enter;
    }
};
}
