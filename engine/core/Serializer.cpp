#include "engine/core/Serializer.h"

#include <algorithm>
#include <memory>
#include <new>
#include <sstream>
#include <utility>

#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/core/OutOfMemory.h"
#include "engine/math/Vec3.h"
#include "engine/modules/FileSystem.h"
#include "engine/platform/Files.h"
#include "engine/platform/Heap.h"

namespace VantorEngine
{
namespace
{
template <typename T>
Json::Value ToArray(const T* values, unsigned count)
{
    Json::Value array(Json::arrayValue);
    for (unsigned i = 0; i < count; ++i)
        array.append(Json::Value(values[i]));
    return array;
}

// The buffer's capacity bounds the copy: a file may hold a longer array than
// the caller expects.
template <typename T, typename Convert>
unsigned CopyArray(const Json::Value& array, T* buffer, unsigned capacity, Convert convert)
{
    const unsigned count = std::min(array.size(), capacity);
    for (unsigned i = 0; i < count; ++i)
        buffer[i] = convert(array[i]);
    return count;
}

// An Exception naming the file, so the one line a fatal failure leaves
// behind says which file to look at. Whoever catches it prints it: printed
// here as well, the reason would be said twice.
[[noreturn]] void Refuse(const std::string& path, const std::string& reason)
{
    throw Exception(path + ": " + reason);
}

// The library's syntax error on one line: it writes "* Line 1, Column 7",
// a line feed and the indented message, and its other errors end with no
// line feed at all.
std::string ReaderMessage(const std::string& text)
{
    std::istringstream lines(text);
    std::string message;
    std::string line;
    while (std::getline(lines, line))
    {
        const std::size_t start = line.find_first_not_of(" *");
        if (start != std::string::npos)
            message += (message.empty() ? "" : ": ") + line.substr(start);
    }
    return message;
}

// The whole file, refusing what never ends or outgrows any real document
// (a device, a pipe, a file gone wild) before it fills the memory.
std::string ReadText(const std::string& path)
{
    Platform::Files::Reading reading = Platform::Files::ReadFile(path, Serializer::MaxFileSize);
    if (reading.Result != Platform::Files::Reading::Outcome::Read)
        Refuse(path, reading.Why);
    return std::move(reading.Contents);
}

Json::Value Parse(const std::string& path)
{
    const std::string text = ReadText(path);
    // The library turns some memory it cannot have into a syntax error (a
    // number its stream could not read "is not a number"): an allocation
    // that failed meanwhile tells memory that ran out from a malformed file.
    Platform::Heap::CountFailedAllocations();
    const unsigned long failedBefore = Platform::Heap::FailedAllocations();
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    Json::Value document;
    std::string errors;
    bool parsed = false;
    try
    {
        parsed = reader->parse(text.data(), text.data() + text.size(), &document, &errors);
    }
    catch (const Json::RuntimeError& error)
    {
        // Nesting deeper than the library allows.
        errors = error.what();
    }
    if (Platform::Heap::FailedAllocations() != failedBefore)
        throw OutOfMemory(path);
    if (!parsed)
        Refuse(path, ReaderMessage(errors));
    return document;
}
}

Serializer::Serializer(const Serializer& other)
    : Root(other.Tree())
{
}

Serializer::Serializer(const Json::Value& root)
    : Root(root)
{
}

Serializer& Serializer::operator=(const Serializer& other)
{
    // The copy is made before the old tree goes, so other may view into it.
    Root = other.Tree();
    Viewed = nullptr;
    return *this;
}

Serializer Serializer::ViewOf(const Json::Value& tree)
{
    Serializer view;
    view.Viewed = &tree;
    return view;
}

const Json::Value& Serializer::Tree() const
{
    return Viewed ? *Viewed : Root;
}

bool Serializer::IsView() const
{
    return Viewed != nullptr;
}

Json::Value& Serializer::Writable()
{
    if (Viewed)
    {
        Root = *Viewed;
        Viewed = nullptr;
    }
    return Root;
}

bool Serializer::ReadFile(const std::string& path)
{
    try
    {
        if (!Platform::Files::Exists(path))
        {
            Log::Line("File not found: " + path);
            return false;
        }
        Root = Parse(path);
    }
    catch (const std::bad_alloc& failure)
    {
        OutOfMemory::Rethrow(failure, path);
    }
    Viewed = nullptr;
    return true;
}

bool Serializer::WriteFile(const std::string& path) const
{
    std::ostringstream text;
    text << Tree() << '\n';
    return Modules::FileSystem::WriteFile(path, text.str());
}

Serializer Serializer::GetChild(const std::string& name) const
{
    return Serializer(Tree()[name]);
}

Serializer Serializer::ViewChild(const std::string& name) const&
{
    return ViewOf(Tree()[name]);
}

Serializer Serializer::ViewChild(const std::string& name) &&
{
    if (IsView())
        return ViewOf(Tree()[name]);
    // Fails on a tree that is not an object just as the reading access does.
    Serializer owner;
    owner.Root = std::move(Root[name]);
    return owner;
}

void Serializer::Append(const Serializer& child, const std::string& name)
{
    Writable()[name] = child.Tree();
}

std::vector<std::string> Serializer::GetMemberNames() const
{
    return Tree().getMemberNames();
}

void Serializer::Clear()
{
    // The library only empties containers; anything else becomes null.
    Json::Value& tree = Writable();
    if (tree.isObject() || tree.isArray())
        tree.clear();
    else
        tree = Json::Value();
}

void Serializer::WriteInt(const std::string& name, int value)
{
    Writable()[name] = value;
}

void Serializer::WriteUint(const std::string& name, unsigned value)
{
    Writable()[name] = value;
}

void Serializer::WriteULongLong(const std::string& name, std::uint64_t value)
{
    Writable()[name] = Json::UInt64(value);
}

void Serializer::WriteFloat(const std::string& name, float value)
{
    Writable()[name] = static_cast<double>(value);
}

void Serializer::WriteString(const std::string& name, const std::string& value)
{
    Writable()[name] = value;
}

void Serializer::WriteBool(const std::string& name, bool value)
{
    Writable()[name] = value;
}

void Serializer::WriteVec(const std::string& name, const Vec3& value)
{
    Json::Value& vec = Writable()[name];
    vec["X"] = static_cast<double>(value[0]);
    vec["Y"] = static_cast<double>(value[1]);
}

void Serializer::ReadInt(const std::string& name, int& value) const
{
    value = Tree()[name].asInt();
}

void Serializer::ReadUint(const std::string& name, unsigned& value) const
{
    value = Tree()[name].asUInt();
}

void Serializer::ReadULongLong(const std::string& name, std::uint64_t& value)
{
    // Only a missing key changes the tree, so a view keeps viewing otherwise;
    // anything but an object fails in the creating access, as it always has.
    const Json::Value& tree = Tree();
    const Json::Value* found = tree.isObject() ? tree.find(name.data(), name.data() + name.size()) : nullptr;
    value = found ? found->asUInt64() : Writable()[name].asUInt64();
}

void Serializer::ReadFloat(const std::string& name, float& value) const
{
    value = Tree()[name].asFloat();
}

void Serializer::ReadString(const std::string& name, std::string& value) const
{
    value = Tree()[name].asString();
}

void Serializer::ReadBool(const std::string& name, bool& value) const
{
    value = Tree()[name].asBool();
}

void Serializer::ReadVec(const std::string& name, Vec3& value) const
{
    const Json::Value& vec = Tree()[name];
    value[0] = vec["X"].asFloat();
    value[1] = vec["Y"].asFloat();
}

void Serializer::WriteIntArray(const std::string& name, const int* values, unsigned count)
{
    Writable()[name] = ToArray(values, count);
}

void Serializer::WriteUintArray(const std::string& name, const unsigned* values, unsigned count)
{
    Writable()[name] = ToArray(values, count);
}

void Serializer::WriteFloatArray(const std::string& name, const float* values, unsigned count)
{
    Writable()[name] = ToArray(values, count);
}

void Serializer::WriteStringArray(const std::string& name, const std::string* values, unsigned count)
{
    Writable()[name] = ToArray(values, count);
}

void Serializer::WriteBoolArray(const std::string& name, const bool* values, unsigned count)
{
    Writable()[name] = ToArray(values, count);
}

unsigned Serializer::ReadIntArray(const std::string& name, int* buffer, unsigned capacity) const
{
    return CopyArray(Tree()[name], buffer, capacity, [](const Json::Value& v) { return v.asInt(); });
}

unsigned Serializer::ReadUintArray(const std::string& name, unsigned* buffer, unsigned capacity) const
{
    return CopyArray(Tree()[name], buffer, capacity, [](const Json::Value& v) { return v.asUInt(); });
}

unsigned Serializer::ReadFloatArray(const std::string& name, float* buffer, unsigned capacity) const
{
    return CopyArray(Tree()[name], buffer, capacity, [](const Json::Value& v) { return v.asFloat(); });
}

unsigned Serializer::ReadBoolArray(const std::string& name, bool* buffer, unsigned capacity) const
{
    return CopyArray(Tree()[name], buffer, capacity, [](const Json::Value& v) { return v.asBool(); });
}

void Serializer::ReadStringArray(const std::string& name, std::vector<std::string>& list) const
{
    for (const Json::Value& element : Tree()[name])
        list.push_back(element.asString());
}
}
