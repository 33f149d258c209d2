/*
 * Collects vertices of one primitive kind in memory and sends them to OpenGL in a single call.
 * Begin comes before Add, and naming another kind draws what is waiting first.
 */
#include "engine/rendering/VertexBatch.h"

#include <GL/glew.h>

namespace VantorEngine
{
void VertexBatch::Begin(unsigned primitive)
{
    // The same kind continues the batch, which suits separate triangles and quads; two strips in a
    // row would be joined.
    if (primitive != Primitive)
    {
        Draw();
        Primitive = primitive;
    }
}

void VertexBatch::Add(const Point& position, const Point& uv, const Color& color)
{
    const float* rgba = color.Data();
    Vertices.push_back({position.x, position.y, uv.x, uv.y, rgba[0], rgba[1], rgba[2], rgba[3]});
}

void VertexBatch::Draw()
{
    if (Vertices.empty())
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // Each pointer steps by a whole Vertex, as the attributes lie interleaved.
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &Vertices[0].X);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &Vertices[0].U);
    glColorPointer(4, GL_FLOAT, sizeof(Vertex), &Vertices[0].R);
    glDrawArrays(Primitive, 0, static_cast<GLsizei>(Vertices.size()));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    Vertices.clear();
}

bool VertexBatch::IsEmpty() const
{
    return Vertices.empty();
}
}
