/*
 * Checks how a mesh guards its indexes, removes elements, picks them by position, and is read from
 * and written to JSON, then how a resource manager loads and keeps meshes by name. The helpers at
 * the top compare meshes element by element and build them from a document string or a list of
 * edges. Many tests are tables: a local Case holds an input and its expected result, and a loop
 * runs each row on a fresh mesh, so rows can't affect one another. The two resource tests instead
 * go through files in an asset folder and share one manager for the whole test.
 */
#include "engine/rendering/Mesh.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exception.h"
#include "engine/core/Serializer.h"
#include "engine/modules/ResourceManager.h"
#include "engine/rendering/MeshAnimation.h"
#include "tests/graphics/AssetTesting.h"
#include "tests/rendering/MeshTesting.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/TemporaryFolder.h"

using VantorEngine::Color;
using VantorEngine::IndexedEdge;
using VantorEngine::IndexedFace;
using VantorEngine::Mesh;
using VantorEngine::Point;
using VantorEngine::Serializer;
using Testing::DocumentFrom;
using Testing::ExpectPoint;
using Testing::TextThrownByPointer;

namespace
{
void ExpectColor(const Color& expected, const Color& actual)
{
    EXPECT_FLOAT_EQ(expected.GetR(), actual.GetR());
    EXPECT_FLOAT_EQ(expected.GetG(), actual.GetG());
    EXPECT_FLOAT_EQ(expected.GetB(), actual.GetB());
    EXPECT_FLOAT_EQ(expected.GetA(), actual.GetA());
}

void ExpectEdge(const IndexedEdge& expected, const IndexedEdge& actual)
{
    EXPECT_EQ(expected.I1, actual.I1);
    EXPECT_EQ(expected.I2, actual.I2);
}

void ExpectFace(const IndexedFace& expected, const IndexedFace& actual)
{
    EXPECT_EQ(expected.I1, actual.I1);
    EXPECT_EQ(expected.I2, actual.I2);
    EXPECT_EQ(expected.I3, actual.I3);
}

// Compares counts first, then every vertex, UV, edge, order, face and color. Center and names are
// left out, so a test that cares about them must check them itself.
void ExpectSameMesh(const Mesh& expected, const Mesh& actual)
{
    // The counts use ASSERT because the loops index both meshes by the expected count, and a
    // shorter actual mesh would make the checked getters throw. A failed ASSERT leaves only this
    // helper; the calling test runs on.
    ASSERT_EQ(expected.GetVertexCount(), actual.GetVertexCount());
    ASSERT_EQ(expected.GetEdgeCount(), actual.GetEdgeCount());
    ASSERT_EQ(expected.GetFaceCount(), actual.GetFaceCount());
    for (int i = 0; i < expected.GetVertexCount(); ++i)
    {
        ExpectPoint(expected.GetVertex(i), actual.GetVertex(i));
        ExpectPoint(expected.GetUV(i), actual.GetUV(i));
    }
    for (int i = 0; i < expected.GetEdgeCount(); ++i)
    {
        ExpectEdge(expected.GetIndexedEdge(i), actual.GetIndexedEdge(i));
        EXPECT_EQ(expected.GetEdgeOrder(i), actual.GetEdgeOrder(i));
    }
    for (int i = 0; i < expected.GetFaceCount(); ++i)
    {
        ExpectFace(expected.GetIndexedFace(i), actual.GetIndexedFace(i));
        ExpectColor(expected.GetFaceColor(i), actual.GetFaceColor(i));
    }
}

// Starts from an empty mesh, so whatever the result holds comes from the document or from the
// defaults used when reading.
Mesh Read(const std::string& document)
{
    Serializer root = DocumentFrom(document);
    Mesh mesh;
    mesh.Deserialize(root);
    return mesh;
}

// Five vertices in a row with the given edges, each edge's order 10 + its index.
Mesh RowWithEdges(const std::vector<IndexedEdge>& edges)
{
    Mesh mesh;
    // Vertex i sits at (i, 0), so after a removal the x coordinate still tells which vertex it
    // used to be.
    for (int i = 0; i < 5; ++i)
        mesh.AddVertex(static_cast<float>(i), 0, 0, 0);
    for (unsigned i = 0; i < edges.size(); ++i)
        mesh.AddEdge(edges[i], 10 + i);
    return mesh;
}
}

// Tries the two nearest invalid indexes on either side of the valid range, for reading and for
// writing.
TEST(Mesh, CheckedAccessorsThrowTheirTextAtCountAndAtMinusOne)
{
    struct Case
    {
        const char* Text;
        // A pointer to the getter rather than a number, so the bad index is taken from the mesh
        // under test: 2 for the vertex rows, 1 for the edge and face rows.
        int (Mesh::*Count)() const;
        std::function<void(Mesh&, int)> Call;
    };
    const Case cases[] = {
        {"Tried to set vertex out of bounds", &Mesh::GetVertexCount, [](Mesh& m, int i) { m.SetVertex(Point(), i); }},
        {"Tried to get vertex out of bounds", &Mesh::GetVertexCount, [](Mesh& m, int i) { m.GetVertex(i); }},
        {"Tried to get uv out of bounds", &Mesh::GetVertexCount, [](Mesh& m, int i) { m.SetUV(Point(), i); }},
        {"Tried to get UV out of bounds", &Mesh::GetVertexCount, [](Mesh& m, int i) { m.GetUV(i); }},
        {"Tried to set edge out of bounds", &Mesh::GetEdgeCount, [](Mesh& m, int i) { m.SetEdge(IndexedEdge(), i); }},
        {"Tried to get edge out of bounds", &Mesh::GetEdgeCount, [](Mesh& m, int i) { m.GetEdge(i); }},
        {"Tried to get edge out of bounds", &Mesh::GetEdgeCount, [](Mesh& m, int i) { m.GetIndexedEdge(i); }},
        {"Tried to set face out of bounds", &Mesh::GetFaceCount, [](Mesh& m, int i) { m.SetFace(IndexedFace(), i); }},
        {"Tried to get face out of bounds", &Mesh::GetFaceCount, [](Mesh& m, int i) { m.GetFace(i); }},
        {"Tried to get face out of bounds", &Mesh::GetFaceCount, [](Mesh& m, int i) { m.GetIndexedFace(i); }},
        {"Tried to set face color out of bounds", &Mesh::GetFaceCount,
         [](Mesh& m, int i) { m.SetFaceColor(Color(), i); }},
        {"Tried to set face color out of bounds", &Mesh::GetFaceCount,
         [](Mesh& m, int i) { m.SetFaceColor(1, 1, 1, 1, i); }},
        {"Tried to get face color out of bounds", &Mesh::GetFaceCount, [](Mesh& m, int i) { m.GetFaceColor(i); }},
    };
    for (const Case& c : cases)
    {
        Mesh mesh(2, 1, 1);
        for (int index : {(mesh.*c.Count)(), -1})
            EXPECT_EQ(c.Text, TextThrownByPointer([&] { c.Call(mesh, index); })) << c.Text << " at " << index;
    }
}

// With two vertices the valid indexes are 0 and 1, so 2 and -1 are the nearest missing ones.
TEST(Mesh, SettingAnEdgeOrFaceOnMissingVerticesThrowsAndChangesNothing)
{
    struct Case
    {
        const char* Text;
        std::function<void(Mesh&)> Call;
    };
    // The rows that pass element index 1 are wrong twice, in the element and in vertex 2. They
    // expect the element's text, which fixes the order of the checks: element index first, vertex
    // indexes second.
    const Case cases[] = {
        {"Edge vertex index out of bounds", [](Mesh& m) { m.SetEdge(IndexedEdge(0, 2), 0); }},
        {"Edge vertex index out of bounds", [](Mesh& m) { m.SetEdge(IndexedEdge(-1, 1), 0); }},
        {"Tried to set edge out of bounds", [](Mesh& m) { m.SetEdge(IndexedEdge(0, 2), 1); }},
        {"Face vertex index out of bounds", [](Mesh& m) { m.SetFace(IndexedFace(0, 1, 2), 0); }},
        {"Tried to set face out of bounds", [](Mesh& m) { m.SetFace(IndexedFace(0, 1, 2), 1); }},
    };
    for (const Case& c : cases)
    {
        Mesh mesh(2, 1, 1);
        EXPECT_EQ(c.Text, TextThrownByPointer([&] { c.Call(mesh); }));
        // Compares with a newly built mesh of the same size, so a setter that stored its value
        // before throwing would show up here.
        ExpectSameMesh(Mesh(2, 1, 1), mesh);
    }
}

TEST(Mesh, SizedConstructorFillsDefaultsAndClearKeepsCenterAndNames)
{
    Mesh mesh(2, 1, 1);
    ASSERT_EQ(2, mesh.GetVertexCount());
    ExpectPoint(Point(0, 0), mesh.GetVertex(1));
    ExpectPoint(Point(0, 0), mesh.GetUV(1));
    // The default edge joins vertices 0 and 1, whereas an edge missing from a document reads as
    // (0, 0).
    ExpectEdge(IndexedEdge(0, 1), mesh.GetIndexedEdge(0));
    EXPECT_EQ(0u, mesh.GetEdgeOrder(0));
    ExpectFace(IndexedFace(0, 0, 0), mesh.GetIndexedFace(0));
    ExpectColor(Color(1, 1, 1, 1), mesh.GetFaceColor(0));

    mesh.SetCenter(Point(3, 4));
    mesh.AddName("Hull");
    mesh.Clear();
    // Counts can't be negative, so a sum of zero means that all three are zero.
    EXPECT_EQ(0, mesh.GetVertexCount() + mesh.GetEdgeCount() + mesh.GetFaceCount());
    ExpectPoint(Point(3, 4), mesh.GetCenter());
    EXPECT_EQ(std::vector<std::string>{"Hull"}, mesh.GetNameList());
    // A cleared mesh can be filled again, and numbering restarts at 0.
    mesh.AddVertex(7, 8, 0, 1);
    ExpectPoint(Point(7, 8), mesh.GetVertex(0));
}

TEST(Mesh, FaceColorsAreClampedButAWholeColorIsStoredAsGiven)
{
    Mesh mesh;
    // Separate components are limited to 0..1 one by one: 1.5 becomes 1, -0.2 becomes 0, 0.5 stays
    // and the alpha of 2 becomes 1.
    mesh.AddFace(0, 0, 0, 1.5f, -0.2f, 0.5f, 2);
    ExpectColor(Color(1, 0, 0.5f, 1), mesh.GetFaceColor(0));
    mesh.SetFaceColor(-1, 0.25f, 3, 0.5f, 0);
    ExpectColor(Color(0, 0.25f, 1, 0.5f), mesh.GetFaceColor(0));
    mesh.SetFaceColor(Color(0.1f, 0.2f, 0.3f, 0.4f), 0);
    ExpectColor(Color(0.1f, 0.2f, 0.3f, 0.4f), mesh.GetFaceColor(0));

    // Reading a document applies the same limits as passing separate components.
    Mesh read = Read(R"({"FaceCount": 1, "FaceColor0": {"R": 1.5, "G": -0.2, "B": 0.5, "A": 1}})");
    ExpectColor(Color(1, 0, 0.5f, 1), read.GetFaceColor(0));
}

// The counts alone decide how many elements exist; a missing entry is filled with zeros. This
// differs from the sized constructor, which gives white faces and an edge from 0 to 1, while here
// the face color is zero even in alpha.
TEST(Mesh, MissingElementsReadAsZeros)
{
    const Mesh mesh = Read(R"({"VertexCount": 2, "EdgeCount": 1, "FaceCount": 1})");
    ExpectPoint(Point(0, 0), mesh.GetVertex(1));
    ExpectPoint(Point(0, 0), mesh.GetUV(1));
    ExpectEdge(IndexedEdge(0, 0), mesh.GetIndexedEdge(0));
    ExpectFace(IndexedFace(0, 0, 0), mesh.GetIndexedFace(0));
    ExpectColor(Color(0, 0, 0, 0), mesh.GetFaceColor(0));

    const Mesh empty = Read("{}");
    EXPECT_EQ(0, empty.GetVertexCount() + empty.GetEdgeCount() + empty.GetFaceCount());
}

// Edge0 decides for the whole mesh. Without an order there, every edge gets the face count, so the
// 7 on Edge1 is ignored and both orders become 3. With an order there, each edge reads its own,
// and the missing one on Edge2 becomes 0.
TEST(Mesh, EdgeOrdersAreReadOnlyWhenTheFirstEdgeCarriesOne)
{
    struct Case
    {
        const char* Document;
        std::vector<unsigned> Orders;
    };
    const Case cases[] = {
        {R"({"EdgeCount": 2, "FaceCount": 3, "Edge0": {"I1": 0}, "Edge1": {"Order": 7}})", {3, 3}},
        {R"({"EdgeCount": 2, "FaceCount": 3})", {3, 3}},
        {R"({"EdgeCount": 3, "Edge0": {"Order": 2}, "Edge1": {"Order": 5}, "Edge2": {"I1": 1}})", {2, 5, 0}},
    };
    for (const Case& c : cases)
    {
        const Mesh mesh = Read(c.Document);
        std::vector<unsigned> orders;
        for (int i = 0; i < mesh.GetEdgeCount(); ++i)
            orders.push_back(mesh.GetEdgeOrder(i));
        EXPECT_EQ(c.Orders, orders) << c.Document;
    }
}

TEST(Mesh, AbsurdCountsAreRefusedBeforeAnythingChanges)
{
    // The 1e12 doesn't fit a 32-bit int and -0.5 would truncate to a harmless 0, so both need
    // checking before conversion. The last row pairs a valid vertex count with a bad face count:
    // resizing the vertices before checking the faces would leave the mesh changed.
    const char* documents[] = {
        R"({"VertexCount": -1})",
        R"({"EdgeCount": 2097152})",
        R"({"FaceCount": 1e12})",
        R"({"VertexCount": 3, "FaceCount": -0.5})",
    };
    for (const char* document : documents)
    {
        Mesh mesh(1, 1, 1);
        Serializer root = DocumentFrom(document);
        EXPECT_THROW(mesh.Deserialize(root), VantorEngine::Exception) << document;
        ExpectSameMesh(Mesh(1, 1, 1), mesh);
    }
}

TEST(Mesh, SurvivesItsFileButNotItsCenterOrNames)
{
    Mesh written;
    written.AddVertex(Point(0.1f, -2), Point(0, 1));
    written.AddVertex(3, 4, 0.5f, 0.25f);
    written.AddVertex(-5, 6.5f, 1, 0);
    written.AddEdge(0, 1, 1);
    // Order 0 differs from the face count of 1, so the comparison would notice if the orders were
    // lost and replaced by that count.
    written.AddEdge(IndexedEdge(2, 1), 0);
    written.AddFace(0, 1, 2, 0.1f, 0.2f, 0.3f, 0.4f);
    written.SetCenter(Point(5, 5));
    written.AddName("Hull");

    Testing::TemporaryFolder folder;
    Serializer out;
    written.Serialize(out);
    out.WriteFile("Hull.json");
    Serializer in;
    ASSERT_TRUE(in.ReadFile("Hull.json"));
    Mesh read;
    read.Deserialize(in);

    ExpectSameMesh(written, read);
    // Center and names were set on the written mesh, yet the one read back keeps the defaults of a
    // new mesh.
    ExpectPoint(Point(0, 0), read.GetCenter());
    EXPECT_TRUE(read.GetNameList().empty());
}

// Edges (1, 2) and (2, 3) touch vertex 2 and go. Indexes above 2 drop by one, so (3, 4) becomes
// (2, 3), and the surviving edges keep their own orders, 10 and 13.
TEST(Mesh, RemovingAVertexRenumbersTheEdgesThatRemain)
{
    Mesh mesh = RowWithEdges({{0, 1}, {1, 2}, {2, 3}, {3, 4}});
    mesh.RemoveVertex(2);
    ASSERT_EQ(4, mesh.GetVertexCount());
    ExpectPoint(Point(3, 0), mesh.GetVertex(2));
    ASSERT_EQ(2, mesh.GetEdgeCount());
    ExpectEdge(IndexedEdge(0, 1), mesh.GetIndexedEdge(0));
    ExpectEdge(IndexedEdge(2, 3), mesh.GetIndexedEdge(1));
    EXPECT_EQ(10u, mesh.GetEdgeOrder(0));
    EXPECT_EQ(13u, mesh.GetEdgeOrder(1));
}

TEST(Mesh, RemovingAVertexRemovesItsFacesWithTheirColors)
{
    Mesh mesh = RowWithEdges({});
    // The first three faces use vertex 2 and stand next to each other, so a removal loop that
    // skips an element after erasing one would leave a face behind. The others become (0, 2, 3)
    // and (0, 1, 2).
    const IndexedFace faces[] = {{0, 1, 2}, {1, 2, 3}, {2, 3, 4}, {0, 3, 4}, {0, 1, 3}};
    // Red encodes the original face index, which shows whether colors move along with their faces.
    // The product may differ from a literal such as 0.3f in the last bit, which the float
    // comparison tolerates.
    for (int i = 0; i < 5; ++i)
        mesh.AddFace(faces[i], Color(0.1f * i, 0, 0, 1));
    mesh.RemoveVertex(2);
    ASSERT_EQ(2, mesh.GetFaceCount());
    ExpectFace(IndexedFace(0, 2, 3), mesh.GetIndexedFace(0));
    ExpectColor(Color(0.3f, 0, 0, 1), mesh.GetFaceColor(0));
    ExpectFace(IndexedFace(0, 1, 2), mesh.GetIndexedFace(1));
    ExpectColor(Color(0.4f, 0, 0, 1), mesh.GetFaceColor(1));
}

// Unlike the checked accessors, removals ignore a bad index without throwing.
TEST(Mesh, RemovalsOutOfRangeChangeNothingAndFaceRemovalKeepsEdgeOrders)
{
    const std::function<void(Mesh&)> removals[] = {
        [](Mesh& m) { m.RemoveVertex(-1); },
        [](Mesh& m) { m.RemoveVertex(m.GetVertexCount()); },
        [](Mesh& m) { m.RemoveEdge(m.GetEdgeCount()); },
        [](Mesh& m) { m.RemoveFace(m.GetFaceCount()); },
    };
    for (const auto& remove : removals)
    {
        Mesh mesh(3, 2, 2);
        remove(mesh);
        ExpectSameMesh(Mesh(3, 2, 2), mesh);
    }

    Mesh mesh(3, 1, 2);
    // Order 3 is higher than the face count of 2, and it must stay 3 after a face is removed
    // rather than be shifted or cut down.
    mesh.SetEdgeOrder(3, 0);
    mesh.RemoveFace(0);
    EXPECT_EQ(1, mesh.GetFaceCount());
    EXPECT_EQ(3u, mesh.GetEdgeOrder(0));
    mesh.RemoveEdge(0);
    EXPECT_EQ(0, mesh.GetEdgeCount());
}

// A result of -1 means nothing was hit. Vertices and edges are picked within a radius of 0.5,
// while a face has to contain the point.
TEST(Mesh, PickingFindsTheVertexEdgeAndFaceUnderAPoint)
{
    struct Case
    {
        const char* Name;
        std::vector<Point> Vertices;
        std::vector<IndexedEdge> Edges;
        std::vector<IndexedFace> Faces;
        std::vector<Point> Positions; // empty: the mesh's own
        Point At;
        int Vertex;
        int Edge;
        int Face;
    };
    const std::vector<Point> square = {{0, 0}, {4, 0}, {0, 4}, {4, 4}};
    // A vertex at a distance of exactly 0.5 is a miss, and of two at the same distance the lower
    // index wins. Edges are measured as segments: (1.6, 0) lies on the line but 0.6 past its end.
    // A zero-length edge acts as a point, 0.3 away here. Where faces overlap the higher index
    // wins, and a point on a face's border, such as (2, 2) on the shared diagonal, is in neither
    // face.
    const Case cases[] = {
        {"empty mesh", {}, {}, {}, {}, {0, 0}, -1, -1, -1},
        {"edge without vertices", {}, {{0, 1}}, {}, {}, {0, 0}, -1, -1, -1},
        {"vertex exactly at the radius", {{0.5f, 0}}, {}, {}, {}, {0, 0}, -1, -1, -1},
        {"two vertices at one place", {{1, 1}, {1, 1}}, {}, {}, {}, {1, 1.1f}, 0, -1, -1},
        {"middle of an edge", {{0, 0}, {4, 0}}, {{0, 1}}, {}, {}, {2, 0.4f}, -1, 0, -1},
        {"beyond the end of an edge", {{0, 0}, {1, 0}}, {{0, 1}}, {}, {}, {1.6f, 0}, -1, -1, -1},
        {"zero-length edge", {{2, 2}, {2, 2}}, {{0, 1}}, {}, {}, {2.3f, 2}, 0, 0, -1},
        {"overlapping faces", square, {}, {{0, 1, 2}, {0, 1, 3}}, {}, {1.5f, 1}, -1, -1, 1},
        {"shared edge of two faces", square, {}, {{0, 1, 2}, {1, 3, 2}}, {}, {2, 2}, -1, -1, -1},
        {"given positions", {{0, 0}, {1, 0}, {0, 1}}, {{0, 1}}, {{0, 1, 2}},
         {{10, 10}, {11, 10}, {10, 11}}, {10.2f, 10.2f}, 0, 0, 0},
        {"shorter positions", {{0, 0}, {1, 0}, {0, 1}}, {{1, 2}}, {{0, 1, 2}}, {{5, 5}}, {5.1f, 5}, 0, -1, -1},
        {"face on a missing vertex", {{0, 0}, {1, 0}}, {{0, 7}}, {{0, 1, 7}}, {}, {0.2f, 0.1f}, 0, -1, -1},
    };
    // In the later rows given positions replace the mesh's own: (10.2, 10.2) is about 0.28 from
    // the first one. If the list is shorter than the mesh, only vertices with a position count, so
    // edge (1, 2) and the face are skipped. Elements naming vertex 7 are skipped too, without
    // throwing.
    for (const Case& c : cases)
    {
        Mesh mesh;
        for (const Point& vertex : c.Vertices)
            mesh.AddVertex(vertex, Point());
        // AddEdge and AddFace take indexes of vertices that don't exist, which SetEdge and SetFace
        // refuse. The rows with missing vertices depend on this.
        for (const IndexedEdge& edge : c.Edges)
            mesh.AddEdge(edge, 0);
        for (const IndexedFace& face : c.Faces)
            mesh.AddFace(face, Color());
        // An empty list stands for no override, so a row can't test an override that is itself
        // empty.
        const std::vector<Point>* positions = c.Positions.empty() ? nullptr : &c.Positions;
        EXPECT_EQ(c.Vertex, mesh.FindVertex(c.At, positions, 0.5f)) << c.Name;
        EXPECT_EQ(c.Edge, mesh.FindEdge(c.At, positions, 0.5f)) << c.Name;
        EXPECT_EQ(c.Face, mesh.FindFace(c.At, positions)) << c.Name;
    }
}

// A failed load is remembered: the second request still finds nothing but prints nothing either.
// Meshes and animations are remembered apart, since the animation rows reuse the names of the mesh
// rows and still expect their own messages.
TEST(Mesh, FilesThatAreMissingOrRefusedAreReportedOnTheFirstRequestOnly)
{
    using VantorEngine::Modules::ResourceManager;
    using Lines = std::vector<std::string>;
    Testing::AssetFolder assets;
    assets.Folder.WriteFile("meshes/huge.json", R"({"VertexCount": 99999999})");
    assets.Folder.WriteFile("animations/huge.json",
                            R"({"MeshAnimation": {"AnimationName": "Huge", "FrameCount": -3}})");
    ResourceManager& resources = assets.MakeEngine().GetResourceManager();

    struct Case
    {
        // The returned pointer converts to bool, so meshes and animations fit the same table.
        std::function<bool(ResourceManager&)> Found;
        Lines Printed;
    };
    // The messages are compared in order, the cause before the general failure line. The refused
    // animation also prints its name first, so that name is read before the frame count is
    // rejected.
    const Case cases[] = {
        {[](ResourceManager& r) { return r.GetMesh("gone.json"); },
         {"File not found: meshes/gone.json", "Failed to load mesh: gone.json"}},
        {[](ResourceManager& r) { return r.GetMesh("huge.json"); },
         {"Mesh file holds a count out of range", "Failed to load mesh: huge.json"}},
        {[](ResourceManager& r) { return r.GetMeshAnimation("gone.json"); },
         {"File not found: animations/gone.json", "Failed to load mesh animation: gone.json"}},
        {[](ResourceManager& r) { return r.GetMeshAnimation("huge.json"); },
         {"Deserializing Huge", "Mesh animation file holds a count out of range",
          "Failed to load mesh animation: huge.json"}},
    };
    for (const Case& c : cases)
        for (int request = 0; request < 2; ++request)
        {
            // Created anew for each request, so the second one is compared without the lines of
            // the first.
            Testing::CapturedOutput output;
            EXPECT_FALSE(c.Found(resources));
            EXPECT_EQ(request == 0 ? c.Printed : Lines(), output.Lines());
        }
    // Failed names are remembered but must not be listed as loaded.
    EXPECT_TRUE(resources.GetMeshNames().empty());
    EXPECT_TRUE(resources.GetMeshAnimationNames().empty());
}

TEST(Mesh, LoadedMeshesAreKeptUnderTheirNameUntilUnloaded)
{
    Testing::AssetFolder assets;
    assets.Folder.WriteFile("meshes/Hull.json", R"({"VertexCount": 1, "Vertex0": {"X": 2, "Y": 3}})");
    auto& resources = assets.MakeEngine().GetResourceManager();

    const Mesh* mesh = resources.GetMesh("Hull.json");
    ASSERT_NE(nullptr, mesh);
    // The same pointer comes back, so the second request didn't load another copy.
    EXPECT_EQ(mesh, resources.GetMesh("Hull.json"));
    ExpectPoint(Point(2, 3), mesh->GetVertex(0));
    EXPECT_EQ(std::vector<std::string>{"Hull.json"}, resources.GetMeshNames());
    // The name includes the extension here as well, and the mesh pointer is not used after this
    // call.
    resources.UnloadMesh("Hull.json");
    EXPECT_TRUE(resources.GetMeshNames().empty());
}
