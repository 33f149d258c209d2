#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Point.h"

namespace VantorEngine
{
class Mesh;
}

// A picture made of flat-coloured polygons, drawn in the order they were
// added. A figure drawn in several poses keeps the same polygons with the same
// number of corners, so each pose is one frame of a mesh animation.
class Figure
{
public:
    // A simple polygon (no self-crossing), corners in either winding.
    void Add(const std::vector<VantorEngine::Point>& outline, const VantorEngine::Color& color);
    // A regular polygon of n corners approximating a circle or ellipse.
    void Ellipse(VantorEngine::Point centre, float rx, float ry, int n, const VantorEngine::Color& color);
    // The quads between two lines of as many points, each point of lower
    // under the same point of upper. Neighbouring quads and strips share
    // their corners, so the faces meet edge to edge and nothing is drawn
    // twice.
    void Strip(const std::vector<VantorEngine::Point>& lower, const std::vector<VantorEngine::Point>& upper,
               const VantorEngine::Color& color);
    // A limb: a quad of the given width from a to b.
    void Limb(VantorEngine::Point a, VantorEngine::Point b, float width, const VantorEngine::Color& color);

    // Every corner in order: one frame of an animation.
    std::vector<VantorEngine::Point> Corners() const;
    // The mesh: one vertex per corner, faces by ear clipping, UVs spanning
    // the -1..1 square.
    void Build(VantorEngine::Mesh& mesh) const;

private:
    struct Polygon
    {
        std::vector<VantorEngine::Point> Outline;
        VantorEngine::Color Fill;
    };
    std::vector<Polygon> Polygons;
};
