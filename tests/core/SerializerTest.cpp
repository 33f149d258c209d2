/*
 * Drives the JSON wrapper through its public calls and checks values, printed lines and thrown
 * errors. Values are written under keys into a tree, saved, read back by a second object and
 * compared, singly or as whole trees. Files go by relative paths, so a test that saves one first
 * makes a temporary folder, which is the working directory while it lives. A missing file or a
 * failed save returns false and prints a line, while an unreadable document throws. The last tests
 * cover views, which read a parent's tree in place until something changes them.
 */
#include "engine/core/Serializer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Exception.h"
#include "engine/math/Vec3.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TemporaryFolder.h"

using VantorEngine::Serializer;
using VantorEngine::Vec3;

namespace
{
// A parse error fails the running test with the parser's message but does not stop it, so the
// caller still gets a value to compare.
Json::Value ParseText(const std::string& text)
{
    Json::Value value;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << errors;
    return value;
}

// The folder must exist before the write, since the bare file name resolves inside it. The result
// holds its tree in memory and so outlives the folder.
Serializer SavedAndLoaded(const Serializer& written)
{
    Testing::TemporaryFolder folder;
    written.WriteFile("saved.json");
    Serializer read;
    EXPECT_TRUE(read.ReadFile("saved.json"));
    return read;
}
}

TEST(Serializer, EveryTypedValueSurvivesAFile)
{
    Serializer written;
    written.WriteInt("Int", -42);
    // 4000000000 is above 2147483647, the largest signed 32-bit value, so a detour through int
    // would change it.
    written.WriteUint("Uint", 4000000000u);
    // 2 to the power 40 needs more than 32 bits, so a narrower read would lose it.
    written.WriteULongLong("Type", 1ull << 40);
    // 0.1f has no exact binary form: it must come back as the same float after passing through
    // decimal text.
    written.WriteFloat("Tenth", 0.1f);
    written.WriteFloat("One", 1.0f);
    written.WriteString("Name", "Player");
    written.WriteBool("Flag", true);
    written.WriteVec("Position", Vec3(1.5f, -2.25f, 1.0f));

    Serializer read = SavedAndLoaded(written);
    int intValue = 0;
    unsigned uintValue = 0;
    std::uint64_t type = 0;
    float tenth = 0, one = 0;
    std::string name;
    bool flag = false;
    // The third component is set to 1 here because reading fills in x and y alone.
    Vec3 position(0, 0, 1);
    read.ReadInt("Int", intValue);
    read.ReadUint("Uint", uintValue);
    read.ReadULongLong("Type", type);
    read.ReadFloat("Tenth", tenth);
    read.ReadFloat("One", one);
    read.ReadString("Name", name);
    read.ReadBool("Flag", flag);
    read.ReadVec("Position", position);

    EXPECT_EQ(intValue, -42);
    EXPECT_EQ(uintValue, 4000000000u);
    EXPECT_EQ(type, 1ull << 40);
    EXPECT_EQ(tenth, 0.1f);
    EXPECT_EQ(one, 1.0f);
    EXPECT_EQ(name, "Player");
    EXPECT_TRUE(flag);
    EXPECT_EQ(position.x, 1.5f);
    EXPECT_EQ(position.y, -2.25f);
    EXPECT_EQ(position.w, 1.0f);
    // The file holds no third component, so the 1 checked above came from the target and not from
    // the document.
    EXPECT_EQ(read.Root["Position"], ParseText(R"({"X": 1.5, "Y": -2.25})"));
}

// The targets start out nonzero, so a reader that left its target untouched on a missing key would
// be caught.
TEST(Serializer, MissingKeysReadAsZero)
{
    Serializer empty;
    int intValue = 5;
    unsigned uintValue = 5;
    std::uint64_t type = 5;
    float floatValue = 5;
    std::string name = "old";
    bool flag = true;
    // The two vectors differ in their last component, 1 for a point and 0 for a direction. Reading
    // a missing key zeroes x and y and must leave that difference alone.
    Vec3 point(5, 5, 1);
    Vec3 vector(5, 5, 0);
    empty.ReadInt("Int", intValue);
    empty.ReadUint("Uint", uintValue);
    empty.ReadULongLong("Type", type);
    empty.ReadFloat("Float", floatValue);
    empty.ReadString("Name", name);
    empty.ReadBool("Flag", flag);
    empty.ReadVec("Point", point);
    empty.ReadVec("Vector", vector);

    EXPECT_EQ(intValue, 0);
    EXPECT_EQ(uintValue, 0u);
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(floatValue, 0.0f);
    EXPECT_EQ(name, "");
    EXPECT_FALSE(flag);
    EXPECT_EQ(point.x, 0.0f);
    EXPECT_EQ(point.y, 0.0f);
    EXPECT_EQ(point.w, 1.0f);
    EXPECT_EQ(vector.w, 0.0f);
    // Only the 64-bit reader leaves the key it asked for behind.
    EXPECT_EQ(empty.GetMemberNames(), std::vector<std::string>{"Type"});
    // The key left behind holds null and not 0, so a later save of this tree would contain it.
    EXPECT_TRUE(empty.Root["Type"].isNull());
}

TEST(Serializer, SavedTextIsTabIndentedSortedAndEndsWithOneLineFeed)
{
    Testing::TemporaryFolder folder;
    Serializer written;
    // "b" is written before "a" to show that the saved order comes from sorting and not from the
    // order of the calls. The long number is 0.1f widened to double.
    written.WriteFloat("b", 0.1f);
    written.WriteInt("a", 1);
    written.WriteFile("saved.json");
    EXPECT_EQ(folder.ReadFile("saved.json"), "{\n\t\"a\" : 1,\n\t\"b\" : 0.10000000149011612\n}\n");
}

TEST(Serializer, NestedObjectsFollowTheChildAndAppendPattern)
{
    Serializer parent;
    parent.WriteULongLong("Type", 512);
    // A child that does not exist yet starts as a null tree, and the first write turns it into an
    // object.
    Serializer light = parent.GetChild("Light");
    EXPECT_TRUE(light.Root.isNull());
    Serializer color = light.GetChild("LightColor");
    Serializer fields = color.GetChild("Color");
    fields.WriteFloat("R", 1.0f);
    // Appending runs from the innermost object outwards. Each append stores the child as it is at
    // that moment, so appending light before color had been added to it would leave the color out
    // of the parent.
    color.Append(fields, "Color");
    light.Append(color, "LightColor");
    EXPECT_TRUE(parent.Root["Light"].isNull()) << "a child is a copy until appended";
    parent.Append(light, "Light");

    EXPECT_EQ(SavedAndLoaded(parent).Root,
        ParseText(R"({"Type": 512, "Light": {"LightColor": {"Color": {"R": 1.0}}}})"));
}

TEST(Serializer, AppendReplacesTheMemberWholeAndWritesReplaceOneField)
{
    Serializer parent;
    parent.Root = ParseText(R"({"Sprite": {"A": 1, "B": 2}})");

    // The child begins as a copy of the whole member, which is why B is still there after only A
    // is written and the child is appended.
    Serializer fields = parent.GetChild("Sprite");
    fields.WriteInt("A", 10);
    parent.Append(fields, "Sprite");
    EXPECT_EQ(parent.Root, ParseText(R"({"Sprite": {"A": 10, "B": 2}})"));

    // This child holds only C. Append does not merge, so A and B disappear from the member.
    parent.Append(Serializer(ParseText(R"({"C": 3})")), "Sprite");
    EXPECT_EQ(parent.Root, ParseText(R"({"Sprite": {"C": 3}})"));
}

TEST(Serializer, AssignmentCopiesTheTree)
{
    Serializer source(ParseText(R"({"A": 1})"));
    Serializer target(ParseText(R"({"B": 2})"));
    target = source;
    // Writing to the source after the assignment would show up in the target if the two shared one
    // tree.
    source.WriteInt("A", 2);
    EXPECT_EQ(target.Root, ParseText(R"({"A": 1})"));
}

TEST(Serializer, MissingFileIsReportedAndKeepsTheTree)
{
    Testing::TemporaryFolder folder;
    Testing::CapturedOutput output;
    // The tree has content beforehand, so the last check can tell a kept tree from a cleared one.
    Serializer serializer(ParseText(R"({"A": 1})"));
    EXPECT_FALSE(serializer.ReadFile("levels/missing.json"));
    EXPECT_EQ(output.Lines(), std::vector<std::string>{"File not found: levels/missing.json"});
    EXPECT_EQ(serializer.Root, ParseText(R"({"A": 1})"));
}

TEST(Serializer, UnreadableDocumentThrowsTheParsersText)
{
    struct Case
    {
        const char* Path;
        std::string Text;
        const char* ExpectedPart;
    };
    // An empty expected part is found in any text, so those rows ask only for a message that is
    // not empty. The 2000 open brackets go beyond the parser's nesting limit, and the last row
    // names a directory.
    const Case cases[] = {
        {"missing-colon.json", "{\"a\" 1}", "Missing ':'"},
        {"empty.json", "", ""},
        {"nested-too-deep.json", std::string(2000, '['), ""},
        {"folder", "", ""},
    };
    Testing::TemporaryFolder folder;
    // Writing a file inside it is what creates the directory that the last case tries to read.
    folder.WriteFile("folder/inside.json", "{}");
    for (const Case& c : cases)
    {
        // The directory already stands at that path, so no text can be written there.
        if (std::string(c.Path) != "folder")
            folder.WriteFile(c.Path, c.Text);
        Serializer serializer;
        // Only one capture of standard error can be active at a time, so both the normal path and
        // the handler below must end it before the next case begins.
        testing::internal::CaptureStderr();
        try
        {
            serializer.ReadFile(c.Path);
            testing::internal::GetCapturedStderr();
            ADD_FAILURE() << c.Path << " did not throw";
        }
        catch (const VantorEngine::Exception& error)
        {
            // The catcher prints the failure, once.
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.Path;
            EXPECT_NE(error.GetInfo(), "") << c.Path;
            // The message must not end in a line feed, since whoever prints it adds the line's
            // end.
            EXPECT_NE(error.GetInfo().back(), '\n') << c.Path;
            EXPECT_NE(error.GetInfo().find(c.ExpectedPart), std::string::npos) << c.Path;
        }
    }
}

// "Player" is no number and -1 is outside the unsigned range. Both errors reach the caller as the
// JSON library's own type, not as the engine's exception.
TEST(Serializer, ValueOfTheWrongKindRaisesTheLibrarysError)
{
    Serializer serializer(ParseText(R"({"Name": "Player", "Count": -1})"));
    int number = 0;
    unsigned count = 0;
    EXPECT_THROW(serializer.ReadInt("Name", number), Json::LogicError);
    EXPECT_THROW(serializer.ReadUint("Count", count), Json::LogicError);
}

TEST(Serializer, UnwritablePathWritesNothingAndSaysSo)
{
    Testing::TemporaryFolder folder;
    Testing::CapturedOutput output;
    EXPECT_FALSE(Serializer(ParseText(R"({"A": 1})")).WriteFile("no/such/folder/saved.json"));
    // The line ends with the system's reason for the failure, after the path as the caller gave
    // it.
    EXPECT_EQ(output.Lines(), std::vector<std::string>{"Could not write file: no/such/folder/saved.json: No such file or directory"});
    // The same tree saves under a plain name, so the failure above came from the path and not from
    // the content.
    EXPECT_TRUE(Serializer(ParseText(R"({"A": 1})")).WriteFile("saved.json"));
}

TEST(Serializer, ASaveThatFailsHalfwayKeepsTheOldFile)
{
    Testing::TemporaryFolder folder;
    const std::string old = "{\n\t\"Old\" : 1\n}\n";
    folder.WriteFile("fox.json", old);
    Json::Value large;
    // 4096 characters cannot fit under the limit of 1000 bytes set below, so the save must break
    // off partway.
    large["Name"] = std::string(4096, 'f');
    Testing::CapturedOutput output;
    {
        // The limit lasts only for this block. It has to be lifted before the same tree is saved
        // again further down.
        const Testing::FileSizeLimit diskFillsUp(1000);
        EXPECT_FALSE(Serializer(large).WriteFile("fox.json"));
    }
    EXPECT_EQ(output.Lines(), std::vector<std::string>{"Could not write file: fox.json: File too large"});
    // The old text is intact to the last byte, neither cut short nor mixed with the start of the
    // new one.
    EXPECT_EQ(folder.ReadFile("fox.json"), old);
    // Nothing left over from the failed attempt may stand in the way of a second save to the same
    // name.
    EXPECT_TRUE(Serializer(large).WriteFile("fox.json"));
    Serializer read;
    read.ReadFile("fox.json");
    EXPECT_EQ(read.Root, large);
}

TEST(Serializer, AnUnreadableDocumentsErrorNamesTheFile)
{
    Testing::TemporaryFolder folder;
    folder.WriteFile("levels/broken.json", "{\"a\" 1}");
    Serializer serializer;
    testing::internal::CaptureStderr();
    try
    {
        serializer.ReadFile("levels/broken.json");
        ADD_FAILURE() << "did not throw";
    }
    catch (const VantorEngine::Exception& error)
    {
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the path.
        EXPECT_EQ(error.GetInfo().rfind("levels/broken.json: ", 0), 0u) << error.GetInfo();
        EXPECT_NE(error.GetInfo().find("Missing ':'"), std::string::npos) << error.GetInfo();
    }
    testing::internal::GetCapturedStderr();
}

TEST(Serializer, OnlyRegularFilesUpToTheCapAreRead)
{
    struct Case
    {
        const char* Path;
        const char* ExpectedPart;
    };
    Testing::TemporaryFolder folder;
    folder.WriteFile("huge.json", "");
    // Sparse: one byte past the cap costs no disk.
    std::filesystem::resize_file("huge.json", Serializer::MaxFileSize + 1);
    folder.WriteFile("largest.json", "");
    std::filesystem::resize_file("largest.json", Serializer::MaxFileSize);
    // The device never reaches an end, so it has to be refused for its kind before its content is
    // read.
    const Case cases[] = {{"/dev/zero", "not a regular file"},
                          {"huge.json", "larger than"},
                          {"largest.json", "Line 1"}};
    for (const Case& c : cases)
    {
        Serializer serializer;
        testing::internal::CaptureStderr();
        try
        {
            serializer.ReadFile(c.Path);
            ADD_FAILURE() << c.Path << " did not throw";
        }
        catch (const VantorEngine::Exception& error)
        {
            EXPECT_NE(error.GetInfo().find(c.ExpectedPart), std::string::npos) << error.GetInfo();
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.Path;
    }
}

TEST(Serializer, TypedArraysSurviveAFile)
{
    const int ints[] = {-1, 2};
    const unsigned uints[] = {3u, 4000000000u};
    const float floats[] = {0.1f, -2.5f};
    const bool bools[] = {true, false};
    const std::string strings[] = {"a", "b"};
    Serializer written;
    written.WriteIntArray("Ints", ints, 2);
    written.WriteUintArray("Uints", uints, 2);
    written.WriteFloatArray("Floats", floats, 2);
    written.WriteBoolArray("Bools", bools, 2);
    written.WriteStringArray("Strings", strings, 2);
    const Serializer read = SavedAndLoaded(written);

    int readInts[2] = {};
    unsigned readUints[2] = {};
    float readFloats[2] = {};
    bool readBools[2] = {};
    // The string reader appends to the vector it is given, so the element already there must stay
    // in front of the two that are read.
    std::vector<std::string> readStrings{"kept"};
    // The number readers return how many elements they stored, at most the capacity passed as the
    // last argument.
    EXPECT_EQ(read.ReadIntArray("Ints", readInts, 2), 2u);
    EXPECT_EQ(read.ReadUintArray("Uints", readUints, 2), 2u);
    EXPECT_EQ(read.ReadFloatArray("Floats", readFloats, 2), 2u);
    EXPECT_EQ(read.ReadBoolArray("Bools", readBools, 2), 2u);
    read.ReadStringArray("Strings", readStrings);

    EXPECT_EQ(std::vector<int>(readInts, readInts + 2), std::vector<int>(ints, ints + 2));
    EXPECT_EQ(std::vector<unsigned>(readUints, readUints + 2), std::vector<unsigned>(uints, uints + 2));
    EXPECT_EQ(std::vector<float>(readFloats, readFloats + 2), std::vector<float>(floats, floats + 2));
    EXPECT_EQ(std::vector<bool>(readBools, readBools + 2), std::vector<bool>(bools, bools + 2));
    EXPECT_EQ(readStrings, (std::vector<std::string>{"kept", "a", "b"}));
}

TEST(Serializer, ArrayReadersStopAtTheBuffersCapacity)
{
    const Serializer serializer(ParseText(R"({"Ints": [1, 2, 3]})"));
    // The third element lies beyond the capacity of 2 passed below. Its 99 would be overwritten if
    // the reader followed the document's three values instead.
    int buffer[3] = {0, 0, 99};
    EXPECT_EQ(serializer.ReadIntArray("Ints", buffer, 2), 2u);
    EXPECT_EQ(buffer[1], 2);
    EXPECT_EQ(buffer[2], 99);
    EXPECT_EQ(serializer.ReadIntArray("Missing", buffer, 3), 0u);
}

TEST(Serializer, AViewReadsTheMemberAsACopyWould)
{
    const Serializer parent(ParseText(R"({"Sprite": {"Name": "fox", "Color": {"R": 0.5}}})"));
    const Serializer view = parent.ViewChild("Sprite");
    // Tree gives the tree that is read, which for a view is the parent's member, while the copy
    // has the same content in its own Root.
    EXPECT_EQ(view.Tree(), parent.GetChild("Sprite").Root);
    EXPECT_EQ(view.GetChild("Color").Root, ParseText(R"({"R": 0.5})"));
    std::string name;
    view.ReadString("Name", name);
    EXPECT_EQ(name, "fox");
    EXPECT_TRUE(parent.ViewChild("Missing").Tree().isNull());
}

TEST(Serializer, WritingToAViewGivesItACopyAndLeavesTheParentAlone)
{
    struct Case
    {
        const char* Change;
        std::function<void(Serializer&)> Apply;
        const char* Expected;
    };
    const Case cases[] = {
        {"write", [](Serializer& s) { s.WriteInt("B", 2); }, R"({"A": 1, "B": 2})"},
        {"64-bit read of a missing key",
         [](Serializer& s) {
             // Asking for a missing key adds it as null, so even this read changes the tree and
             // forces the view to take a copy first.
             std::uint64_t type = 0;
             s.ReadULongLong("Type", type);
         },
         R"({"A": 1, "Type": null})"},
        {"append", [](Serializer& s) { s.Append(Serializer(ParseText("3")), "C"); }, R"({"A": 1, "C": 3})"},
        {"clear", [](Serializer& s) { s.Clear(); }, "{}"},
    };
    for (const Case& c : cases)
    {
        // A fresh parent for each case keeps one change from reaching the next, and the view must
        // not outlive it.
        const Serializer parent(ParseText(R"({"Fields": {"A": 1}})"));
        Serializer view = parent.ViewChild("Fields");
        c.Apply(view);
        EXPECT_EQ(view.Root, ParseText(c.Expected)) << c.Change;
        // After a change the view reads its own Root, so both must give the same tree.
        EXPECT_EQ(view.Tree(), view.Root) << c.Change;
        EXPECT_EQ(parent.Root, ParseText(R"({"Fields": {"A": 1}})")) << c.Change;
    }
}

TEST(Serializer, CopiesOfAViewOwnTheirTree)
{
    // The parent lives on the heap so that it can be destroyed while the copies are still in use.
    auto parent = std::make_unique<Serializer>(ParseText(R"({"Fields": {"A": 1}})"));
    const Serializer view = parent->ViewChild("Fields");
    // Copy construction and assignment are separate paths, and each must take over the content
    // instead of the reference to the parent.
    const Serializer copy(view);
    Serializer assigned;
    assigned = view;
    // From here on the view must not be read, because the tree it refers to is gone.
    parent.reset();
    EXPECT_EQ(copy.Root, ParseText(R"({"A": 1})"));
    EXPECT_EQ(assigned.Root, ParseText(R"({"A": 1})"));
}

TEST(Serializer, AViewOfATemporaryOwnsWhatItReads)
{
    const Serializer document(ParseText(R"({"A": {"B": {"C": 7}}})"));
    // The child is a temporary that dies at the end of this statement. A view that merely referred
    // to it would dangle on the next line, so it has to keep the data itself.
    const Serializer view = document.GetChild("A").ViewChild("B");
    int c = 0;
    view.ReadInt("C", c);
    EXPECT_EQ(c, 7);
    // A view of a temporary view still reads the tree it came from.
    EXPECT_EQ(&document.ViewChild("A").ViewChild("B").Tree(), &document.Root["A"]["B"]);
}
