#pragma once

#include <cstdint>
#include <vector>

#include "engine/components/Collision.h"

namespace VantorEngine
{
// Narrows a search among many boxes to those that may overlap an area. The
// plane is cut into square cells and each box is listed under every cell it
// reaches, so an area looks only at the lists of its own cells. Boxes are
// known by their index in the caller's list and found in increasing index
// order, so a search meets the boxes it would meet walking the whole list, in
// the same order, less some that cannot overlap. A box too large for cells,
// or too far out, is found by every search. Keeps its storage from one Reset
// to the next.
class CollisionGrid
{
public:
    using Box = Components::Collision::Box;

    // Forgets every box, sizes the cells for these ones and lists them; box i
    // is boxes[i].
    void Reset(const std::vector<Box>& boxes);

    // Box index now lies at edges.
    void Place(int index, const Box& edges);

    // Replaces found with the indices above after of the boxes listed under
    // the cells of area since Reset, in increasing order: every box whose
    // edges overlap area, touching included, and maybe some more.
    void Find(const Box& area, int after, std::vector<int>& found);

private:
    // A rectangle of cells, bounds included; Left above Right means no cells
    // (the box is found everywhere).
    struct Span
    {
        std::int32_t Left;
        std::int32_t Bottom;
        std::int32_t Right;
        std::int32_t Top;

        bool operator==(const Span& other) const;
        bool Holds(std::int32_t x, std::int32_t y) const;
        bool IsEverywhere() const;
        std::int64_t CellCount() const;
    };
    static constexpr Span NoCells{1, 0, 0, 0};
    // One box listed under one cell. A box that moves keeps its old nodes
    // until Reset: a search may find it there too, which costs only a test.
    struct Node
    {
        std::int32_t Box;
        std::int32_t X;
        std::int32_t Y;
        std::int32_t Next;
    };

    // The cells box reaches; none when they are more than mostCells or out
    // of range.
    Span SpanOf(const Box& box, std::int64_t mostCells) const;
    // Lists index under the cells of span that old does not hold.
    void List(int index, const Span& span, const Span& old);
    std::size_t Bucket(std::int32_t x, std::int32_t y) const;
    void FindAll(int after, std::vector<int>& found) const;

    float CellsPerUnit = 1.0f;
    std::vector<Span> Spans;
    // Cells share buckets by hash; each bucket heads a chain of Nodes.
    std::vector<std::int32_t> Heads;
    std::vector<Node> Nodes;
    // Boxes that had no cells at some point since Reset.
    std::vector<std::int32_t> Everywhere;
    // Marks the boxes already found by the current search.
    std::vector<std::uint32_t> FoundBy;
    std::uint32_t Search = 0;
    std::vector<float> Sizes;
};
}
