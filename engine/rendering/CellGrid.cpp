/*
 * Keeps a coarse map of marked cells over a window and turns it into pixel rectangles. Shapes come
 * in as points in device coordinates, from -1 to 1, and mark the cells under their bounding box;
 * other grids and pixel rectangles then take marks away, and the search for runs joins what is
 * left into rectangles. Reset must come first, since it sizes the cells and sets the width and
 * height the other steps clip to or divide by. Marked is kept equal to the number of cells set by
 * every step that changes them, so asking for empty or full needs no scan.
 */
#include "engine/rendering/CellGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>


namespace VantorEngine
{
namespace
{
// Callers unpack this by position, so the order left, right, bottom, top must stay. It differs
// from Run's order of left, bottom, right, top.
struct Bounds
{
    float Left;
    float Right;
    float Bottom;
    float Top;
};

// The bounding box of the points; not finite for none.
Bounds BoundsOf(const Point* points, int count)
{
    // Each bound starts at the opposite end of the float range, so that an ordinary first point
    // replaces all four.
    Bounds bounds{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                  std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    for (int i = 0; i < count; ++i)
    {
        bounds.Left = std::min(bounds.Left, points[i].x);
        bounds.Right = std::max(bounds.Right, points[i].x);
        bounds.Bottom = std::min(bounds.Bottom, points[i].y);
        bounds.Top = std::max(bounds.Top, points[i].y);
    }
    return bounds;
}
}

bool CellGrid::Run::operator==(const Run& other) const
{
    // Compares the edges as they stand: two empty runs with different edges are not equal.
    return Left == other.Left && Bottom == other.Bottom && Right == other.Right && Top == other.Top;
}

bool CellGrid::Run::operator!=(const Run& other) const
{
    return !(*this == other);
}

bool CellGrid::Run::IsEmpty() const
{
    return Left >= Right || Bottom >= Top;
}

CellGrid::Run CellGrid::Run::Within(const Run& other) const
{
    // Runs that do not overlap give a rectangle whose edges are equal or crossed, so callers ask
    // IsEmpty before using the result.
    return {std::max(Left, other.Left), std::max(Bottom, other.Bottom), std::min(Right, other.Right),
            std::min(Top, other.Top)};
}

bool CellGrid::Run::Meets(const Run& other) const
{
    // The edges are compared inclusively though right and top are exclusive, so a run ending at 16
    // meets one starting at 16.
    return Left <= other.Right && other.Left <= Right && Bottom <= other.Top && other.Bottom <= Top;
}

int CellGrid::Run::Area() const
{
    // Without the test for empty, a run crossed both ways would count as positive: from 10,10 to
    // 5,5 is -5 times -5, or 25.
    return IsEmpty() ? 0 : (Right - Left) * (Top - Bottom);
}

CellGrid::Run CellGrid::Run::Around(const Point* corners, int count, int width, int height)
{
    const Run window{0, 0, width, height};
    const auto [left, right, bottom, top] = BoundsOf(corners, count);
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(bottom) || !std::isfinite(top))
        return window;
    const auto toPixels = [](float device, int size) { return (device + 1.0f) * 0.5f * static_cast<float>(size); };
    const auto within = [](float pixel, int size) {
        // The clamp comes before the cast, because converting a float beyond the range of int is
        // undefined.
        return static_cast<int>(std::clamp(pixel, 0.0f, static_cast<float>(size)));
    };
    // Rounds outward and then adds the slack. In a window 100 wide, corners at -0.5 and 0.5 lie at
    // pixels 25 and 75 and give 24 to 76. A shape far outside has both edges clamped to the same
    // side and so gives an empty run.
    return {within(std::floor(toPixels(left, width)) - EdgeSlack, width),
            within(std::floor(toPixels(bottom, height)) - EdgeSlack, height),
            within(std::ceil(toPixels(right, width)) + EdgeSlack, width),
            within(std::ceil(toPixels(top, height)) + EdgeSlack, height)};
}

CellGrid::Run CellGrid::Run::Inside(const Point* corners, int count, int width, int height)
{
    const auto [left, right, bottom, top] = BoundsOf(corners, count);
    // The opposite answer to Around's: there doubt means the whole window, here it means no pixel,
    // as a caller may rely on these pixels being inside.
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(bottom) || !std::isfinite(top))
        return {0, 0, 0, 0};
    const auto toPixels = [](float device, int size) { return (device + 1.0f) * 0.5f * static_cast<float>(size); };
    const auto within = [](float pixel, int size) {
        return static_cast<int>(std::clamp(pixel, 0.0f, static_cast<float>(size)));
    };
    // Rounds inward, so corners at pixels 25 and 75 give 26 to 74. A shape too thin for the slack
    // comes out with crossed edges, which IsEmpty reports as empty.
    return {within(std::ceil(toPixels(left, width)) + EdgeSlack, width),
            within(std::ceil(toPixels(bottom, height)) + EdgeSlack, height),
            within(std::floor(toPixels(right, width)) - EdgeSlack, width),
            within(std::floor(toPixels(top, height)) - EdgeSlack, height)};
}

CellGrid::CellGrid(int cellSize)
    : CellPixels(cellSize)
{
}

void CellGrid::Reset(int windowWidth, int windowHeight)
{
    // At least one pixel each way, so that a window of no size still has a cell and DeviceX and
    // DeviceY do not divide by zero.
    Width = std::max(windowWidth, 1);
    Height = std::max(windowHeight, 1);
    // Rounds up, so that a cut-off last cell is counted: 100 pixels in cells of 16 make 7 columns,
    // the last 4 pixels wide.
    Columns = (Width + CellPixels - 1) / CellPixels;
    Rows = (Height + CellPixels - 1) / CellPixels;
    Cells.assign(static_cast<std::size_t>(Columns) * Rows, 0);
    Marked = 0;
}

void CellGrid::Mark(const Point* points, int count)
{
    Mark(points, count, {0, 0, Width, Height});
}

void CellGrid::Mark(const Point* points, int count, const Run& within)
{
    // Clipping to the window here keeps the rows and columns worked out below inside Cells.
    const Run area = within.Within({0, 0, Width, Height});
    if (count <= 0 || area.IsEmpty())
        return;
    const auto [left, right, bottom, top] = BoundsOf(points, count);
    // To window pixels, a pixel further each way for the pixels an edge only
    // grazes. Anything wholly outside the area marks nothing.
    const float toPixelsX = 0.5f * static_cast<float>(Width);
    const float toPixelsY = 0.5f * static_cast<float>(Height);
    const float firstX = (left + 1.0f) * toPixelsX - EdgeSlack;
    const float lastX = (right + 1.0f) * toPixelsX + EdgeSlack;
    const float firstY = (bottom + 1.0f) * toPixelsY - EdgeSlack;
    const float lastY = (top + 1.0f) * toPixelsY + EdgeSlack;
    const auto from = [this](float first, int areaFirst) {
        return static_cast<int>(std::max(first, static_cast<float>(areaFirst))) / CellPixels;
    };
    const auto to = [this](float last, int areaEnd) {
        return static_cast<int>(std::min(last, static_cast<float>(areaEnd - 1))) / CellPixels;
    };
    // Must pass before from and to are used: it guarantees that their casts see values within the
    // area. It is written as a negated whole, so that a comparison that fails for whatever reason
    // marks nothing.
    if (!(lastX >= static_cast<float>(area.Left) && firstX < static_cast<float>(area.Right) &&
          lastY >= static_cast<float>(area.Bottom) && firstY < static_cast<float>(area.Top)))
        return;
    // Both ends are inclusive here. In a window 100 wide with cells of 16, points from -0.5 to 0
    // reach from pixel 24 to 51 with the slack, which is columns 1 to 3.
    const int fromColumn = from(firstX, area.Left);
    const int toColumn = to(lastX, area.Right);
    const int fromRow = from(firstY, area.Bottom);
    const int toRow = to(lastY, area.Top);
    for (int row = fromRow; row <= toRow; ++row)
        SetRow(row, fromColumn, toColumn + 1, true);
}

void CellGrid::SetRow(int row, int fromColumn, int endColumn, bool marked)
{
    if (endColumn <= fromColumn)
        return;
    const auto first = Cells.begin() + static_cast<std::ptrdiff_t>(row) * Columns + fromColumn;
    const auto last = first + (endColumn - fromColumn);
    // Counted before the fill, so that Marked changes only by the cells that really change: of 5
    // cells with 2 marked, marking adds 3 and clearing takes away 2.
    const int wasMarked = static_cast<int>(std::count(first, last, 1));
    std::fill(first, last, marked);
    Marked += marked ? endColumn - fromColumn - wasMarked : -wasMarked;
}

void CellGrid::MarkAll()
{
    std::fill(Cells.begin(), Cells.end(), 1);
    Marked = static_cast<int>(Cells.size());
}

void CellGrid::Intersect(const CellGrid& other)
{
    KeepWhere(other, true);
}

void CellGrid::Subtract(const CellGrid& other)
{
    KeepWhere(other, false);
}

void CellGrid::KeepWhere(const CellGrid& other, bool marked)
{
    const unsigned char wanted = marked ? 1 : 0;
    Marked = 0;
    for (std::size_t i = 0; i < Cells.size(); ++i)
    {
        // The comparison yields 0 or 1, so cells stay at those two values, which the sum below and
        // the counting in SetRow depend on. Cells are paired by index alone, hence the need for
        // grids of the same shape.
        Cells[i] &= static_cast<unsigned char>(other.Cells[i] == wanted);
        Marked += Cells[i];
    }
}

void CellGrid::UnmarkWithin(const Run& pixels)
{
    const Run area = pixels.Within({0, 0, Width, Height});
    if (IsEmpty() || area.IsEmpty())
        return;
    // The last column and row may be cut short by the window's edge.
    const auto firstCell = [this](int pixel) { return (pixel + CellPixels - 1) / CellPixels; };
    // The start rounds up and the end rounds down, so partly covered cells keep their marks. With
    // cells of 16 in a window 100 wide, pixels 10 to 90 clear columns 1 to 4, while 10 to 100 also
    // clear 5 and the cut-off 6.
    const auto endCell = [this](int pixel, int size, int cells) { return pixel >= size ? cells : pixel / CellPixels; };
    const int fromColumn = firstCell(area.Left);
    const int toColumn = endCell(area.Right, Width, Columns);
    const int fromRow = firstCell(area.Bottom);
    const int toRow = endCell(area.Top, Height, Rows);
    for (int row = fromRow; row < toRow; ++row)
        SetRow(row, fromColumn, toColumn, false);
}

void CellGrid::UnmarkWithinClear(const CellGrid& other)
{
    // Each row's clear cells a run at a time.
    const int side = other.CellPixels;
    for (int row = 0; row < other.Rows; ++row)
    {
        const unsigned char* cells = &other.Cells[static_cast<std::size_t>(row) * other.Columns];
        for (int column = 0; column < other.Columns;)
        {
            if (cells[column])
            {
                ++column;
                continue;
            }
            const int first = column;
            while (column < other.Columns && !cells[column])
                ++column;
            // The rectangle may pass the window's edge when the last cell is cut short;
            // UnmarkWithin clips it, and still clears the cut-off cells there.
            UnmarkWithin({first * side, row * side, column * side, (row + 1) * side});
        }
    }
}

void CellGrid::Unmark(int column, int row)
{
    // The column and row are not checked, so they must lie within the grid. As a cell holds 0 or
    // 1, clearing one that is already clear leaves the count alone.
    unsigned char& cell = Cells[static_cast<std::size_t>(row) * Columns + column];
    Marked -= cell;
    cell = 0;
}

bool CellGrid::IsEmpty() const
{
    return Marked == 0;
}

bool CellGrid::IsFull() const
{
    // Before the first Reset there are no cells, and both IsFull and IsEmpty hold.
    return Marked == static_cast<int>(Cells.size());
}

int CellGrid::CountMarked() const
{
    return Marked;
}

const std::vector<CellGrid::Run>& CellGrid::FindMarkedRuns()
{
    return FindMarkedRuns({0, 0, Width, Height});
}

const std::vector<CellGrid::Run>& CellGrid::FindMarkedRuns(const Run& pixels)
{
    // The result lives in the grid, so the next search overwrites what an earlier call returned.
    Runs.clear();
    CellsVisited = 0;
    const Run area = pixels.Within({0, 0, Width, Height});
    if (area.IsEmpty())
        return Runs;
    const int fromColumn = area.Left / CellPixels;
    // The last pixel, not the exclusive edge, picks the last column: a right edge of 32 with cells
    // of 16 ends after column 1, without looking at column 2.
    const int toColumn = (area.Right - 1) / CellPixels + 1;
    const int fromRow = area.Bottom / CellPixels;
    const int toRow = (area.Top - 1) / CellPixels + 1;
    CellsVisited = (toColumn - fromColumn) * (toRow - fromRow);
    for (int row = fromRow; row < toRow; ++row)
        for (int column = fromColumn; column < toColumn;)
        {
            if (!Cells[row * Columns + column])
            {
                ++column;
                continue;
            }
            const int first = column;
            while (column < toColumn && Cells[row * Columns + column])
                ++column;
            // Whole cells are returned, cut only by the window, so a run may reach beyond the
            // pixels asked for.
            const Run run{first * CellPixels, row * CellPixels, std::min(column * CellPixels, Width),
                          std::min((row + 1) * CellPixels, Height)};
            // A run of the same columns in the row below grows upward.
            const auto below = std::find_if(Runs.begin(), Runs.end(), [&](const Run& r) {
                return r.Top == run.Bottom && r.Left == run.Left && r.Right == run.Right;
            });
            if (below != Runs.end())
                below->Top = run.Top;
            else
                Runs.push_back(run);
        }
    return Runs;
}

void CellGrid::SetApart(std::vector<Run>& runs)
{
    // Runs that meet become the box around both, until no two meet: each
    // pass may bring the box to another.
    for (bool merged = true; merged;)
    {
        // The search starts over after each merge, because the larger box may now meet a run
        // already passed. Each merge removes one run, so the loop ends.
        merged = false;
        for (std::size_t i = 0; i < runs.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < runs.size() && !merged; ++j)
                if (runs[i].Meets(runs[j]))
                {
                    runs[i] = {std::min(runs[i].Left, runs[j].Left), std::min(runs[i].Bottom, runs[j].Bottom),
                               std::max(runs[i].Right, runs[j].Right), std::max(runs[i].Top, runs[j].Top)};
                    runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
    }
}

int CellGrid::GetCellsVisited() const
{
    return CellsVisited;
}

int CellGrid::GetCellSize() const
{
    return CellPixels;
}

int CellGrid::GetWidth() const
{
    return Width;
}

int CellGrid::GetHeight() const
{
    return Height;
}

int CellGrid::GetColumns() const
{
    return Columns;
}

int CellGrid::GetRows() const
{
    return Rows;
}

float CellGrid::DeviceX(int pixel) const
{
    // The inverse of the mapping to pixels in Mark: in a window 100 wide, pixel 0 gives -1, 25
    // gives -0.5 and 100 gives 1.
    return 2.0f * static_cast<float>(pixel) / static_cast<float>(Width) - 1.0f;
}

float CellGrid::DeviceY(int pixel) const
{
    return 2.0f * static_cast<float>(pixel) / static_cast<float>(Height) - 1.0f;
}
}
