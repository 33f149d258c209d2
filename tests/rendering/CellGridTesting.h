#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/rendering/CellGrid.h"

namespace Testing
{
// A window of 4 by 2 cells.
constexpr int Cell = VantorEngine::CellGrid::CellSize;
constexpr int GridWidth = 4 * Cell;
constexpr int GridHeight = 2 * Cell;

// The marked cells of a 4 by 2 grid, of any cell size, row by row from the
// bottom-left, "#" marked, "." clear.
inline std::string MarksOf(VantorEngine::CellGrid& grid)
{
    const int cell = grid.GetCellSize();
    std::string marks(8, '.');
    for (const VantorEngine::CellGrid::Run& run : grid.FindMarkedRuns())
        for (int y = run.Bottom; y < run.Top; y += cell)
            for (int x = run.Left; x < run.Right; x += cell)
                marks[y / cell * 4 + x / cell] = '#';
    EXPECT_EQ(grid.IsEmpty(), marks == "........");
    return marks;
}
}
