/*
 * Keeps a mesh as index-linked lists and reads, writes, edits and searches them. UVs run parallel
 * to Vertices, EdgeOrders to Edges and FaceColors to Faces, so the methods that add or remove an
 * element change both lists of a pair and the matching counter. Edges and faces know vertices only
 * by index, which is why removing a vertex also drops its users and renumbers the rest. Loading
 * takes the three counts first, sizes the lists from them and then fills them by index. Picking
 * searches the mesh's own positions or a list from the caller.
 */
#include "engine/rendering/Mesh.h"

#include <algorithm>

#include "engine/core/Exception.h"
#include "engine/core/Serializer.h"
#include "engine/math/Line.h"
#include "engine/math/Vector.h"

namespace VantorEngine
{
namespace
{
bool InRange(int index, int count)
{
    // Half-open range: with a count of 3, indices 0 to 2 pass while -1 and 3 fail, and a count of
    // 0 admits nothing.
    return index >= 0 && index < count;
}

// The mesh's accessors throw by pointer; whoever catches owns the object.
void CheckIndex(int index, int count, const char* text)
{
    if (!InRange(index, count))
        throw new Exception(text);
}

// Measures against the given list rather than VertexCount, because picking may be handed fewer
// positions than the mesh has vertices.
bool CoversIndex(const std::vector<Point>& positions, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < positions.size();
}

// Numbers follow the word directly, so Key("Edge", 0) gives "Edge0", the name ReadEdges looks up
// to learn whether orders are stored.
std::string Key(const char* word, std::size_t index)
{
    return word + std::to_string(index);
}

// Carries out the fetch, fill and append steps of a nested object, so a caller supplies only the
// member writes. Append comes last, once fill has put the members in.
template <typename Fill>
void WriteElement(Serializer& root, const std::string& key, Fill fill)
{
    Serializer element = root.GetChild(key);
    fill(element);
    root.Append(element, key);
}

// One overload per element type lets RemoveUsersOf treat edges and faces alike.
bool Uses(const IndexedEdge& edge, int vertex)
{
    return edge.I1 == vertex || edge.I2 == vertex;
}

bool Uses(const IndexedFace& face, int vertex)
{
    return face.I1 == vertex || face.I2 == vertex || face.I3 == vertex;
}

// Closes the gap a removed vertex leaves: with vertex 2 gone, index 5 becomes 4 and index 1 stays.
// An index equal to the removed one is left as it is, so elements holding it must be dropped
// beforehand.
void Renumber(int& index, int removedVertex)
{
    if (index > removedVertex)
        --index;
}

void Renumber(IndexedEdge& edge, int removedVertex)
{
    Renumber(edge.I1, removedVertex);
    Renumber(edge.I2, removedVertex);
}

void Renumber(IndexedFace& face, int removedVertex)
{
    Renumber(face.I1, removedVertex);
    Renumber(face.I2, removedVertex);
    Renumber(face.I3, removedVertex);
}

// Drops every element that uses the vertex, together with its partner in the
// parallel list (edge orders, face colours), keeping the order of the rest.
template <typename Element, typename Partner>
void RemoveUsersOf(int vertex, std::vector<Element>& elements, std::vector<Partner>& partners)
{
    // The write position never runs ahead of i, so compacting in place overwrites only slots
    // already read. If element 1 of four uses the vertex, elements 0, 2 and 3 end up in slots 0, 1
    // and 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < elements.size(); ++i)
    {
        // Must be asked before renumbering: with vertex 2 removed, an index of 3 turns into 2 and
        // would then look like a user of the removed vertex.
        if (Uses(elements[i], vertex))
            continue;
        elements[kept] = elements[i];
        Renumber(elements[kept], vertex);
        partners[kept] = partners[i];
        ++kept;
    }
    // Both lists are cut at the same slot, so lists that came in equally long leave equally long.
    elements.erase(elements.begin() + kept, elements.end());
    partners.erase(partners.begin() + kept, partners.end());
}

// Only the element list is measured, so the partner list must be at least as long. The result
// tells the caller whether its counter has to drop.
template <typename Element, typename Partner>
bool RemoveAt(std::size_t index, std::vector<Element>& elements, std::vector<Partner>& partners)
{
    if (index >= elements.size())
        return false;
    elements.erase(elements.begin() + index);
    partners.erase(partners.begin() + index);
    return true;
}

// Projects the point onto the line through a and b as a fraction t of the way, then keeps to the
// segment's ends. For a (0, 0), b (4, 0) and point (1, 3), t is 4 / 16 = 0.25, the nearest spot is
// (1, 0) and the result is 9. The value stays squared because FindEdge compares it with a squared
// radius.
float DistanceToSegmentSquared(const Point& point, const Point& a, const Point& b)
{
    const Vector along = b - a;
    const float lengthSquared = along.MagnitudeSquared();
    // Ends at one position would make the division below one by zero; the segment is then a single
    // point and the distance to it is the answer.
    if (lengthSquared == 0.0f)
        return Point::DistanceSquared(point, a);
    const float t = Vector::DotProduct(point - a, along) / lengthSquared;
    // Outside 0 to 1 the projection misses the segment and an end is nearest. For a (0, 0), b (4,
    // 0) and point (6, 0), t is 24 / 16 = 1.5, so b is used and the result is 4.
    if (t < 0.0f)
        return Point::DistanceSquared(point, a);
    if (t > 1.0f)
        return Point::DistanceSquared(point, b);
    return Point::DistanceSquared(point, a + along * t);
}

// Strictly inside: a point on an edge or a corner is outside, and so is every
// point of a face with two corners at one position.
bool StrictlyInside(const Point& point, const Point& a, const Point& b, const Point& c)
{
    // Each side's line also receives the opposite corner, and the same test for a negative
    // distance serves all three sides. The first side that fails ends the check.
    return Line(a, b, c).SignedDistance(point) < 0.0f && Line(b, c, a).SignedDistance(point) < 0.0f &&
           Line(c, a, b).SignedDistance(point) < 0.0f;
}
}

Mesh::Mesh()
    : VertexCount(0), EdgeCount(0), FaceCount(0)
{
}

// Gives both lists of each pair the same length, which the indexed accessors rely on since they
// test one counter for both. The counters are int like the public indices, so each count has to
// fit an int.
Mesh::Mesh(unsigned vertexCount, unsigned edgeCount, unsigned faceCount)
    : Vertices(vertexCount), UVs(vertexCount), Edges(edgeCount), EdgeOrders(edgeCount, 0u), Faces(faceCount),
      FaceColors(faceCount), VertexCount(static_cast<int>(vertexCount)), EdgeCount(static_cast<int>(edgeCount)),
      FaceCount(static_cast<int>(faceCount))
{
}

Mesh::~Mesh() = default;

// The counters are kept apart from the lists and must be zeroed with them; otherwise the index
// checks would still admit the old range into empty lists.
void Mesh::Clear()
{
    Vertices.clear();
    UVs.clear();
    Edges.clear();
    EdgeOrders.clear();
    Faces.clear();
    FaceColors.clear();
    VertexCount = 0;
    EdgeCount = 0;
    FaceCount = 0;
}

// The counters written here also bound the loops of the write helpers, so the stored counts agree
// with the numbered members that follow.
void Mesh::Serialize(Serializer& root)
{
    root.WriteInt("VertexCount", VertexCount);
    root.WriteInt("EdgeCount", EdgeCount);
    root.WriteInt("FaceCount", FaceCount);
    WriteVertices(root);
    WriteEdges(root);
    WriteFaces(root);
}

void Mesh::Deserialize(Serializer& root)
{
    // Locals hold the counts until all three have passed. Assigning the members directly would
    // leave the mesh half changed when a later count is refused.
    int vertexCount = 0;
    int edgeCount = 0;
    int faceCount = 0;
    if (!ReadFileCount(root, "VertexCount", vertexCount) || !ReadFileCount(root, "EdgeCount", edgeCount) ||
        !ReadFileCount(root, "FaceCount", faceCount))
        throw Exception("Mesh file holds a count out of range");

    VertexCount = vertexCount;
    EdgeCount = edgeCount;
    FaceCount = faceCount;
    // All six lists are sized before any is filled, because the read helpers assign by index
    // instead of appending. FaceCount must be set by now too, since ReadEdges uses it as the
    // default order.
    Vertices.resize(VertexCount);
    UVs.resize(VertexCount);
    Edges.resize(EdgeCount);
    EdgeOrders.resize(EdgeCount);
    Faces.resize(FaceCount);
    FaceColors.resize(FaceCount);
    ReadVertices(root);
    ReadEdges(root);
    ReadFaces(root);
}

bool Mesh::ReadFileCount(const Serializer& source, const std::string& key, int& count)
{
    // Read as a float first so that any number, negative or huge, can be
    // judged before it is trusted; integers up to the cap are exact in it.
    float value = 0.0f;
    source.ReadFloat(key, value);
    // Phrased as a negated range so that NaN, which fails both comparisons, is refused too. The
    // cap itself, 1048576, is accepted.
    if (!(value >= 0.0f && value <= static_cast<float>(MaxFileCount)))
        return false;
    // The cast drops a fraction, so 2.5 counts as 2. The output is written only on success, and a
    // refused value leaves it untouched.
    count = static_cast<int>(value);
    return true;
}

void Mesh::ReadVertices(const Serializer& root)
{
    for (int i = 0; i < VertexCount; ++i)
    {
        // A new point on each pass, so no coordinate can carry over from the vertex before.
        Point position;
        root.ReadVec(Key("Vertex", i), position);
        Vertices[i] = position;
    }
    // Texture coordinates form their own numbered series of small objects, matched to the
    // positions by the same index.
    for (int i = 0; i < VertexCount; ++i)
    {
        const Serializer element = root.ViewChild(Key("UV", i));
        float u = 0.0f;
        float v = 0.0f;
        element.ReadFloat("U", u);
        element.ReadFloat("V", v);
        UVs[i] = Point(u, v);
    }
}

void Mesh::ReadEdges(const Serializer& root)
{
    // The first edge decides for the whole file: the loop below reads an order from each edge or
    // from none.
    const std::vector<std::string> firstEdgeMembers = root.ViewChild("Edge0").GetMemberNames();
    const bool carriesOrders =
        std::find(firstEdgeMembers.begin(), firstEdgeMembers.end(), "Order") != firstEdgeMembers.end();
    for (int i = 0; i < EdgeCount; ++i)
    {
        const Serializer element = root.ViewChild(Key("Edge", i));
        element.ReadInt("I1", Edges[i].I1);
        element.ReadInt("I2", Edges[i].I2);
        // Without stored orders every edge is drawn above all faces.
        EdgeOrders[i] = static_cast<unsigned>(FaceCount);
        if (carriesOrders)
            element.ReadUint("Order", EdgeOrders[i]);
    }
}

void Mesh::ReadFaces(const Serializer& root)
{
    // Corner indices are stored as they come; GetFace and FindFace test them against the vertices
    // when they are used.
    for (int i = 0; i < FaceCount; ++i)
    {
        const Serializer element = root.ViewChild(Key("Face", i));
        element.ReadInt("I1", Faces[i].I1);
        element.ReadInt("I2", Faces[i].I2);
        element.ReadInt("I3", Faces[i].I3);
    }
    for (int i = 0; i < FaceCount; ++i)
    {
        const Serializer element = root.ViewChild(Key("FaceColor", i));
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        float a = 0.0f;
        element.ReadFloat("R", r);
        element.ReadFloat("G", g);
        element.ReadFloat("B", b);
        element.ReadFloat("A", a);
        // The components pass through the colour's constructor, which clamps them, so a stored 1.5
        // becomes 1.
        FaceColors[i] = Color(r, g, b, a);
    }
}

void Mesh::WriteVertices(Serializer& root) const
{
    for (int i = 0; i < VertexCount; ++i)
        root.WriteVec(Key("Vertex", i), Vertices[i]);
    // The lambda holds i by reference, which works because WriteElement calls it before the loop
    // moves on.
    for (int i = 0; i < VertexCount; ++i)
        WriteElement(root, Key("UV", i), [&](Serializer& element) {
            element.WriteFloat("U", UVs[i].x);
            element.WriteFloat("V", UVs[i].y);
        });
}

void Mesh::WriteEdges(Serializer& root) const
{
    for (int i = 0; i < EdgeCount; ++i)
        WriteElement(root, Key("Edge", i), [&](Serializer& element) {
            element.WriteInt("I1", Edges[i].I1);
            element.WriteInt("I2", Edges[i].I2);
            // Written for each edge even when it is 0, because ReadEdges takes a missing member on
            // the first edge to mean that no orders are stored.
            element.WriteUint("Order", EdgeOrders[i]);
        });
}

void Mesh::WriteFaces(Serializer& root) const
{
    for (int i = 0; i < FaceCount; ++i)
        WriteElement(root, Key("Face", i), [&](Serializer& element) {
            element.WriteInt("I1", Faces[i].I1);
            element.WriteInt("I2", Faces[i].I2);
            element.WriteInt("I3", Faces[i].I3);
        });
    // A bare {"R", "G", "B", "A"}, not the colour's own {"Color": {...}} form.
    for (int i = 0; i < FaceCount; ++i)
        WriteElement(root, Key("FaceColor", i), [&](Serializer& element) {
            element.WriteFloat("R", FaceColors[i].GetR());
            element.WriteFloat("G", FaceColors[i].GetG());
            element.WriteFloat("B", FaceColors[i].GetB());
            element.WriteFloat("A", FaceColors[i].GetA());
        });
}

int Mesh::GetVertexCount() const
{
    return VertexCount;
}

int Mesh::GetEdgeCount() const
{
    return EdgeCount;
}

int Mesh::GetFaceCount() const
{
    return FaceCount;
}

// Positions may be changed through this reference, but adding or removing elements here would
// leave UVs and VertexCount behind; AddVertex and RemoveVertex keep them in step.
std::vector<Point>& Mesh::GetVertices()
{
    return Vertices;
}

const Point& Mesh::GetCenter() const
{
    return Center;
}

void Mesh::SetCenter(const Point& center)
{
    Center = center;
}

// The new vertex gets the old VertexCount as its index: in a mesh of 3 vertices it becomes vertex
// 3.
void Mesh::AddVertex(const Point& position, const Point& uv)
{
    Vertices.push_back(position);
    UVs.push_back(uv);
    ++VertexCount;
}

void Mesh::AddVertex(float x, float y, float u, float v)
{
    AddVertex(Point(x, y), Point(u, v));
}

// An edge may be added before its vertices exist. GetEdge throws for it until they do, and
// FindEdge passes over it.
void Mesh::AddEdge(const IndexedEdge& edge, unsigned order)
{
    Edges.push_back(edge);
    EdgeOrders.push_back(order);
    ++EdgeCount;
}

void Mesh::AddEdge(int i1, int i2, unsigned order)
{
    AddEdge(IndexedEdge(i1, i2), order);
}

// The new face goes to the end of the list, which puts it on top of the earlier ones for FindFace.
void Mesh::AddFace(const IndexedFace& face, const Color& color)
{
    Faces.push_back(face);
    FaceColors.push_back(color);
    ++FaceCount;
}

void Mesh::AddFace(int i1, int i2, int i3, float r, float g, float b, float a)
{
    AddFace(IndexedFace(i1, i2, i3), Color(r, g, b, a));
}

void Mesh::SetVertex(const Point& point, int index)
{
    CheckIndex(index, VertexCount, "Tried to set vertex out of bounds");
    Vertices[index] = point;
}

// The reference points into the list, so it may go stale once vertices are added, removed or
// loaded.
const Point& Mesh::GetVertex(int index) const
{
    CheckIndex(index, VertexCount, "Tried to get vertex out of bounds");
    return Vertices[index];
}

void Mesh::SetUV(const Point& uv, int index)
{
    CheckIndex(index, VertexCount, "Tried to get uv out of bounds");
    UVs[index] = uv;
}

const Point& Mesh::GetUV(int index) const
{
    CheckIndex(index, VertexCount, "Tried to get UV out of bounds");
    return UVs[index];
}

// All three checks come before the assignment, so a throw leaves the old edge in place. Two equal
// ends pass.
void Mesh::SetEdge(const IndexedEdge& edge, int index)
{
    CheckIndex(index, EdgeCount, "Tried to set edge out of bounds");
    CheckIndex(edge.I1, VertexCount, "Edge vertex index out of bounds");
    CheckIndex(edge.I2, VertexCount, "Edge vertex index out of bounds");
    Edges[index] = edge;
}

Edge Mesh::GetEdge(int index) const
{
    const IndexedEdge& edge = GetIndexedEdge(index);
    // A hand-edited file may name missing vertices; the vertex check then
    // throws instead of reading past the list.
    return Edge(GetVertex(edge.I1), GetVertex(edge.I2));
}

const IndexedEdge& Mesh::GetIndexedEdge(int index) const
{
    CheckIndex(index, EdgeCount, "Tried to get edge out of bounds");
    return Edges[index];
}

// Only the range of each corner matters here: in a mesh of 3 vertices, (2, 2, 2) is accepted and
// (0, 1, 3) throws.
void Mesh::SetFace(const IndexedFace& face, int index)
{
    CheckIndex(index, FaceCount, "Tried to set face out of bounds");
    CheckIndex(face.I1, VertexCount, "Face vertex index out of bounds");
    CheckIndex(face.I2, VertexCount, "Face vertex index out of bounds");
    CheckIndex(face.I3, VertexCount, "Face vertex index out of bounds");
    Faces[index] = face;
}

Face Mesh::GetFace(int index) const
{
    // The face index is checked here and each corner by GetVertex, so a single bad corner is
    // enough to throw.
    const IndexedFace& face = GetIndexedFace(index);
    return Face(GetVertex(face.I1), GetVertex(face.I2), GetVertex(face.I3));
}

const IndexedFace& Mesh::GetIndexedFace(int index) const
{
    CheckIndex(index, FaceCount, "Tried to get face out of bounds");
    return Faces[index];
}

void Mesh::SetFaceColor(const Color& color, int index)
{
    CheckIndex(index, FaceCount, "Tried to set face color out of bounds");
    FaceColors[index] = color;
}

void Mesh::SetFaceColor(float r, float g, float b, float a, int index)
{
    SetFaceColor(Color(r, g, b, a), index);
}

// Returned by value, so the result stays as it was when the face is recoloured or removed later.
Color Mesh::GetFaceColor(int index) const
{
    CheckIndex(index, FaceCount, "Tried to get face color out of bounds");
    return FaceColors[index];
}

void Mesh::SetEdgeOrder(unsigned order, int index)
{
    if (InRange(index, EdgeCount))
        EdgeOrders[index] = order;
}

// The 0 for an unknown edge is also a valid order, so a caller that must tell them apart has to
// compare the index with GetEdgeCount.
unsigned Mesh::GetEdgeOrder(int index) const
{
    return InRange(index, EdgeCount) ? EdgeOrders[index] : 0u;
}

// Names form a set: adding one twice keeps a single copy, and one RemoveName takes it out.
void Mesh::AddName(const std::string& name)
{
    NameSet.insert(name);
}

void Mesh::RemoveName(const std::string& name)
{
    NameSet.erase(name);
}

// A copy in no particular order, since the set is unordered; a caller that needs a stable order
// has to sort it.
std::vector<std::string> Mesh::GetNameList() const
{
    return std::vector<std::string>(NameSet.begin(), NameSet.end());
}

// For edges (0, 1), (1, 2) and (0, 2), removing vertex 1 drops the first two and turns the last
// into (0, 1), because the old vertex 2 moves down to 1.
void Mesh::RemoveVertex(int vertex)
{
    // Checked before the helpers run, because they renumber whatever they are given: with -1 no
    // element would be dropped, yet each index from 0 up would be lowered by one.
    if (!CoversIndex(Vertices, vertex))
        return;
    RemoveUsersOf(vertex, Edges, EdgeOrders);
    RemoveUsersOf(vertex, Faces, FaceColors);
    Vertices.erase(Vertices.begin() + vertex);
    UVs.erase(UVs.begin() + vertex);
    // RemoveUsersOf does not report how many elements it dropped, so the counters are taken afresh
    // from the list sizes.
    VertexCount = static_cast<int>(Vertices.size());
    EdgeCount = static_cast<int>(Edges.size());
    FaceCount = static_cast<int>(Faces.size());
}

// The counter follows only a real removal, so an index past the end leaves list and counter in
// step. The vertices stay even when no other edge uses them.
void Mesh::RemoveEdge(unsigned edge)
{
    if (RemoveAt(edge, Edges, EdgeOrders))
        --EdgeCount;
}

void Mesh::RemoveFace(unsigned face)
{
    if (RemoveAt(face, Faces, FaceColors))
        --FaceCount;
}

// Hands back a reference, so no positions are copied for a search; it is good only as long as the
// list it came from.
const std::vector<Point>& Mesh::PositionsOr(const std::vector<Point>* positions) const
{
    return positions ? *positions : Vertices;
}

int Mesh::FindVertex(const Point& point, const std::vector<Point>* positions, float radius) const
{
    const std::vector<Point>& at = PositionsOr(positions);
    // The given list may be longer or shorter than the mesh. The smaller size bounds the loop, so
    // each index read exists in the list and each result is a vertex of the mesh.
    const std::size_t count = std::min(at.size(), Vertices.size());
    // The limit is the first distance to beat: a radius of 0.5 starts at 0.25, and a radius of 0
    // finds nothing. Of equally near vertices the lowest index wins, because the comparison is
    // strict.
    float best = radius * radius;
    int result = -1;
    for (std::size_t i = 0; i < count; ++i)
    {
        const float distance = Point::DistanceSquared(point, at[i]);
        if (distance < best)
        {
            best = distance;
            result = static_cast<int>(i);
        }
    }
    return result;
}

int Mesh::FindEdge(const Point& point, const std::vector<Point>* positions, float radius) const
{
    const std::vector<Point>& at = PositionsOr(positions);
    // The same strict contest as in FindVertex, with the squared radius as the first value to beat
    // and ties going to the lower index.
    float best = radius * radius;
    int result = -1;
    for (std::size_t i = 0; i < Edges.size(); ++i)
    {
        const IndexedEdge& edge = Edges[i];
        // Both ends must be covered before either is read. An edge that fails is passed over, and
        // the search goes on with the others.
        if (!CoversIndex(at, edge.I1) || !CoversIndex(at, edge.I2))
            continue;
        const float distance = DistanceToSegmentSquared(point, at[edge.I1], at[edge.I2]);
        if (distance < best)
        {
            best = distance;
            result = static_cast<int>(i);
        }
    }
    return result;
}

int Mesh::FindFace(const Point& point, const std::vector<Point>* positions) const
{
    const std::vector<Point>& at = PositionsOr(positions);
    // Later faces are drawn on top, so the last one that holds the point wins.
    int result = -1;
    // Runs to the end instead of stopping at a hit: when faces 1 and 4 both hold the point, 4 is
    // returned.
    for (std::size_t i = 0; i < Faces.size(); ++i)
    {
        const IndexedFace& face = Faces[i];
        if (!CoversIndex(at, face.I1) || !CoversIndex(at, face.I2) || !CoversIndex(at, face.I3))
            continue;
        if (StrictlyInside(point, at[face.I1], at[face.I2], at[face.I3]))
            result = static_cast<int>(i);
    }
    return result;
}
}
