/*
 * Checks that a mesh animation guards its indices, blends between frames, adds and removes frames,
 * and comes back from JSON as it was written. The helpers build a mesh whose positions tell its
 * vertices apart, turn it into an animation, or read an animation from a JSON text. An animation
 * gets its first frame from a mesh, or its frames from the "MeshAnimation" object that Deserialize
 * finds in a Serializer. It also remembers a vertex count apart from its frames, which decides the
 * size of a frame added when there is none.
 */
#include "engine/rendering/MeshAnimation.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exception.h"
#include "engine/core/Serializer.h"
#include "engine/rendering/Mesh.h"
#include "tests/rendering/MeshTesting.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/TemporaryFolder.h"

using VantorEngine::Mesh;
using VantorEngine::MeshAnimation;
using VantorEngine::Point;
using VantorEngine::Serializer;
using Testing::DocumentFrom;
using Testing::ExpectPoint;
using Testing::TextThrownByPointer;

namespace
{
// Vertex i lies at (i, -i), so a mixed-up index shows as a wrong position: a count of 3 gives (0,
// 0), (1, -1) and (2, -2).
Mesh MeshWithVertices(int count)
{
    Mesh mesh;
    for (int i = 0; i < count; ++i)
        mesh.AddVertex(static_cast<float>(i), static_cast<float>(-i), 0, 0);
    return mesh;
}

// Two frames of two vertices: frame 0 at (0, 0) and (1, 1), frame 1 at
// (10, 20) and (11, 21).
MeshAnimation TwoFrames()
{
    // The mesh leaves frame 0 with (0, 0) and (1, -1), and AddFrame copies it. Only vertex 0 of
    // frame 0 keeps the mesh's position; the three calls below set the others.
    MeshAnimation animation(MeshWithVertices(2), "Walk");
    animation.AddFrame();
    animation.SetVertex(0, 1, Point(1, 1));
    animation.SetVertex(1, 0, Point(10, 20));
    animation.SetVertex(1, 1, Point(11, 21));
    return animation;
}

MeshAnimation Read(const std::string& document)
{
    Serializer root = DocumentFrom(document);
    MeshAnimation animation;
    animation.Deserialize(root);
    return animation;
}
}

TEST(MeshAnimation, VertexAccessorsThrowTheirTextByPointerAndGetFrameByValue)
{
    const std::function<void(MeshAnimation&, unsigned, unsigned)> accessors[] = {
        [](MeshAnimation& a, unsigned f, unsigned v) { a.GetVertex(f, v); },
        [](MeshAnimation& a, unsigned f, unsigned v) { a.SetVertex(f, v, Point()); },
        [](MeshAnimation& a, unsigned f, unsigned v) { a.GetInterpolatedVertex(f, v, 0.5f); },
    };
    // An index of -1 becomes the largest unsigned value, so a check against the upper bound has to
    // catch it too.
    const unsigned minusOne = static_cast<unsigned>(-1);
    struct Case
    {
        unsigned Frame;
        unsigned Vertex;
        const char* Text;
    };
    // With frame 2 and vertex 2 both are out of bounds and the text names the frame, so the frame
    // has to be checked before the vertex.
    const Case cases[] = {
        {2, 0, "MeshAnimation: Accessed frame out of bounds"},
        {minusOne, 0, "MeshAnimation: Accessed frame out of bounds"},
        {2, 2, "MeshAnimation: Accessed frame out of bounds"},
        {1, 2, "MeshAnimation: Accessed vertex out of bounds"},
        {0, minusOne, "MeshAnimation: Accessed vertex out of bounds"},
    };
    for (const auto& access : accessors)
        for (const Case& c : cases)
        {
            // Each call gets a fresh animation, so a SetVertex that went through by mistake could
            // not spoil the next case.
            MeshAnimation animation = TwoFrames();
            EXPECT_EQ(c.Text, TextThrownByPointer([&] { access(animation, c.Frame, c.Vertex); }))
                << c.Frame << ", " << c.Vertex;
        }

    MeshAnimation animation = TwoFrames();
    for (unsigned frame : {2u, minusOne})
    {
        // A throw of another type leaves this try block and googletest reports it as a failure of
        // the test.
        try
        {
            animation.GetFrame(frame);
            ADD_FAILURE() << "nothing thrown";
        }
        catch (const VantorEngine::Exception& thrown)
        {
            EXPECT_EQ("MeshAnimation: Accessed frame out of bounds", thrown.GetInfo());
        }
    }
}

TEST(MeshAnimation, InterpolatesTowardTheNextFrameAndWrapsToTheFirst)
{
    struct Case
    {
        unsigned Frame;
        float T;
        Point Expected;
    };
    // Vertex 1 is (1, 1) in frame 0 and (11, 21) in frame 1, a step of (10, 20). T = 0.5 gives (1
    // + 5, 1 + 10) = (6, 11), and from frame 1 back to frame 0 the same point. T is not clamped:
    // 1.5 gives (1 + 15, 1 + 30) = (16, 31), and -0.5 gives (1 - 5, 1 - 10) = (-4, -9).
    const Case cases[] = {
        {0, 0.5f, {6, 11}},
        {1, 0.5f, {6, 11}},
        {0, 1.5f, {16, 31}},
        {0, -0.5f, {-4, -9}},
        {1, 0.0f, {11, 21}},
    };
    const MeshAnimation animation = TwoFrames();
    for (const Case& c : cases)
        ExpectPoint(c.Expected, animation.GetInterpolatedVertex(c.Frame, 1, c.T));

    // With a single frame the next frame wraps to the same one, so T has no effect.
    const MeshAnimation single(MeshWithVertices(3), "Idle");
    for (float t : {0.0f, 0.7f, 2.0f})
        ExpectPoint(Point(2, -2), single.GetInterpolatedVertex(0, 2, t));
}

TEST(MeshAnimation, FramesAreMadeFromAMeshCopiedAndRemoved)
{
    MeshAnimation animation(MeshWithVertices(5), "Walk");
    EXPECT_EQ("Walk", animation.GetName());
    ASSERT_EQ(1u, animation.GetFrameCount());
    ASSERT_EQ(5u, animation.GetVertexCount());
    ExpectPoint(Point(4, -4), animation.GetVertex(0, 4));

    animation.AddFrame();
    ASSERT_EQ(2u, animation.GetFrameCount());
    for (unsigned i = 0; i < 5; ++i)
        ExpectPoint(animation.GetVertex(0, i), animation.GetVertex(1, i));

    animation.RemoveFrame(0);
    // Only one frame is left here, so index 5 is out of range; RemoveFrame ignores it instead of
    // throwing.
    animation.RemoveFrame(5);
    EXPECT_EQ(1u, animation.GetFrameCount());
}

TEST(MeshAnimation, AddingAFrameWithoutFramesMakesOneOfTheVertexCount)
{
    struct Case
    {
        const char* Document;
        unsigned Size;
    };
    // A document without frames still hands over its VertexCount. GetVertexCount reports 0 until a
    // frame exists, and AddFrame then makes one of 3 vertices; without the key the new frame is
    // empty.
    const Case cases[] = {
        {R"({"MeshAnimation": {"FrameCount": 0, "VertexCount": 3}})", 3},
        {"{}", 0},
    };
    for (const Case& c : cases)
    {
        MeshAnimation animation = Read(c.Document);
        ASSERT_EQ(0u, animation.GetVertexCount());
        animation.AddFrame();
        ASSERT_EQ(1u, animation.GetFrameCount());
        EXPECT_EQ(c.Size, animation.GetVertexCount());
    }

    // The count of 4 outlives the removed frame but its positions do not: vertex 3 was at (3, -3)
    // and comes back at the origin.
    MeshAnimation emptied(MeshWithVertices(4), "Wave");
    emptied.RemoveFrame(0);
    emptied.AddFrame();
    ASSERT_EQ(4u, emptied.GetVertexCount());
    ExpectPoint(Point(0, 0), emptied.GetVertex(0, 3));
}

TEST(MeshAnimation, SurvivesItsFileWithDecimalFrameKeys)
{
    MeshAnimation written(MeshWithVertices(2), "Run");
    // One frame from the mesh and ten more make 11, so the last key is "Frame10", the first with
    // two digits.
    for (int i = 0; i < 10; ++i)
        written.AddFrame();
    written.SetVertex(10, 1, Point(7.25f, -3));
    // GetVertex returns a reference, so this changes the stored w. Read back, the vertex has to
    // match a plain Point(0, 0).
    written.GetVertex(3, 0).w = 5;

    Testing::TemporaryFolder folder;
    Serializer out;
    written.Serialize(out);
    out.WriteFile("Run.json");
    Serializer in;
    ASSERT_TRUE(in.ReadFile("Run.json"));
    const Serializer eleventh = in.GetChild("MeshAnimation").GetChild("Frames").GetChild("Frame10");
    EXPECT_EQ((std::vector<std::string>{"Vertex0", "Vertex1"}), eleventh.GetMemberNames());

    Testing::CapturedOutput output;
    MeshAnimation read;
    read.Deserialize(in);
    EXPECT_EQ(std::vector<std::string>{"Deserializing Run"}, output.Lines());
    EXPECT_EQ("Run", read.GetName());
    ASSERT_EQ(11u, read.GetFrameCount());
    ASSERT_EQ(2u, read.GetVertexCount());
    ExpectPoint(Point(7.25f, -3), read.GetVertex(10, 1));
    ExpectPoint(Point(0, 0), read.GetVertex(3, 0));
}

TEST(MeshAnimation, AnAnimationWithoutFramesIsWrittenWithZeroCounts)
{
    MeshAnimation animation;
    Serializer out;
    animation.Serialize(out);
    const Serializer child = out.GetChild("MeshAnimation");
    // Starting at 1 makes sure that a 0 below was put there by ReadUint.
    unsigned frameCount = 1;
    unsigned vertexCount = 1;
    child.ReadUint("FrameCount", frameCount);
    child.ReadUint("VertexCount", vertexCount);
    EXPECT_EQ(0u, frameCount);
    EXPECT_EQ(0u, vertexCount);
    EXPECT_TRUE(child.GetChild("Frames").Root.isNull());
}

TEST(MeshAnimation, MissingVertexObjectsReadAsTheOrigin)
{
    // Frame 0 lacks its Vertex1 and frame 1 is null, yet both frames must exist with two vertices,
    // because the counts decide the size.
    const MeshAnimation animation = Read(R"({"MeshAnimation": {"FrameCount": 2, "VertexCount": 2,
        "Frames": {"Frame0": {"Vertex0": {"X": 1, "Y": 2}}, "Frame1": null}}})");
    ASSERT_EQ(2u, animation.GetFrameCount());
    ExpectPoint(Point(1, 2), animation.GetInterpolatedVertex(0, 0, 0));
    for (unsigned frame : {0u, 1u})
        ExpectPoint(Point(0, 0), animation.GetInterpolatedVertex(frame, 1, 0));
}

TEST(MeshAnimation, AbsurdCountsAreRefusedBeforeAnyFrameIsAdded)
{
    // The third document reaches 2048 * 1024 = 2097152 vertices, the same total as the second has
    // in one frame, so the product is refused even where neither count is that large. 1e30 does
    // not fit an unsigned integer at all.
    const char* documents[] = {
        R"({"MeshAnimation": {"FrameCount": -1, "VertexCount": 2}})",
        R"({"MeshAnimation": {"FrameCount": 1, "VertexCount": 2097152}})",
        R"({"MeshAnimation": {"FrameCount": 2048, "VertexCount": 1024}})",
        R"({"MeshAnimation": {"FrameCount": 1e30}})",
    };
    for (const char* document : documents)
    {
        Testing::CapturedOutput output;
        Serializer root = DocumentFrom(document);
        MeshAnimation animation;
        EXPECT_THROW(animation.Deserialize(root), VantorEngine::Exception) << document;
        EXPECT_EQ(0u, animation.GetFrameCount());
    }
}
