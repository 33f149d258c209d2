/*
 * Holds an animation's key frames as lists of points and reads, blends, edits and stores them.
 * Single points are reached through CheckedVertex, while the operations on whole frames work on
 * the list directly. FrameSize keeps the number of points a frame should have, taken from the mesh
 * or the file, and outlives the frames themselves. Saving nests the frames under the counts, and
 * loading checks those counts before it appends any frame.
 */
#include "engine/rendering/MeshAnimation.h"

#include <cstdint>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/Serializer.h"
#include "engine/math/Interpolation.h"
#include "engine/rendering/Mesh.h"

namespace VantorEngine
{
namespace
{
// Shared by saving and loading so that the names agree; frame 0 is "Frame0".
std::string FrameKey(std::size_t frame)
{
    return "Frame" + std::to_string(frame);
}

std::string VertexKey(std::size_t vertex)
{
    return "Vertex" + std::to_string(vertex);
}
}

MeshAnimation::MeshAnimation()
    : FrameSize(0)
{
}

MeshAnimation::MeshAnimation(const Mesh& mesh, const std::string& name)
    : AnimationName(name), Frames(1), FrameSize(static_cast<unsigned>(mesh.GetVertexCount()))
{
    for (int i = 0; i < mesh.GetVertexCount(); ++i)
    {
        const Point& position = mesh.GetVertex(i);
        Frames[0].push_back(Point(position.x, position.y));
    }
}

MeshAnimation::~MeshAnimation() = default;

void MeshAnimation::SetName(const std::string& name)
{
    AnimationName = name;
}

const std::string& MeshAnimation::GetName() const
{
    return AnimationName;
}

unsigned MeshAnimation::GetFrameCount() const
{
    return static_cast<unsigned>(Frames.size());
}

unsigned MeshAnimation::GetVertexCount() const
{
    // Can differ from FrameSize: once the last frame is removed this gives 0, while FrameSize
    // keeps its value for AddFrame.
    return Frames.empty() ? 0u : static_cast<unsigned>(Frames[0].size());
}

MeshAnimation::Frame& MeshAnimation::GetFrame(unsigned frame)
{
    if (frame >= Frames.size())
        throw Exception("MeshAnimation: Accessed frame out of bounds");
    return Frames[frame];
}

// One const lookup serves both reading and writing. The frame is checked first because the vertex
// limit is read from that frame.
const Point& MeshAnimation::CheckedVertex(unsigned frame, unsigned vertex) const
{
    if (frame >= Frames.size())
        throw new Exception("MeshAnimation: Accessed frame out of bounds");
    // Checked against the frame read, which holds the vertex count unless a
    // caller resized it through GetFrame.
    if (vertex >= Frames[frame].size())
        throw new Exception("MeshAnimation: Accessed vertex out of bounds");
    return Frames[frame][vertex];
}

Point& MeshAnimation::GetVertex(unsigned frame, unsigned vertex)
{
    // Casting const away is valid because this method is not const, so the points it reaches are
    // not const either.
    return const_cast<Point&>(CheckedVertex(frame, vertex));
}

void MeshAnimation::SetVertex(unsigned frame, unsigned vertex, const Point& p)
{
    GetVertex(frame, vertex) = p;
}

Point MeshAnimation::GetInterpolatedVertex(unsigned frame, unsigned vertex, float t) const
{
    // Looked up first on purpose: without frames this throws before the remainder below could
    // divide by zero.
    const Point& from = CheckedVertex(frame, vertex);
    // With 3 frames, frame 2 blends toward (2 + 1) % 3 = 0. A single frame blends with itself, so
    // t then makes no difference.
    const Point& to = CheckedVertex((frame + 1) % GetFrameCount(), vertex);
    return Point(Interpolation::Linear(from.x, to.x, t), Interpolation::Linear(from.y, to.y, t));
}

void MeshAnimation::AddFrame()
{
    if (Frames.empty())
        Frames.emplace_back(FrameSize);
    else
        Frames.push_back(Frames.back());
}

void MeshAnimation::RemoveFrame(unsigned index)
{
    if (index < Frames.size())
        Frames.erase(Frames.begin() + index);
}

void MeshAnimation::RemoveVertex(unsigned vertex)
{
    if (vertex >= FrameSize)
        return;
    // Each frame is measured on its own, since GetFrame hands out lists that a caller can resize.
    for (Frame& frame : Frames)
    {
        if (vertex < frame.size())
            frame.erase(frame.begin() + vertex);
    }
    // Lowered once for the whole animation, not per frame, so a frame made later from nothing
    // matches the mesh again.
    --FrameSize;
}

void MeshAnimation::Serialize(Serializer& root)
{
    // Objects are filled from the inside out: each frame is appended to the frames, those to the
    // child, and the child to the root last.
    Serializer child = root.GetChild("MeshAnimation");
    child.WriteString("AnimationName", AnimationName);
    child.WriteUint("FrameCount", GetFrameCount());
    child.WriteUint("VertexCount", GetVertexCount());
    Serializer frames = child.GetChild("Frames");
    for (std::size_t i = 0; i < Frames.size(); ++i)
    {
        Serializer frame = frames.GetChild(FrameKey(i));
        for (std::size_t j = 0; j < Frames[i].size(); ++j)
            frame.WriteVec(VertexKey(j), Frames[i][j]);
        frames.Append(frame, FrameKey(i));
    }
    child.Append(frames, "Frames");
    root.Append(child, "MeshAnimation");
}

void MeshAnimation::Deserialize(Serializer& root)
{
    const Serializer child = root.ViewChild("MeshAnimation");
    child.ReadString("AnimationName", AnimationName);
    Log::Line("Deserializing " + AnimationName);

    int frameCount = 0;
    int vertexCount = 0;
    const bool countsInRange =
        Mesh::ReadFileCount(child, "FrameCount", frameCount) && Mesh::ReadFileCount(child, "VertexCount", vertexCount);
    // The product is limited as well as each count: 2000 frames of 1000 vertices pass singly, but
    // their 2000000 points exceed 1048576. It is computed in 64 bits because two counts at the cap
    // multiply to more than an int holds.
    if (!countsInRange ||
        static_cast<std::int64_t>(frameCount) * vertexCount > static_cast<std::int64_t>(Mesh::MaxFileCount))
        throw Exception("Mesh animation file holds a count out of range");

    // Taken from the file even when it holds no frames, so that AddFrame can still make one of the
    // right size.
    FrameSize = static_cast<unsigned>(vertexCount);
    const Serializer frames = child.ViewChild("Frames");
    for (int i = 0; i < frameCount; ++i)
    {
        Frames.emplace_back();
        const Serializer frame = frames.ViewChild(FrameKey(i));
        for (int j = 0; j < vertexCount; ++j)
        {
            Point position;
            frame.ReadVec(VertexKey(j), position);
            Frames.back().push_back(position);
        }
    }
}
}
