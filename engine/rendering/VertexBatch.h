#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Point.h"

namespace VantorEngine
{
// Vertices gathered for one draw call, each with its position in device
// coordinates, texture coordinate and colour, all of one kind of primitive.
// The renderer fills it while texture, blend mode and target stay the same
// and draws it whole before any of them changes, so a run of sprites costs one
// call instead of one each. Its storage is kept from frame to frame.
class VertexBatch
{
public:
    // Starts or goes on with primitives of an OpenGL kind (GL_QUADS,
    // GL_TRIANGLES); vertices gathered of another kind are drawn first.
    void Begin(unsigned primitive);
    void Add(const Point& position, const Point& uv, const Color& color);
    // Draws the gathered vertices from client-side arrays in one call and
    // empties the batch. OpenGL's current colour is undefined afterwards.
    void Draw();
    bool IsEmpty() const;

private:
    struct Vertex
    {
        float X;
        float Y;
        float U;
        float V;
        float R;
        float G;
        float B;
        float A;
    };

    std::vector<Vertex> Vertices;
    unsigned Primitive = 0;
};
}
