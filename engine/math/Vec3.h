#pragma once

#include <ostream>

namespace VantorEngine
{
class Line;

// The three-float value every 2D position, direction and matrix row is made
// of: x and y, and w, which is 1 for a position and 0 for a direction so that
// translations move positions but leave directions alone.
class Vec3
{
public:
    Vec3() : x(0.0f), y(0.0f), w(0.0f) {}
    Vec3(float x, float y, float w) : x(x), y(y), w(w) {}

    // The line's equation (n.x, n.y, -n·P), so Dot3 with a point gives its
    // signed distance from the line. Defined in Line.h.
    inline Vec3(const Line& line);

    // Component 0 is x, 1 is y, 2 is w; any other index is a caller error.
    // Inline, as every matrix product indexes rows this way.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : w); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : w); }

    // Inline, as the rays call it for every edge they try.
    static float Dot3(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.w * b.w; }

    // Writes a heading line, then x, y and w on lines of their own.
    void Print() const;

    // Writes x, y and w on lines of their own; Matrix prints its rows so.
    void PrintComponents() const;

    float x;
    float y;
    float w;
};

// Shared tolerance of the near-equality tests.
constexpr float Tolerance = 0.001f;

// True when a and b differ by at most the tolerance (bounds included).
bool FloatEqual(float a, float b);

// Writes "[x y w]".
std::ostream& operator<<(std::ostream& stream, const Vec3& v);
}
