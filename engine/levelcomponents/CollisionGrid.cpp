#include "engine/levelcomponents/CollisionGrid.h"

#include <algorithm>
#include <cmath>

namespace VantorEngine
{
namespace
{
// A box reaching more cells than this is found by every search instead: the
// few floors and walls of a level that span it.
constexpr std::int64_t MostCellsPerBox = 64;
// Cell coordinates stay well inside 32 bits.
constexpr float CellLimit = 1073741824.0f;

// floor(value) for values within CellLimit, without the library call.
std::int32_t CellOf(float value)
{
    const auto truncated = static_cast<std::int32_t>(value);
    return value < static_cast<float>(truncated) ? truncated - 1 : truncated;
}

// A search mostly finds a handful of boxes, where an insertion sort beats the
// library's.
void SortFew(std::vector<int>& found)
{
    if (found.size() > 16)
    {
        std::sort(found.begin(), found.end());
        return;
    }
    for (std::size_t i = 1; i < found.size(); ++i)
    {
        const int value = found[i];
        std::size_t j = i;
        for (; j > 0 && found[j - 1] > value; --j)
            found[j] = found[j - 1];
        found[j] = value;
    }
}
}

bool CollisionGrid::Span::operator==(const Span& other) const
{
    return Left == other.Left && Bottom == other.Bottom && Right == other.Right && Top == other.Top;
}

bool CollisionGrid::Span::Holds(std::int32_t x, std::int32_t y) const
{
    return Left <= x && x <= Right && Bottom <= y && y <= Top;
}

bool CollisionGrid::Span::IsEverywhere() const
{
    return Left > Right;
}

std::int64_t CollisionGrid::Span::CellCount() const
{
    return (static_cast<std::int64_t>(Right) - Left + 1) * (static_cast<std::int64_t>(Top) - Bottom + 1);
}

void CollisionGrid::Reset(const std::vector<Box>& boxes)
{
    // Cells twice the median box: most boxes then reach one to four cells,
    // and a frame's move mostly stays within them.
    Sizes.clear();
    for (const Box& box : boxes)
    {
        const float size = std::max(std::abs(box.Right - box.Left), std::abs(box.Top - box.Bottom));
        if (std::isfinite(size))
            Sizes.push_back(size);
    }
    float cellSize = 0.0f;
    if (!Sizes.empty())
    {
        const auto middle = Sizes.begin() + static_cast<std::ptrdiff_t>(Sizes.size() / 2);
        std::nth_element(Sizes.begin(), middle, Sizes.end());
        cellSize = 2.0f * *middle;
    }
    CellsPerUnit = cellSize > 0.0f && std::isfinite(cellSize) ? 1.0f / cellSize : 1.0f;

    Spans.resize(boxes.size());
    FoundBy.resize(boxes.size(), 0);
    std::int64_t cells = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i)
    {
        Spans[i] = SpanOf(boxes[i], MostCellsPerBox);
        if (!Spans[i].IsEverywhere())
            cells += Spans[i].CellCount();
    }
    std::size_t buckets = 16;
    while (static_cast<std::int64_t>(buckets) < 2 * cells)
        buckets *= 2;
    Heads.assign(buckets, -1);
    Nodes.clear();
    Everywhere.clear();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        List(static_cast<int>(i), Spans[i], NoCells);
}

void CollisionGrid::Place(int index, const Box& edges)
{
    const Span span = SpanOf(edges, MostCellsPerBox);
    const Span old = Spans[index];
    if (span == old)
        return;
    Spans[index] = span;
    List(index, span, old);
}

void CollisionGrid::Find(const Box& area, int after, std::vector<int>& found)
{
    found.clear();
    // A search through more cells than there are boxes is no quicker than
    // the whole list.
    const auto count = static_cast<std::int64_t>(Spans.size());
    const Span span = SpanOf(area, std::max(MostCellsPerBox, count));
    if (span.IsEverywhere())
    {
        FindAll(after, found);
        return;
    }
    if (++Search == 0)
    {
        std::fill(FoundBy.begin(), FoundBy.end(), 0);
        Search = 1;
    }
    const auto take = [this, after, &found](std::int32_t box) {
        if (box <= after || FoundBy[box] == Search)
            return;
        FoundBy[box] = Search;
        found.push_back(box);
    };
    for (std::int32_t y = span.Bottom; y <= span.Top; ++y)
    {
        for (std::int32_t x = span.Left; x <= span.Right; ++x)
        {
            for (std::int32_t node = Heads[Bucket(x, y)]; node >= 0; node = Nodes[node].Next)
            {
                const Node& listed = Nodes[node];
                if (listed.X == x && listed.Y == y)
                    take(listed.Box);
            }
        }
    }
    for (std::int32_t box : Everywhere)
        take(box);
    SortFew(found);
}

CollisionGrid::Span CollisionGrid::SpanOf(const Box& box, std::int64_t mostCells) const
{
    // Edges may come in either order (a negative scale swaps them); the
    // overlap test then still only holds for areas across both.
    const float left = std::min(box.Left, box.Right) * CellsPerUnit;
    const float right = std::max(box.Left, box.Right) * CellsPerUnit;
    const float bottom = std::min(box.Bottom, box.Top) * CellsPerUnit;
    const float top = std::max(box.Bottom, box.Top) * CellsPerUnit;
    // Not a number fails these as well; such a box overlaps nothing anyway.
    if (!(left >= -CellLimit && right <= CellLimit && bottom >= -CellLimit && top <= CellLimit))
        return NoCells;
    const Span span{CellOf(left), CellOf(bottom), CellOf(right), CellOf(top)};
    return span.CellCount() > mostCells ? NoCells : span;
}

void CollisionGrid::List(int index, const Span& span, const Span& old)
{
    if (span.IsEverywhere())
    {
        Everywhere.push_back(index);
        return;
    }
    for (std::int32_t y = span.Bottom; y <= span.Top; ++y)
    {
        for (std::int32_t x = span.Left; x <= span.Right; ++x)
        {
            if (old.Holds(x, y))
                continue;
            std::int32_t& head = Heads[Bucket(x, y)];
            Nodes.push_back(Node{index, x, y, head});
            head = static_cast<std::int32_t>(Nodes.size() - 1);
        }
    }
}

std::size_t CollisionGrid::Bucket(std::int32_t x, std::int32_t y) const
{
    const std::uint32_t hash = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(y) * 0x85EBCA77u;
    return (hash ^ (hash >> 15)) & (Heads.size() - 1);
}

void CollisionGrid::FindAll(int after, std::vector<int>& found) const
{
    for (int box = after + 1; box < static_cast<int>(Spans.size()); ++box)
        found.push_back(box);
}
}
