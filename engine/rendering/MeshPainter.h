#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Point.h"

namespace VantorEngine
{
class Mesh;
class RenderState;

// Draws a placed mesh through a render state: its faces in order, tinted,
// each edge of order k right after face k, and its vertices as points. A
// face or edge naming a vertex the mesh lacks, as a hand-edited file may, is
// left out. Keeps its edge order from mesh to mesh; owns nothing else.
class MeshPainter
{
public:
    // vertices: the mesh's vertices in device coordinates.
    void Draw(const Mesh& mesh, const std::vector<Point>& vertices, bool drawEdges, bool drawVertices,
              const Color& tint, RenderState& state);

private:
    void DrawFaces(const Mesh& mesh, const std::vector<Point>& vertices, const Color& tint, RenderState& state);
    void DrawFacesAndEdges(const Mesh& mesh, const std::vector<Point>& vertices, const Color& tint,
                           RenderState& state);
    static void DrawEdge(const Mesh& mesh, int edge, const std::vector<Point>& vertices, RenderState& state);
    static void DrawVertices(const std::vector<Point>& vertices, RenderState& state);

    std::vector<int> EdgesByOrder;
};
}
