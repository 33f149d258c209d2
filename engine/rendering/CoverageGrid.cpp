/*
 * Tracks which cells of a window still matter: it marks the cells under shapes, takes away those
 * that a mesh or rectangle wholly covers, and hands back the rest as pixel rectangles or as quads
 * in a batch. Reset must come first, as it sizes the cells and sets the width and height used for
 * every conversion. To clear under a mesh, its faces are gathered in pixels, the outline of the
 * area they cover is found, and a cell goes only if its centre is covered and the outline does not
 * cross it. Empty is brought up to date by each step that changes cells, while fullness is scanned
 * for when asked.
 */
#include "engine/rendering/CoverageGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include <GL/glew.h>

#include "engine/math/Color.h"
#include "engine/rendering/Mesh.h"
#include "engine/rendering/VertexBatch.h"

namespace VantorEngine
{
namespace
{
// Unpacked by position, so the order of the fields matters: left and right come first, then bottom
// and top.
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
    // Starts inside out, with the low bounds high and the high bounds low, so that an ordinary
    // first point sets all four.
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

// Twice the signed area of abc: positive when it turns anticlockwise.
float Turn(const Point& a, const Point& b, const Point& c)
{
    // For (0,0), (10,0), (0,10) this is 100; with the last two swapped it is -100. It is zero when
    // the three points lie on one line, which the callers treat as a case of its own.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

}

bool CoverageGrid::Run::operator==(const Run& other) const
{
    return Left == other.Left && Bottom == other.Bottom && Right == other.Right && Top == other.Top;
}

bool CoverageGrid::Run::operator!=(const Run& other) const
{
    return !(*this == other);
}

bool CoverageGrid::Run::IsEmpty() const
{
    return Left >= Right || Bottom >= Top;
}

CoverageGrid::Run CoverageGrid::Run::Within(const Run& other) const
{
    // The result may have crossed edges when the two lie apart; IsEmpty is the test for that.
    return {std::max(Left, other.Left), std::max(Bottom, other.Bottom), std::min(Right, other.Right),
            std::min(Top, other.Top)};
}

int CoverageGrid::Run::Area() const
{
    // Empty runs are caught first, since two negative sides would multiply to a positive area.
    return IsEmpty() ? 0 : (Right - Left) * (Top - Bottom);
}

CoverageGrid::Run CoverageGrid::Run::Around(const Point* corners, int count, int width, int height)
{
    const Run window{0, 0, width, height};
    const auto [left, right, bottom, top] = BoundsOf(corners, count);
    // When the extent is unknown, the whole window is the cautious answer for pixels that may be
    // touched.
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(bottom) || !std::isfinite(top))
        return window;
    const auto toPixels = [](float device, int size) { return (device + 1.0f) * 0.5f * static_cast<float>(size); };
    const auto within = [](float pixel, int size) {
        return static_cast<int>(std::clamp(pixel, 0.0f, static_cast<float>(size)));
    };
    // Rounded outward with a pixel to spare, then clamped before the cast: in a window 100 wide,
    // corners at -0.5 and 0.5 give 24 to 76.
    return {within(std::floor(toPixels(left, width)) - 1.0f, width),
            within(std::floor(toPixels(bottom, height)) - 1.0f, height),
            within(std::ceil(toPixels(right, width)) + 1.0f, width),
            within(std::ceil(toPixels(top, height)) + 1.0f, height)};
}

CoverageGrid::Run CoverageGrid::Run::Inside(const Point* corners, int count, int width, int height)
{
    const auto [left, right, bottom, top] = BoundsOf(corners, count);
    // No pixels at all is the cautious answer here, where the result stands for pixels certainly
    // inside.
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(bottom) || !std::isfinite(top))
        return {0, 0, 0, 0};
    const auto toPixels = [](float device, int size) { return (device + 1.0f) * 0.5f * static_cast<float>(size); };
    const auto within = [](float pixel, int size) {
        return static_cast<int>(std::clamp(pixel, 0.0f, static_cast<float>(size)));
    };
    // Rounded inward with a pixel to spare: the corners that give Around 24 to 76 give 26 to 74
    // here. A shape reaching past the window on both sides gives its full width, 0 to 100.
    return {within(std::ceil(toPixels(left, width)) + 1.0f, width),
            within(std::ceil(toPixels(bottom, height)) + 1.0f, height),
            within(std::floor(toPixels(right, width)) - 1.0f, width),
            within(std::floor(toPixels(top, height)) - 1.0f, height)};
}

void CoverageGrid::Reset(int windowWidth, int windowHeight)
{
    // One pixel at least, so that there is a cell to mark and no division by zero in DeviceX and
    // DeviceY.
    Width = std::max(windowWidth, 1);
    Height = std::max(windowHeight, 1);
    // Rounded up, so that pixels left over at the right and top edges get a cell of their own, cut
    // short by the window.
    Columns = (Width + CellSize - 1) / CellSize;
    Rows = (Height + CellSize - 1) / CellSize;
    Cells.assign(static_cast<std::size_t>(Columns) * Rows, false);
    Empty = true;
}

void CoverageGrid::Mark(const Point* points, int count)
{
    Mark(points, count, {0, 0, Width, Height});
}

void CoverageGrid::Mark(const Point* points, int count, const Run& within)
{
    const Run area = within.Within({0, 0, Width, Height});
    if (count <= 0 || area.IsEmpty())
        return;
    const auto [left, right, bottom, top] = BoundsOf(points, count);
    // To window pixels, a pixel further each way for the pixels an edge only
    // grazes. Anything wholly outside the area marks nothing.
    const float toPixelsX = 0.5f * static_cast<float>(Width);
    const float toPixelsY = 0.5f * static_cast<float>(Height);
    const float firstX = (left + 1.0f) * toPixelsX - 1.0f;
    const float lastX = (right + 1.0f) * toPixelsX + 1.0f;
    const float firstY = (bottom + 1.0f) * toPixelsY - 1.0f;
    const float lastY = (top + 1.0f) * toPixelsY + 1.0f;
    const auto from = [](float first, int areaFirst) {
        return static_cast<int>(std::max(first, static_cast<float>(areaFirst))) / CellSize;
    };
    const auto to = [](float last, int areaEnd) {
        return static_cast<int>(std::min(last, static_cast<float>(areaEnd - 1))) / CellSize;
    };
    // Leaves before the casts in from and to unless the grown box overlaps the area. Past this
    // point at least one cell is certain to be marked, which is why Empty can be set below without
    // a scan.
    if (!(lastX >= static_cast<float>(area.Left) && firstX < static_cast<float>(area.Right) &&
          lastY >= static_cast<float>(area.Bottom) && firstY < static_cast<float>(area.Top)))
        return;
    const int fromColumn = from(firstX, area.Left);
    const int toColumn = to(lastX, area.Right);
    const int fromRow = from(firstY, area.Bottom);
    const int toRow = to(lastY, area.Top);
    // The last column is inclusive, hence the one added for the end of the fill.
    for (int row = fromRow; row <= toRow; ++row)
        std::fill(Cells.begin() + row * Columns + fromColumn, Cells.begin() + row * Columns + toColumn + 1, true);
    Empty = false;
}

void CoverageGrid::MarkAll()
{
    std::fill(Cells.begin(), Cells.end(), true);
    // Without cells, as when Reset has not given any, there is nothing to mark and the grid stays
    // empty.
    Empty = Cells.empty();
}

void CoverageGrid::Intersect(const CoverageGrid& other)
{
    KeepWhere(other, true);
}

void CoverageGrid::Subtract(const CoverageGrid& other)
{
    KeepWhere(other, false);
}

void CoverageGrid::KeepWhere(const CoverageGrid& other, bool marked)
{
    Empty = true;
    for (std::size_t i = 0; i < Cells.size(); ++i)
    {
        // Pairs cells by index, so the other grid must have at least as many cells, laid out in
        // the same columns.
        Cells[i] = Cells[i] && other.Cells[i] == marked;
        Empty = Empty && !Cells[i];
    }
}

// Clears the cells that the mesh's faces cover together, even where no single face covers a whole
// cell. The vertices are in device coordinates, and count is how many of them the faces may name.
// Doubt leaves a cell marked.
void CoverageGrid::UnmarkInside(const Mesh& mesh, const Point* vertices, int count)
{
    if (Empty)
        return;
    GatherFaces(mesh, vertices, count);
    if (FaceCorners.empty())
        return;
    // Both maps are scratch space for this call and must start clear at the grid's present size,
    // or cells found for an earlier mesh would count for this one.
    Crossed.assign(Cells.size(), false);
    Covered.assign(Cells.size(), false);
    // Has to follow GatherFaces, whose corners it reads, and come before the loop over Edges,
    // which must see only the outline. With the edges between faces left in, cells along every
    // seam would stay marked.
    FindOpenEdges();
    for (const FaceEdge& edge : Edges)
        MarkCrossed(edge.Low, edge.High);
    for (std::size_t corner = 0; corner < FaceCorners.size(); corner += 3)
        MarkCentresInside(FaceCorners[corner], FaceCorners[corner + 1], FaceCorners[corner + 2]);
    // Uncrossed by the edge of the covered area, a cell lies wholly inside
    // or wholly outside it, as its centre does.
    Empty = true;
    for (std::size_t i = 0; i < Cells.size(); ++i)
    {
        if (Covered[i] && !Crossed[i])
            Cells[i] = false;
        Empty = Empty && !Cells[i];
    }
}

void CoverageGrid::UnmarkWithin(const Run& pixels)
{
    const Run area = pixels.Within({0, 0, Width, Height});
    if (Empty || area.IsEmpty())
        return;
    // The last column and row may be cut short by the window's edge.
    const auto firstCell = [](int pixel) { return (pixel + CellSize - 1) / CellSize; };
    // An end at or past the window's edge takes in the cut-off last cell, which dividing would
    // leave out: with cells of 10 in a window 95 wide, 95 / 10 is 9, but there are 10 columns.
    const auto endCell = [](int pixel, int size, int cells) { return pixel >= size ? cells : pixel / CellSize; };
    const int fromColumn = firstCell(area.Left);
    const int toColumn = endCell(area.Right, Width, Columns);
    const int fromRow = firstCell(area.Bottom);
    const int toRow = endCell(area.Top, Height, Rows);
    for (int row = fromRow; row < toRow; ++row)
        for (int column = fromColumn; column < toColumn; ++column)
            Cells[row * Columns + column] = false;
    // The cells cleared may or may not have held the last marks, so the whole grid is looked
    // through again.
    Empty = std::find(Cells.begin(), Cells.end(), true) == Cells.end();
}

void CoverageGrid::GatherFaces(const Mesh& mesh, const Point* vertices, int count)
{
    // A face wholly beside the window covers none of its cells. Leaving it
    // out leaves open the edges it shares, which lie beside the window too
    // and so cross none of its cells.
    constexpr float Margin = 2.0f;
    // Filled with three corners in a row for each face kept; the loops that read it step by three
    // and rely on that.
    FaceCorners.clear();
    for (int face = 0; face < mesh.GetFaceCount(); ++face)
    {
        const IndexedFace& f = mesh.GetIndexedFace(face);
        // Faces naming missing vertices are not drawn.
        if (std::max({f.I1, f.I2, f.I3}) >= count || std::min({f.I1, f.I2, f.I3}) < 0)
            continue;
        // Read only after the indices have been checked. Converted to pixels first because Margin
        // is in pixels, and is wider than the one pixel by which MarkCrossed grows a cell.
        const Point corners[3] = {ToPixels(vertices[f.I1]), ToPixels(vertices[f.I2]), ToPixels(vertices[f.I3])};
        const auto [left, right, bottom, top] = BoundsOf(corners, 3);
        const bool finite = std::isfinite(left) && std::isfinite(right) && std::isfinite(bottom) && std::isfinite(top);
        // A face with a corner at infinity is left out too. The edges it would have shared then
        // have one face fewer, and where they stay open their cells keep their marks.
        if (finite && right >= -Margin && left <= Width + Margin && top >= -Margin && bottom <= Height + Margin)
            FaceCorners.insert(FaceCorners.end(), corners, corners + 3);
    }
}

void CoverageGrid::FindOpenEdges()
{
    // Edges are matched by where their ends lie, so faces that do not share
    // vertices but meet along an edge still close it.
    Edges.clear();
    for (std::size_t corner = 0; corner < FaceCorners.size(); corner += 3)
    {
        const Point* face = &FaceCorners[corner];
        const float turn = Turn(face[0], face[1], face[2]);
        for (int k = 0; k < 3; ++k)
        {
            const Point& from = face[k];
            const Point& to = face[(k + 1) % 3];
            // Ends are ordered by x and then y, so an edge gets the same Low and High whichever
            // way round each face runs along it.
            const bool forward = std::tie(from.x, from.y) < std::tie(to.x, to.y);
            // Which side of the edge, taken from its lower end, the face
            // lies on; none for a flat face.
            const int side = turn == 0.0f ? 0 : (forward ? 1 : -1) * (turn > 0.0f ? 1 : -1);
            Edges.push_back({forward ? from : to, forward ? to : from, side});
        }
    }
    const auto key = [](const FaceEdge& e) { return std::tie(e.Low.x, e.Low.y, e.High.x, e.High.y); };
    // Sorting puts equal edges next to each other for the grouping below. Ends must match exactly:
    // edges that overlap only in part stay open, which can only leave more cells marked.
    std::sort(Edges.begin(), Edges.end(), [&](const FaceEdge& a, const FaceEdge& b) { return key(a) < key(b); });
    // An edge is inside the covered area only where exactly two faces share
    // it, one on each side; a flat face covers no side at all.
    std::size_t kept = 0;
    // Takes one group of equal edges at a time and packs the open ones to the front. The write
    // position never passes the group being read, so no unread edge is overwritten.
    for (std::size_t i = 0; i < Edges.size();)
    {
        std::size_t end = i + 1;
        while (end < Edges.size() && key(Edges[end]) == key(Edges[i]))
            ++end;
        const FaceEdge& a = Edges[i];
        // For an edge on its own this is the same edge again, which avoids reading past the group;
        // the test for exactly two then rules it out.
        const FaceEdge& b = Edges[i + 1 < end ? i + 1 : i];
        // Two faces on the same side are folded over each other, and the covered area ends at that
        // edge, so it stays open.
        const bool inner = end - i == 2 && a.Side != 0 && b.Side != 0 && a.Side != b.Side;
        // One copy stands for the whole group, since MarkCrossed needs only where the edge lies.
        if (!inner)
            Edges[kept++] = a;
        i = end;
    }
    Edges.resize(kept);
}

void CoverageGrid::MarkCrossed(const Point& from, const Point& to)
{
    // A pixel to spare each way, for the pixels whose centres the edge
    // passes closest to. No pixel lies past the window, whose outermost
    // centres are half a pixel in: an edge along or beyond the window's own
    // edge, as a fan cut to the view has, changes none of them.
    const float margin = 1.0f;
    const float windowMargin = 0.25f;
    // Rounded with floor because a cast alone rounds towards zero. With cells of 10, an edge
    // ending at -5 gives floor(-0.4), or -1, as its last column and the loop does not run; a cast
    // would give column 0.
    const int fromColumn = std::max(static_cast<int>(std::floor((std::min(from.x, to.x) - margin) / CellSize)), 0);
    const int toColumn = std::min(static_cast<int>(std::floor((std::max(from.x, to.x) + margin) / CellSize)), Columns - 1);
    const int fromRow = std::max(static_cast<int>(std::floor((std::min(from.y, to.y) - margin) / CellSize)), 0);
    const int toRow = std::min(static_cast<int>(std::floor((std::max(from.y, to.y) + margin) / CellSize)), Rows - 1);
    for (int row = fromRow; row <= toRow; ++row)
        for (int column = fromColumn; column <= toColumn; ++column)
        {
            // Grown by the margin but kept a quarter pixel inside the window. An edge along x = 0
            // then has the corners of the first cell, from 0.25 on, all on one side, and does not
            // cross it.
            const float left = std::max(static_cast<float>(column * CellSize) - margin, windowMargin);
            const float right = std::min(static_cast<float>((column + 1) * CellSize) + margin, Width - windowMargin);
            const float bottom = std::max(static_cast<float>(row * CellSize) - margin, windowMargin);
            const float top = std::min(static_cast<float>((row + 1) * CellSize) + margin, Height - windowMargin);
            // The segment's box meets the cell's; it crosses the cell unless
            // all four corners lie on one side of its line.
            int above = 0;
            int below = 0;
            for (const Point& corner : {Point(left, bottom), Point(right, bottom), Point(right, top), Point(left, top)})
            {
                const float side = Turn(from, to, corner);
                above += side > 0.0f;
                below += side < 0.0f;
            }
            // A corner exactly on the line counts for neither side, so an edge that just touches a
            // corner is taken to cross. So is an edge of no length, for which every turn is zero.
            if (above < 4 && below < 4)
                Crossed[row * Columns + column] = true;
        }
}

// Marks the cells whose centres lie in this one triangle. Calls for the other faces add to the
// same map, so it ends up holding the centres that any of them covers.
void CoverageGrid::MarkCentresInside(const Point& a, const Point& b, const Point& c)
{
    // For a flat triangle whose corners coincide every turn below would be zero and pass the test,
    // though it covers nothing.
    if (Turn(a, b, c) == 0.0f)
        return;
    const auto cellOf = [](float pixel) { return static_cast<int>(std::floor(pixel / CellSize)); };
    const int fromColumn = std::max(cellOf(std::min({a.x, b.x, c.x})), 0);
    const int toColumn = std::min(cellOf(std::max({a.x, b.x, c.x})), Columns - 1);
    const int fromRow = std::max(cellOf(std::min({a.y, b.y, c.y})), 0);
    const int toRow = std::min(cellOf(std::max({a.y, b.y, c.y})), Rows - 1);
    for (int row = fromRow; row <= toRow; ++row)
        for (int column = fromColumn; column <= toColumn; ++column)
        {
            // The centre of the part inside the window: with cells of 10 in a window 95 wide, the
            // last column runs from 90 to 95 and its centre is 92.5. The full cell's centre would
            // lie on the window's edge, where a face may end.
            const Point centre(0.5f * static_cast<float>(column * CellSize + std::min((column + 1) * CellSize, Width)),
                               0.5f * static_cast<float>(row * CellSize + std::min((row + 1) * CellSize, Height)));
            const float ab = Turn(a, b, centre);
            const float bc = Turn(b, c, centre);
            const float ca = Turn(c, a, centre);
            // All turns of one sign means inside, for either winding. Zero counts as inside, so a
            // centre on the seam between two faces is not missed by both.
            if ((ab >= 0.0f && bc >= 0.0f && ca >= 0.0f) || (ab <= 0.0f && bc <= 0.0f && ca <= 0.0f))
                Covered[row * Columns + column] = true;
        }
}

Point CoverageGrid::ToPixels(const Point& device) const
{
    // Maps -1 to 0 and 1 to the full width or height, without rounding or clamping, so points
    // outside the window keep their true place.
    return Point((device.x + 1.0f) * 0.5f * static_cast<float>(Width),
                 (device.y + 1.0f) * 0.5f * static_cast<float>(Height));
}

bool CoverageGrid::IsEmpty() const
{
    return Empty;
}

bool CoverageGrid::IsFull() const
{
    // Scans on each call, and is true for a grid with no cells.
    return std::find(Cells.begin(), Cells.end(), false) == Cells.end();
}

const std::vector<CoverageGrid::Run>& CoverageGrid::FindMarkedRuns()
{
    // The same storage serves each search, so a returned reference shows the newest result, not
    // the one it was fetched for.
    Runs.clear();
    for (int row = 0; row < Rows; ++row)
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
            // Only the last column and row can be cut by the window, so the top of one row is
            // exactly the bottom of the next, as the match below requires.
            const Run run{first * CellSize, row * CellSize, std::min(column * CellSize, Width),
                          std::min((row + 1) * CellSize, Height)};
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

bool CoverageGrid::MayReach(const Run& run, const Point& a, const Point& b, const Point& c) const
{
    const Point corners[4] = {Point(DeviceX(run.Left), DeviceY(run.Bottom)), Point(DeviceX(run.Right), DeviceY(run.Bottom)),
                              Point(DeviceX(run.Right), DeviceY(run.Top)), Point(DeviceX(run.Left), DeviceY(run.Top))};
    // The first corner is the run's bottom left and the third its top right. This compares the two
    // bounding boxes; boxes that only touch are not ruled out.
    if (std::max({a.x, b.x, c.x}) < corners[0].x || std::min({a.x, b.x, c.x}) > corners[2].x ||
        std::max({a.y, b.y, c.y}) < corners[0].y || std::min({a.y, b.y, c.y}) > corners[2].y)
        return false;
    // A side parts them when the run lies wholly beyond it, away from the
    // triangle's third corner.
    const Point triangle[3] = {a, b, c};
    for (int side = 0; side < 3; ++side)
    {
        const Point& from = triangle[side];
        const Point& to = triangle[(side + 1) % 3];
        // The sign tells which side of the line the triangle is on, so either winding works. A
        // flat triangle gives zero, no side can then part the two, and the boxes alone decide.
        const float inward = Turn(from, to, triangle[(side + 2) % 3]);
        bool beyond = inward != 0.0f;
        for (const Point& corner : corners)
            beyond = beyond && Turn(from, to, corner) * inward < 0.0f;
        if (beyond)
            return false;
    }
    return true;
}

void CoverageGrid::AddMarkedRuns(VertexBatch& batch, const Color& color)
{
    // Begun once for all runs, and begun even when none is marked. The runs come from
    // FindMarkedRuns, so this call also replaces the result of an earlier search.
    batch.Begin(GL_QUADS);
    for (const Run& run : FindMarkedRuns())
    {
        const float left = DeviceX(run.Left);
        const float right = DeviceX(run.Right);
        const float bottom = DeviceY(run.Bottom);
        const float top = DeviceY(run.Top);
        const Point corners[4] = {Point(left, bottom), Point(left, top), Point(right, top), Point(right, bottom)};
        for (const Point& corner : corners)
            batch.Add(corner, Point((corner.x + 1.0f) * 0.5f, (corner.y + 1.0f) * 0.5f), color);
    }
}

float CoverageGrid::DeviceX(int pixel) const
{
    // Undoes ToPixels for whole pixels. A run's right edge at the window's width gives exactly 1,
    // so quads reach the edge of the view.
    return 2.0f * static_cast<float>(pixel) / static_cast<float>(Width) - 1.0f;
}

float CoverageGrid::DeviceY(int pixel) const
{
    return 2.0f * static_cast<float>(pixel) / static_cast<float>(Height) - 1.0f;
}
}
