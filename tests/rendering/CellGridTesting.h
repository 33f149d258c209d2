#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/rendering/CellGrid.h"

namespace Testing
{
// A window of 4 by 2 cells: 256 by 128 pixels.
constexpr int GridWidth = 256;
constexpr int GridHeight = 128;

// The marked cells of a 4 by 2 grid row by row from the bottom-left, "#"
// marked, "." clear.
inline std::string MarksOf(VantorEngine::CellGrid& grid)
{
    std::string marks(8, '.');
    for (const VantorEngine::CellGrid::Run& run : grid.FindMarkedRuns())
        for (int y = run.Bottom; y < run.Top; y += VantorEngine::CellGrid::CellSize)
            for (int x = run.Left; x < run.Right; x += VantorEngine::CellGrid::CellSize)
                marks[y / VantorEngine::CellGrid::CellSize * 4 + x / VantorEngine::CellGrid::CellSize] = '#';
    EXPECT_EQ(grid.IsEmpty(), marks == "........");
    return marks;
}
}
