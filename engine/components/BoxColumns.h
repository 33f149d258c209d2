#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/components/Collision.h"

namespace VantorEngine::Components
{
// Boxes sorted by their bottoms, filed by columns across their stretch of x:
// finds those whose bottoms lie in a band and which reach over a stretch of
// x without walking the boxes beside it, as a row of crates over a row
// needs. Each box is listed under every column it reaches; within a column
// the boxes keep their order, so their bottoms rise from one to the next.
// There are never many more columns than boxes: boxes spread far apart get
// wider columns. A box reaching too many columns, or out of all measure, is
// tried by every search. Keeps its storage from one Reset to the next.
class BoxColumns
{
public:
    using Box = Collision::Box;

    // Forgets every box, sizes the columns for these ones and files them;
    // box i is boxes[i]. The boxes must be sorted by bottom, lowest first.
    void Reset(const std::vector<Box>& boxes);

    // Replaces found with the indices, first or later, of the boxes whose
    // bottoms lie at or above lowest and below highest and which reach over
    // left to right more than touching, each once. False, with nothing
    // found, when left to right is no stretch of x (not a number, or
    // reversed): the caller walks the boxes.
    bool Find(float left, float right, float lowest, float highest, std::size_t first,
              std::vector<std::size_t>& found) const;

private:
    // A box listed under a column; First is the leftmost column it reaches.
    struct Filed
    {
        std::int32_t First;
        std::uint32_t Index;
        float Left;
        float Right;
        float Bottom;
    };

    // The column over x, those beyond either end taken as the end column;
    // false when x has none (not a number).
    bool ColumnAt(float x, std::int32_t& column) const;

    float LeftEdge = 0.0f;
    float ColumnsPerUnit = 1.0f;
    std::int32_t LastColumn = 0;
    // Column c's boxes are Columns[Starts[c]] up to Columns[Starts[c + 1]].
    std::vector<Filed> Columns;
    std::vector<std::uint32_t> Starts{0, 0};
    // Sorted by index.
    std::vector<Filed> Everywhere;
    // Reset's own: the widths, and each box's first and last column.
    std::vector<float> Widths;
    std::vector<std::int32_t> Reaches;
};
}
