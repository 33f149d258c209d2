#include "engine/rendering/CoverageGrid.h"

#include <algorithm>
#include <cmath>

#include <GL/glew.h>

#include "engine/math/Color.h"
#include "engine/rendering/VertexBatch.h"

namespace VantorEngine
{
void CoverageGrid::Reset(int windowWidth, int windowHeight)
{
    Width = std::max(windowWidth, 1);
    Height = std::max(windowHeight, 1);
    Columns = (Width + CellSize - 1) / CellSize;
    Rows = (Height + CellSize - 1) / CellSize;
    Cells.assign(static_cast<std::size_t>(Columns) * Rows, false);
    Empty = true;
}

void CoverageGrid::Mark(const Point* points, int count)
{
    if (count <= 0)
        return;
    float left = points[0].x;
    float right = left;
    float bottom = points[0].y;
    float top = bottom;
    for (int i = 1; i < count; ++i)
    {
        left = std::min(left, points[i].x);
        right = std::max(right, points[i].x);
        bottom = std::min(bottom, points[i].y);
        top = std::max(top, points[i].y);
    }
    // To window pixels, a pixel further each way for the pixels an edge only
    // grazes. Anything wholly off the window marks nothing.
    const float toPixelsX = 0.5f * static_cast<float>(Width);
    const float toPixelsY = 0.5f * static_cast<float>(Height);
    const float firstX = (left + 1.0f) * toPixelsX - 1.0f;
    const float lastX = (right + 1.0f) * toPixelsX + 1.0f;
    const float firstY = (bottom + 1.0f) * toPixelsY - 1.0f;
    const float lastY = (top + 1.0f) * toPixelsY + 1.0f;
    if (!(lastX >= 0.0f && firstX < static_cast<float>(Width) && lastY >= 0.0f && firstY < static_cast<float>(Height)))
        return;
    const int fromColumn = std::max(static_cast<int>(firstX) / CellSize, 0);
    const int toColumn = std::min(static_cast<int>(std::min(lastX, static_cast<float>(Width - 1))) / CellSize, Columns - 1);
    const int fromRow = std::max(static_cast<int>(firstY) / CellSize, 0);
    const int toRow = std::min(static_cast<int>(std::min(lastY, static_cast<float>(Height - 1))) / CellSize, Rows - 1);
    for (int row = fromRow; row <= toRow; ++row)
        std::fill(Cells.begin() + row * Columns + fromColumn, Cells.begin() + row * Columns + toColumn + 1, true);
    Empty = false;
}

void CoverageGrid::MarkAll()
{
    std::fill(Cells.begin(), Cells.end(), true);
    Empty = Cells.empty();
}

bool CoverageGrid::IsEmpty() const
{
    return Empty;
}

void CoverageGrid::AddMarkedRuns(VertexBatch& batch) const
{
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    batch.Begin(GL_QUADS);
    for (int row = 0; row < Rows; ++row)
    {
        const float bottom = DeviceY(row * CellSize);
        const float top = DeviceY(std::min((row + 1) * CellSize, Height));
        for (int column = 0; column < Columns;)
        {
            if (!Cells[row * Columns + column])
            {
                ++column;
                continue;
            }
            const int first = column;
            while (column < Columns && Cells[row * Columns + column])
                ++column;
            const float left = DeviceX(first * CellSize);
            const float right = DeviceX(std::min(column * CellSize, Width));
            const Point corners[4] = {Point(left, bottom), Point(left, top), Point(right, top), Point(right, bottom)};
            for (const Point& corner : corners)
                batch.Add(corner, Point((corner.x + 1.0f) * 0.5f, (corner.y + 1.0f) * 0.5f), white);
        }
    }
}

float CoverageGrid::DeviceX(int pixel) const
{
    return 2.0f * static_cast<float>(pixel) / static_cast<float>(Width) - 1.0f;
}

float CoverageGrid::DeviceY(int pixel) const
{
    return 2.0f * static_cast<float>(pixel) / static_cast<float>(Height) - 1.0f;
}
}
