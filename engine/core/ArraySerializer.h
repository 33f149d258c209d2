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
    // Takes over the tree, or the view, of a wrapper about to be dropped.
    explicit ArraySerializer(Serializer&& serializer);

    using Serializer::operator=;

    // Appends a copy of element's tree; a null list becomes a list of one.
    void Append(const Serializer& element);

    // Appends every object of items (pointers to persistent objects), each
    // written into an element of its own; a filter can leave some out.
    template <typename Items>
    void AppendAll(const Items& items);
    template <typename Items, typename Filter>
    void AppendAll(const Items& items, Filter keep);

    // A copy of element index. This form extends the list with nulls up to
    // index, so callers stay below Size().
    Serializer operator[](unsigned index);
    // A copy of element index that never changes the list: null past the end.
    Serializer operator[](unsigned index) const;
    // Element index of a list as a view (see Serializer::ViewChild), for
    // callers that stay below Size(). A tree that is not a list fails as the
    // changing access does.
    Serializer ViewElement(unsigned index) const&;
    // On a list about to be dropped: a copy of the element, unless the list
    // is itself a view of a longer-lived tree.
    Serializer ViewElement(unsigned index) &&;

    unsigned Size() const;
};

template <typename Items>
void ArraySerializer::AppendAll(const Items& items)
{
    AppendAll(items, [](const auto&) { return true; });
}

template <typename Items, typename Filter>
void ArraySerializer::AppendAll(const Items& items, Filter keep)
{
    for (const auto& item : items)
    {
        if (!keep(item))
            continue;
        Serializer element;
        item->Serialize(element);
        Append(element);
    }
}
}
