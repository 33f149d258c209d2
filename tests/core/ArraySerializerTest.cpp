/*
 * Checks a JSON list wrapper, mostly through the round trip of taking a child out of an owner,
 * appending to it and storing it back under the same key. The tests cover order, copying, growth
 * on access and views of single elements. Where an access is expected to throw, the error's text
 * is captured so that two ways of access can be compared.
 */
#include "engine/core/ArraySerializer.h"

#include <gtest/gtest.h>

using VantorEngine::ArraySerializer;
using VantorEngine::Serializer;

namespace
{
Serializer Named(const std::string& name)
{
    Serializer element;
    element.WriteString("Name", name);
    return element;
}

// Saves a list the way every persistent object does: start from what the
// wrapper already holds under the key, append, store it back.
void SaveList(Serializer& owner, const std::vector<std::string>& names)
{
    ArraySerializer list(owner.GetChild("Entities"));
    for (const std::string& name : names)
        list.Append(Named(name));
    // Storing replaces the child under the key: after A and B, saving C gives A, B, C and not A,
    // B, A, B, C.
    owner.Append(list, "Entities");
}

std::vector<std::string> LoadList(const Serializer& owner)
{
    const ArraySerializer list(owner.GetChild("Entities"));
    std::vector<std::string> names;
    for (unsigned i = 0; i < list.Size(); ++i)
    {
        std::string name;
        list[i].ReadString("Name", name);
        names.push_back(name);
    }
    return names;
}

template <typename Access>
std::string FailureOf(Access access)
{
    try
    {
        access();
    }
    catch (const Json::LogicError& error)
    {
        return error.what();
    }
    // Reached only if nothing was thrown. Exceptions other than Json::LogicError pass through to
    // the test.
    return "no failure";
}
}

TEST(ArraySerializer, EmptyListIsStoredAsNullAndReadsAsEmpty)
{
    Serializer owner;
    SaveList(owner, {});
    // Must come before the next check, because operator[] on a non-const Json::Value creates a
    // missing key as null.
    EXPECT_TRUE(owner.Root.isMember("Entities"));
    EXPECT_TRUE(owner.Root["Entities"].isNull());
    EXPECT_TRUE(LoadList(owner).empty());
}

TEST(ArraySerializer, ListsKeepOrderAndASecondSaveExtendsThem)
{
    Serializer owner;
    SaveList(owner, {"A", "B"});
    EXPECT_EQ(LoadList(owner), (std::vector<std::string>{"A", "B"}));
    SaveList(owner, {"C"});
    EXPECT_EQ(LoadList(owner), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(ArraySerializer, ElementsAreCopies)
{
    ArraySerializer list;
    list.Append(Named("A"));
    Serializer element = list[0];
    element.WriteString("Name", "changed");
    std::string name;
    list[0].ReadString("Name", name);
    EXPECT_EQ(name, "A");
}

TEST(ArraySerializer, OnlyTheChangingAccessExtendsTheList)
{
    ArraySerializer list;
    list.Append(Named("A"));
    const ArraySerializer& constant = list;
    EXPECT_TRUE(constant[3].Root.isNull());
    EXPECT_EQ(list.Size(), 1u);
    // Reading index 3 through the non-const list fills the gap with nulls, so the size goes from 1
    // to 4.
    EXPECT_TRUE(list[3].Root.isNull());
    EXPECT_EQ(list.Size(), 4u);
}

TEST(ArraySerializer, AssignmentFromAPlainSerializerCopiesTheTree)
{
    ArraySerializer list;
    Serializer source;
    source.Root.append(1);
    list = source;
    // Changing the source after the assignment shows that the two trees are separate: the list
    // still has 1 element.
    source.Root.append(2);
    EXPECT_EQ(list.Size(), 1u);
}

TEST(ArraySerializer, ViewedElementsReadLikeCopies)
{
    Serializer owner;
    SaveList(owner, {"A", "B"});
    const ArraySerializer list(owner.ViewChild("Entities"));
    ASSERT_EQ(list.Size(), 2u);
    for (unsigned i = 0; i < list.Size(); ++i)
        EXPECT_EQ(list.ViewElement(i).Tree(), list[i].Root);
}

TEST(ArraySerializer, ViewingInAnythingButAListFailsAsTheChangingAccessDoes)
{
    for (const Serializer& tree : {Named("A"), Serializer(Json::Value("text")), Serializer(Json::Value(3))})
    {
        ArraySerializer list(tree);
        const std::string expected = FailureOf([&list] { list[0]; });
        // Without this, two accesses that both succeed would compare as equal and the test would
        // pass.
        EXPECT_NE(expected, "no failure");
        EXPECT_EQ(FailureOf([&list] { list.ViewElement(0); }), expected);
    }
}

TEST(ArraySerializer, AViewedElementOfATemporaryOwnsWhatItReads)
{
    Serializer owner;
    SaveList(owner, {"A", "B"});
    // The temporary list is destroyed at the end of this statement, so an element that merely
    // pointed into it would dangle when read below.
    const Serializer element = ArraySerializer(owner.GetChild("Entities")).ViewElement(1);
    EXPECT_EQ(element.Tree(), ArraySerializer(owner.GetChild("Entities"))[1].Root);
}
