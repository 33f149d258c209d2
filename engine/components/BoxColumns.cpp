#include "engine/components/BoxColumns.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace VantorEngine::Components
{
namespace
{
// A box reaching more columns than this is tried by every search instead:
// the odd long slab over many crates.
constexpr std::int32_t MostColumnsPerBox = 64;
}

void BoxColumns::Reset(const std::vector<Box>& boxes)
{
    // Columns twice the median width, so that most boxes reach one or two
    // and a search about a box's width looks at two or three; but never
    // much more than two columns a box, however far apart the boxes lie.
    Widths.clear();
    float leftmost = std::numeric_limits<float>::infinity();
    float rightmost = -std::numeric_limits<float>::infinity();
    for (const Box& box : boxes)
    {
        if (!std::isfinite(box.Left) || !std::isfinite(box.Right))
            continue;
        Widths.push_back(box.Right - box.Left);
        leftmost = std::min(leftmost, box.Left);
        rightmost = std::max(rightmost, box.Right);
    }
    float width = 0.0f;
    if (!Widths.empty())
    {
        const auto middle = Widths.begin() + static_cast<std::ptrdiff_t>(Widths.size() / 2);
        std::nth_element(Widths.begin(), middle, Widths.end());
        width = 2.0f * *middle;
    }
    const auto count = static_cast<float>(Widths.size());
    const float spread = (rightmost - leftmost) / (2.0f * count + 1.0f);
    if (!(width >= spread))
        width = spread;
    LeftEdge = Widths.empty() ? 0.0f : leftmost;
    // Boxes at one spot, of no width, share one column.
    ColumnsPerUnit = width > 0.0f && std::isfinite(1.0f / width) ? 1.0f / width : 1.0f;
    LastColumn = static_cast<std::int32_t>(std::min<std::size_t>(2 * Widths.size() + 2, 1u << 30));

    // Counted per column, then placed from the last box back, so that each
    // column keeps the boxes' order.
    Everywhere.clear();
    Reaches.clear();
    Starts.assign(static_cast<std::size_t>(LastColumn) + 2, 0);
    for (std::size_t i = 0; i < boxes.size(); ++i)
    {
        const Box& box = boxes[i];
        std::int32_t from = 0;
        std::int32_t to = 0;
        if (!std::isfinite(box.Left) || !std::isfinite(box.Right) || !ColumnAt(box.Left, from) ||
            !ColumnAt(box.Right, to) || to - from >= MostColumnsPerBox)
        {
            Everywhere.push_back(Filed{0, static_cast<std::uint32_t>(i), box.Left, box.Right, box.Bottom});
            from = 1;
            to = 0;
        }
        Reaches.push_back(from);
        Reaches.push_back(to);
        for (std::int32_t column = from; column <= to; ++column)
            ++Starts[static_cast<std::size_t>(column)];
    }
    for (std::size_t column = 1; column < Starts.size(); ++column)
        Starts[column] += Starts[column - 1];
    Columns.resize(Starts.back());
    for (std::size_t i = boxes.size(); i-- > 0;)
    {
        const Box& box = boxes[i];
        const std::int32_t from = Reaches[2 * i];
        for (std::int32_t column = from; column <= Reaches[2 * i + 1]; ++column)
            Columns[--Starts[static_cast<std::size_t>(column)]] =
                Filed{from, static_cast<std::uint32_t>(i), box.Left, box.Right, box.Bottom};
    }
}

bool BoxColumns::Find(float left, float right, float lowest, float highest, std::size_t first,
                      std::vector<std::size_t>& found) const
{
    found.clear();
    std::int32_t from = 0;
    std::int32_t to = 0;
    if (!(left <= right) || !ColumnAt(left, from) || !ColumnAt(right, to))
        return false;
    const auto passed = [first, lowest](const Filed& filed) { return filed.Index < first || filed.Bottom < lowest; };
    const auto reaches = [left, right](const Filed& filed) { return !(filed.Right <= left || right <= filed.Left); };
    for (std::int32_t column = from; column <= to; ++column)
    {
        // Within a column the boxes before first and those lower than the
        // band come before all others, so one binary search passes them.
        const auto end = Columns.begin() + Starts[static_cast<std::size_t>(column) + 1];
        auto at = std::partition_point(Columns.begin() + Starts[static_cast<std::size_t>(column)], end, passed);
        for (; at != end && at->Bottom < highest; ++at)
        {
            // A box over several of the columns searched is taken in the
            // first of them.
            if (std::max(at->First, from) == column && reaches(*at))
                found.push_back(at->Index);
        }
    }
    for (auto at = std::partition_point(Everywhere.begin(), Everywhere.end(), passed);
         at != Everywhere.end() && at->Bottom < highest; ++at)
    {
        if (reaches(*at))
            found.push_back(at->Index);
    }
    return true;
}

bool BoxColumns::ColumnAt(float x, std::int32_t& column) const
{
    const float at = (x - LeftEdge) * ColumnsPerUnit;
    if (std::isnan(at))
        return false;
    // Cut off at both ends first, so that the conversion always fits; a
    // count that is not negative is cut down to its column.
    column = static_cast<std::int32_t>(std::clamp(at, 0.0f, static_cast<float>(LastColumn)));
    return true;
}
}
