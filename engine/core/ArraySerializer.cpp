#include "engine/core/ArraySerializer.h"

#include <utility>

namespace VantorEngine
{
ArraySerializer::ArraySerializer(const Serializer& serializer)
    : Serializer(serializer)
{
}

ArraySerializer::ArraySerializer(Serializer&& serializer)
    : Serializer(std::move(serializer))
{
}

void ArraySerializer::Append(const Serializer& element)
{
    Writable().append(element.Tree());
}

Serializer ArraySerializer::operator[](unsigned index)
{
    return Serializer(Writable()[index]);
}

Serializer ArraySerializer::operator[](unsigned index) const
{
    return Serializer(Tree()[index]);
}

Serializer ArraySerializer::ViewElement(unsigned index) &&
{
    Serializer element = ViewElement(index);
    if (IsView())
        return element;
    return Serializer(std::as_const(element));
}

Serializer ArraySerializer::ViewElement(unsigned index) const&
{
    const Json::Value& list = Tree();
    // Fail through the library's changing access, on a throwaway copy: its
    // wording differs from the reading access's, and players' logs have
    // always shown it.
    if (!list.isNull() && !list.isArray())
        static_cast<void>(Json::Value(list)[index]);
    return ViewOf(list[index]);
}

unsigned ArraySerializer::Size() const
{
    return Tree().size();
}
}
