#pragma once

// A named list of key frames for one mesh: each frame holds one position per
// mesh vertex, in the mesh's vertex order. Owns its frames.

#include <string>
#include <vector>

#include "engine/core/Serializable.h"
#include "engine/math/Point.h"

namespace VantorEngine
{
class Mesh;
class Serializer;

class MeshAnimation : public Serializable
{
public:
    using Frame = std::vector<Point>;

    MeshAnimation();
    // One frame holding the mesh's vertex positions.
    MeshAnimation(const Mesh& mesh, const std::string& name);
    ~MeshAnimation() override;

    void SetName(const std::string& name);
    const std::string& GetName() const;

    unsigned GetFrameCount() const;
    // The length of frame 0; 0 without frames.
    unsigned GetVertexCount() const;

    // Throws an Exception by value when there is no such frame.
    Frame& GetFrame(unsigned frame);

    // These three throw a new Exception by pointer for a frame or vertex out
    // of range; the caller deletes it.
    Point& GetVertex(unsigned frame, unsigned vertex);
    void SetVertex(unsigned frame, unsigned vertex, const Point& p);
    // Blends toward the next frame; the last frame blends toward frame 0 and
    // t is not clamped.
    Point GetInterpolatedVertex(unsigned frame, unsigned vertex, float t) const;

    // Appends a copy of the last frame, or, without frames, a frame of the
    // animation's vertex count at the origin.
    void AddFrame();
    // An index out of range does nothing.
    void RemoveFrame(unsigned index);
    // Takes one vertex's point out of every frame, as its mesh loses that
    // vertex, so the later points keep their vertices; out of range does
    // nothing.
    void RemoveVertex(unsigned vertex);

    void Serialize(Serializer& root) override;
    // Appends the file's frames. Throws an Exception (by value) and adds
    // nothing when a count is negative or absurd.
    void Deserialize(Serializer& root) override;

private:
    const Point& CheckedVertex(unsigned frame, unsigned vertex) const;

    std::string AnimationName;
    std::vector<Frame> Frames;
    // Points per frame as made or read, so a frame can still be added once
    // every frame has gone.
    unsigned FrameSize;
};
}
