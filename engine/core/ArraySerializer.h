#pragma once

#include "engine/core/Serializer.h"

namespace VantorEngine
{
// A Serializer whose tree is a list. A list saved with no elements is null,
// and null counts as a list of size 0.
class ArraySerializer : public Serializer
{
public:
    ArraySerializer() = default;
    explicit ArraySerializer(const Serializer& serializer);

    using Serializer::operator=;

    // Appends a copy of element's tree; a null list becomes a list of one.
    void Append(const Serializer& element);

    // A copy of element index. This form extends the list with nulls up to
    // index, so callers stay below Size().
    Serializer operator[](unsigned index);
    // A copy of element index that never changes the list: null past the end.
    Serializer operator[](unsigned index) const;

    unsigned Size() const;
};
}
