#pragma once

// The engine's two-dimensional polygon model: vertices with texture
// coordinates, edges with a draw order and coloured triangular faces. Owns its
// lists by value; meshes rebuilt every frame reuse their storage.

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Serializable.h"
#include "engine/math/Color.h"
#include "engine/math/Point.h"
#include "engine/rendering/Edge.h"
#include "engine/rendering/Face.h"
#include "engine/rendering/IndexedEdge.h"
#include "engine/rendering/IndexedFace.h"

namespace VantorEngine
{
class Serializer;

class Mesh : public Serializable
{
public:
    // Counts in a mesh or animation file above this are refused rather than
    // sized into lists: a file is outside input.
    static constexpr int MaxFileCount = 1 << 20;

    Mesh();
    // Every list filled with default elements: vertices and UVs at the
    // origin, edges (0, 1) of order 0, faces (0, 0, 0) coloured white.
    Mesh(unsigned vertexCount, unsigned edgeCount, unsigned faceCount);
    ~Mesh() override;

    // Empties the lists but keeps their storage; Center and the names stay.
    void Clear();

    // The mesh file: its members directly in the given object.
    void Serialize(Serializer& root) override;
    // Throws an Exception (by value) and changes nothing when a count is
    // negative or above MaxFileCount.
    void Deserialize(Serializer& root) override;

    // Reads a count member; false when it is negative or above MaxFileCount.
    static bool ReadFileCount(const Serializer& source, const std::string& key, int& count);

    int GetVertexCount() const;
    int GetEdgeCount() const;
    int GetFaceCount() const;

    // The positions themselves, for moving vertices and for picking.
    std::vector<Point>& GetVertices();

    // The pivot of a Model's rotation, scale and mirroring; never computed.
    const Point& GetCenter() const;
    void SetCenter(const Point& center);

    // The append operations check no index.
    void AddVertex(const Point& position, const Point& uv);
    void AddVertex(float x, float y, float u, float v);
    void AddEdge(const IndexedEdge& edge, unsigned order);
    void AddEdge(int i1, int i2, unsigned order);
    void AddFace(const IndexedFace& face, const Color& color);
    // The colour components are clamped to [0, 1].
    void AddFace(int i1, int i2, int i3, float r, float g, float b, float a);

    // The checked accessors throw a new Exception by pointer when the index
    // is outside [0, count) and then change nothing; the caller deletes it.
    void SetVertex(const Point& point, int index);
    const Point& GetVertex(int index) const;
    void SetUV(const Point& uv, int index);
    const Point& GetUV(int index) const;
    // Also throws when a vertex index of the edge is outside the vertices.
    void SetEdge(const IndexedEdge& edge, int index);
    Edge GetEdge(int index) const;
    const IndexedEdge& GetIndexedEdge(int index) const;
    // Also throws when a corner index of the face is outside the vertices.
    void SetFace(const IndexedFace& face, int index);
    Face GetFace(int index) const;
    const IndexedFace& GetIndexedFace(int index) const;
    void SetFaceColor(const Color& color, int index);
    // The components are clamped to [0, 1].
    void SetFaceColor(float r, float g, float b, float a, int index);
    Color GetFaceColor(int index) const;

    // The face after which an edge is drawn. Not checked against the edge
    // count by the callers' contract; an index outside it is ignored by the
    // setter and reads 0.
    void SetEdgeOrder(unsigned order, int index);
    unsigned GetEdgeOrder(int index) const;

    void AddName(const std::string& name);
    void RemoveName(const std::string& name);
    std::vector<std::string> GetNameList() const;

    // Removes the vertex with every edge and face that uses it and renumbers
    // the rest; an index out of range does nothing.
    void RemoveVertex(int vertex);
    void RemoveEdge(unsigned edge);
    void RemoveFace(unsigned face);

    // Picking. positions stands in for the vertices when given (an animation
    // frame); positions it does not hold are never read. -1 when nothing
    // qualifies.
    // The nearest vertex strictly closer than radius.
    int FindVertex(const Point& point, const std::vector<Point>* positions, float radius) const;
    // The nearest edge, measured to its closest point, strictly closer than radius.
    int FindEdge(const Point& point, const std::vector<Point>* positions, float radius) const;
    // The topmost face whose triangle strictly contains the point.
    int FindFace(const Point& point, const std::vector<Point>* positions) const;

private:
    void ReadVertices(const Serializer& root);
    void ReadEdges(const Serializer& root);
    void ReadFaces(const Serializer& root);
    void WriteVertices(Serializer& root) const;
    void WriteEdges(Serializer& root) const;
    void WriteFaces(Serializer& root) const;

    const std::vector<Point>& PositionsOr(const std::vector<Point>* positions) const;

    Point Center;
    std::vector<Point> Vertices;
    std::vector<Point> UVs;
    std::vector<IndexedEdge> Edges;
    std::vector<unsigned> EdgeOrders;
    std::vector<IndexedFace> Faces;
    std::vector<Color> FaceColors;
    int VertexCount;
    int EdgeCount;
    int FaceCount;
    std::unordered_set<std::string> NameSet;
};
}
