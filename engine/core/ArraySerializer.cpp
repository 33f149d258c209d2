#include "engine/core/ArraySerializer.h"

namespace VantorEngine
{
ArraySerializer::ArraySerializer(const Serializer& serializer)
    : Serializer(serializer)
{
}

void ArraySerializer::Append(const Serializer& element)
{
    Root.append(element.Root);
}

Serializer ArraySerializer::operator[](unsigned index)
{
    return Serializer(Root[index]);
}

Serializer ArraySerializer::operator[](unsigned index) const
{
    return Serializer(Root[index]);
}

unsigned ArraySerializer::Size() const
{
    return Root.size();
}
}
