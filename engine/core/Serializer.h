#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include <json/json.h>

#include "engine/core/Exception.h"
#include "engine/core/OutOfMemory.h"

namespace VantorEngine
{
class Vec3;

// A value wrapper around one JSON tree: loads and saves whole files, gives
// typed access to the members of one object, and moves copies of subtrees
// between wrappers. No wrapper ever refers into another one's tree, except a
// view (ViewChild), which only reads until it is first written to. This and
// ArraySerializer are the only code that touches the JSON library.
class Serializer
{
public:
    Serializer() = default;
    // A copy owns its tree, even when other is a view.
    Serializer(const Serializer& other);
    // Takes over other's tree, or other's view.
    Serializer(Serializer&& other) noexcept = default;
    // Wraps a copy of root.
    explicit Serializer(const Json::Value& root);
    virtual ~Serializer() = default;

    // Replaces Root with a deep copy of the other's.
    virtual Serializer& operator=(const Serializer& other);

    // Files are outside input: anything longer than this is refused.
    static constexpr std::size_t MaxFileSize = std::size_t(64) << 20;

    // False, with "File not found: " + path printed, when nothing is at path;
    // Root is then left as it was. A document that does not parse, or that is
    // not a regular file of at most MaxFileSize bytes, throws an Exception
    // that names the path and why; nothing is printed here, the catcher
    // prints it. Memory that runs out meanwhile throws an OutOfMemory
    // naming the path, never the syntax error the library may make of it.
    bool ReadFile(const std::string& path);

    // Reads the file at path as ReadFile does and hands the document to read,
    // also when the file is missing (the document is then empty). A value of
    // the wrong kind stops the reading as a syntax error does, and like it
    // names the file, so the one line a failure leaves behind says where to
    // look; so does memory running out, as an OutOfMemory. Returns what
    // ReadFile returned.
    template <typename Read>
    static bool ReadFileThen(const std::string& path, Read read);
    // Hands document, read earlier from the file at path, to read, naming
    // the file in a failure as ReadFileThen does.
    template <typename Read>
    static void ReadNamingFile(const std::string& path, Serializer& document, Read read);

    // Tab-indented, keys sorted, one line feed at the end. The old file is
    // replaced whole or not at all: false, with a line naming the file and
    // why (FileSystem::WriteFile) and the old file kept, when not written.
    bool WriteFile(const std::string& path) const;

    // A copy of the named member; a null tree when it is missing.
    Serializer GetChild(const std::string& name) const;
    // The named member as GetChild gives it, but without the copy: a view
    // that reads this wrapper's tree, so it must not outlive this wrapper nor
    // see it changed. Writing to the view first gives it a copy of its own.
    // Loading reads every subtree once, and copying each on the way down
    // would cost more than parsing the file.
    Serializer ViewChild(const std::string& name) const&;
    // On a wrapper about to be dropped a view would outlive the tree it
    // reads: a temporary owner hands over the member as a tree of the
    // result's own, while a temporary view still views its longer-lived tree.
    Serializer ViewChild(const std::string& name) &&;

    // The named member becomes a copy of child's tree, replacing it whole.
    void Append(const Serializer& child, const std::string& name);

    std::vector<std::string> GetMemberNames() const;
    void Clear();

    // Writers create the member or replace its value.
    void WriteInt(const std::string& name, int value);
    void WriteUint(const std::string& name, unsigned value);
    void WriteULongLong(const std::string& name, std::uint64_t value);
    // Stored as a double, so 0.1f is saved as 0.10000000149011612.
    void WriteFloat(const std::string& name, float value);
    void WriteString(const std::string& name, const std::string& value);
    void WriteBool(const std::string& name, bool value);
    // Stores x and y as {"X", "Y"}; w is not stored.
    void WriteVec(const std::string& name, const Vec3& value);

    // Readers always assign the destination: a missing key reads as the zero
    // of the type. A value of the wrong kind raises the library's logic error.
    void ReadInt(const std::string& name, int& value) const;
    void ReadUint(const std::string& name, unsigned& value) const;
    // Reads through the tree's creating access, so a missing key is left
    // behind as a null member.
    void ReadULongLong(const std::string& name, std::uint64_t& value);
    void ReadFloat(const std::string& name, float& value) const;
    void ReadString(const std::string& name, std::string& value) const;
    void ReadBool(const std::string& name, bool& value) const;
    // Fills components 0 and 1; w keeps its value.
    void ReadVec(const std::string& name, Vec3& value) const;

    void WriteIntArray(const std::string& name, const int* values, unsigned count);
    void WriteUintArray(const std::string& name, const unsigned* values, unsigned count);
    void WriteFloatArray(const std::string& name, const float* values, unsigned count);
    void WriteStringArray(const std::string& name, const std::string* values, unsigned count);
    void WriteBoolArray(const std::string& name, const bool* values, unsigned count);

    // Copy the stored array into buffer, at most capacity elements, and
    // return how many were copied.
    unsigned ReadIntArray(const std::string& name, int* buffer, unsigned capacity) const;
    unsigned ReadUintArray(const std::string& name, unsigned* buffer, unsigned capacity) const;
    unsigned ReadFloatArray(const std::string& name, float* buffer, unsigned capacity) const;
    unsigned ReadBoolArray(const std::string& name, bool* buffer, unsigned capacity) const;

    // Appends every element of the stored array to list.
    void ReadStringArray(const std::string& name, std::vector<std::string>& list) const;

    // What the readers read: Root, or the viewed tree.
    const Json::Value& Tree() const;

    // The tree of a wrapper that owns one; a view leaves it null and reads
    // through Tree().
    Json::Value Root;

protected:
    // A view of tree, which belongs to another wrapper.
    static Serializer ViewOf(const Json::Value& tree);

    // What the writers write: Root, after a view has copied what it viewed.
    Json::Value& Writable();

    // True for a view, whose tree belongs to another wrapper.
    bool IsView() const;

private:
    const Json::Value* Viewed = nullptr;
};

template <typename Read>
bool Serializer::ReadFileThen(const std::string& path, Read read)
{
    Serializer document;
    const bool found = document.ReadFile(path);
    ReadNamingFile(path, document, read);
    return found;
}

template <typename Read>
void Serializer::ReadNamingFile(const std::string& path, Serializer& document, Read read)
{
    try
    {
        read(document);
    }
    catch (const std::bad_alloc& failure)
    {
        OutOfMemory::Rethrow(failure, path);
    }
    catch (const std::exception& failure)
    {
        throw Exception(path + ": " + failure.what());
    }
}
}
