/*
 * Draws a mesh whose vertices are already in device coordinates: faces are gathered into the
 * render state's batch, while edges and points are sent at once. Draw chooses a face pass with or
 * without edges and leaves the points for last, so they lie on top. Starting an edge flushes the
 * batch, so the faces gathered before it reach the target first and the layering holds. Indices
 * are checked against the vertex list before they are used.
 */
#include "engine/rendering/MeshPainter.h"

#include <algorithm>
#include <initializer_list>

#include <GL/glew.h>

#include "engine/rendering/Mesh.h"
#include "engine/rendering/RenderState.h"

namespace VantorEngine
{
namespace
{
constexpr float EdgeWidth = 2.0f;
constexpr float VertexSize = 4.0f;

// Whether every index names one of the vertices.
bool Names(const std::vector<Point>& vertices, std::initializer_list<int> indices)
{
    // The sign is tested before the cast, since -1 as std::size_t would be a huge number. With 4
    // vertices, 0 to 3 pass and 4 fails.
    for (const int index : indices)
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size())
            return false;
    return true;
}

void DrawFace(const Mesh& mesh, int face, const std::vector<Point>& vertices, const Color& tint,
              RenderState& state)
{
    const IndexedFace& indices = mesh.GetIndexedFace(face);
    // AddFace indexes the array without a check of its own, so this test keeps a bad index from
    // reading outside it.
    if (Names(vertices, {indices.I1, indices.I2, indices.I3}))
        state.AddFace(mesh, face, vertices.data(), tint);
}
}

void MeshPainter::Draw(const Mesh& mesh, const std::vector<Point>& vertices, bool drawEdges, bool drawVertices,
                       const Color& tint, RenderState& state)
{
    if (drawEdges)
        DrawFacesAndEdges(mesh, vertices, tint, state);
    else
        DrawFaces(mesh, vertices, tint, state);
    if (drawVertices)
        DrawVertices(vertices, state);
}

void MeshPainter::DrawFaces(const Mesh& mesh, const std::vector<Point>& vertices, const Color& tint,
                            RenderState& state)
{
    for (int face = 0; face < mesh.GetFaceCount(); ++face)
        DrawFace(mesh, face, vertices, tint, state);
}

void MeshPainter::DrawFacesAndEdges(const Mesh& mesh, const std::vector<Point>& vertices, const Color& tint,
                                    RenderState& state)
{
    // Lines are never batched: the width needs no flush.
    glLineWidth(EdgeWidth);
    // Edges of order k are drawn right after face k, so a low order puts an
    // edge under the faces that follow it; orders past the last face come
    // after everything.
    EdgesByOrder.clear();
    for (int edge = 0; edge < mesh.GetEdgeCount(); ++edge)
        EdgesByOrder.push_back(edge);
    // Stable, so edges of equal order keep their index order: orders 2, 0, 2 for edges 0, 1, 2
    // give the sequence 1, 0, 2.
    std::stable_sort(EdgesByOrder.begin(), EdgesByOrder.end(),
                     [&mesh](int a, int b) { return mesh.GetEdgeOrder(a) < mesh.GetEdgeOrder(b); });
    // Only moves forward, as the sorted list needs a single pass. With two faces and orders 0, 1,
    // 5, the first two edges follow their faces and the third is left to the last loop.
    std::size_t next = 0;
    for (int face = 0; face < mesh.GetFaceCount(); ++face)
    {
        DrawFace(mesh, face, vertices, tint, state);
        for (; next < EdgesByOrder.size() && mesh.GetEdgeOrder(EdgesByOrder[next]) == static_cast<unsigned>(face);
             ++next)
            DrawEdge(mesh, EdgesByOrder[next], vertices, state);
    }
    for (; next < EdgesByOrder.size(); ++next)
        DrawEdge(mesh, EdgesByOrder[next], vertices, state);
}

void MeshPainter::DrawEdge(const Mesh& mesh, int edge, const std::vector<Point>& vertices, RenderState& state)
{
    const IndexedEdge& indices = mesh.GetIndexedEdge(edge);
    if (!Names(vertices, {indices.I1, indices.I2}))
        return;
    // May come before the flush in BeginImmediate: gathered vertices carry their own colours, and
    // Flush sets this one again after drawing.
    state.SetDrawingColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
    state.BeginImmediate(GL_LINES);
    RenderState::Send(vertices[indices.I1]);
    RenderState::Send(vertices[indices.I2]);
    glEnd();
    state.CountLine();
}

void MeshPainter::DrawVertices(const std::vector<Point>& vertices, RenderState& state)
{
    glPointSize(VertexSize);
    state.BeginImmediate(GL_POINTS);
    // Set after BeginImmediate, whose flush would otherwise put the recorded colour back over this
    // white.
    glColor3f(1.0f, 1.0f, 1.0f);
    for (const Point& vertex : vertices)
        RenderState::Send(vertex);
    glEnd();
}
}
