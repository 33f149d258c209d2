/*
 * Collects coloured outlines and turns them into a triangle mesh. Ellipse, Strip and Limb compute
 * corners and pass them to Add, so all shapes share one polygon list. Build and Corners walk that
 * list in the same order, which lets one pose's corners replace another's vertices. Outlines are
 * cut into triangles only in Build.
 */
#include "tools/meshmaker/Figure.h"

#include <algorithm>
#include <cmath>

#include "engine/rendering/Mesh.h"

namespace
{
using VantorEngine::Point;

// Positive when o, a, b turn counter-clockwise, zero when they lie on one line.
float Cross(const Point& o, const Point& a, const Point& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum: positive for counter-clockwise corners, negative for clockwise.
float SignedArea(const std::vector<Point>& outline)
{
    float area = 0.0f;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
        area += outline[j].x * outline[i].y - outline[i].x * outline[j].y;
    return area * 0.5f;
}

// Needs a, b, c counter-clockwise; a point on an edge counts as outside.
bool InsideTriangle(const Point& p, const Point& a, const Point& b, const Point& c)
{
    return Cross(a, b, p) > 0.0f && Cross(b, c, p) > 0.0f && Cross(c, a, p) > 0.0f;
}

// Ear clipping over the corner indices, counter-clockwise; a fan closes what
// is left when no ear is found (a degenerate outline).
std::vector<int> Triangulate(const std::vector<Point>& outline)
{
    std::vector<int> left(outline.size());
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = static_cast<int>(i);
    if (SignedArea(outline) < 0.0f)
        std::reverse(left.begin(), left.end());
    std::vector<int> triangles;
    while (left.size() > 3)
    {
        bool clipped = false;
        for (size_t i = 0; i < left.size() && !clipped; ++i)
        {
            const int a = left[(i + left.size() - 1) % left.size()];
            const int b = left[i];
            const int c = left[(i + 1) % left.size()];
            // A reflex or straight corner can't be an ear.
            if (Cross(outline[a], outline[b], outline[c]) <= 0.0f)
                continue;
            bool ear = true;
            for (int other : left)
            {
                if (other != a && other != b && other != c && InsideTriangle(outline[other], outline[a], outline[b], outline[c]))
                    ear = false;
            }
            if (ear)
            {
                triangles.insert(triangles.end(), {a, b, c});
                left.erase(left.begin() + static_cast<long>(i));
                clipped = true;
            }
        }
        if (!clipped)
            break;
    }
    // Normally three corners remain and this adds one triangle; fewer than three add none.
    for (size_t i = 1; i + 1 < left.size(); ++i)
        triangles.insert(triangles.end(), {left[0], left[i], left[i + 1]});
    return triangles;
}
}

void Figure::Add(const std::vector<Point>& outline, const VantorEngine::Color& color)
{
    Polygons.push_back({outline, color});
}

void Figure::Ellipse(Point centre, float rx, float ry, int n, const VantorEngine::Color& color)
{
    std::vector<Point> outline;
    for (int i = 0; i < n; ++i)
    {
        // Stops one step short of the full turn, so the first corner isn't repeated: n = 4 gives
        // 0, 90, 180 and 270 degrees.
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        outline.push_back(Point(centre.x + rx * std::cos(angle), centre.y + ry * std::sin(angle)));
    }
    Add(outline, color);
}

void Figure::Strip(const std::vector<Point>& lower, const std::vector<Point>& upper, const VantorEngine::Color& color)
{
    // Surplus points in the longer line are ignored, and an empty line adds nothing.
    for (size_t i = 0; i + 1 < lower.size() && i + 1 < upper.size(); ++i)
        Add({lower[i], lower[i + 1], upper[i + 1], upper[i]}, color);
}

void Figure::Limb(Point a, Point b, float width, const VantorEngine::Color& color)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    // The floor avoids dividing by zero when a equals b; the quad then collapses to a point.
    const float length = std::max(std::hypot(dx, dy), 1e-6f);
    // Half the width along the normal: from (0, 0) to (0, -1) at width 0.2, the sides lie at x =
    // 0.1 and -0.1.
    const float nx = -dy / length * width * 0.5f;
    const float ny = dx / length * width * 0.5f;
    Add({Point(a.x + nx, a.y + ny), Point(b.x + nx, b.y + ny), Point(b.x - nx, b.y - ny), Point(a.x - nx, a.y - ny)},
        color);
}

std::vector<Point> Figure::Corners() const
{
    std::vector<Point> corners;
    for (const Polygon& polygon : Polygons)
        corners.insert(corners.end(), polygon.Outline.begin(), polygon.Outline.end());
    return corners;
}

void Figure::Build(VantorEngine::Mesh& mesh) const
{
    mesh.Clear();
    int first = 0;
    for (const Polygon& polygon : Polygons)
    {
        // V runs downward: y = 1 maps to 0 and y = -1 to 1.
        for (const Point& p : polygon.Outline)
            mesh.AddVertex(p.x, p.y, (p.x + 1.0f) * 0.5f, (1.0f - p.y) * 0.5f);
        const std::vector<int> triangles = Triangulate(polygon.Outline);
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        {
            mesh.AddFace(first + triangles[t], first + triangles[t + 1], first + triangles[t + 2], polygon.Fill.GetR(),
                         polygon.Fill.GetG(), polygon.Fill.GetB(), polygon.Fill.GetA());
        }
        // Triangulate counts from 0 in each outline; after a quad, the next one starts at 4.
        first += static_cast<int>(polygon.Outline.size());
    }
}
