#include "engine/rendering/FaceCells.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "engine/rendering/Mesh.h"

namespace VantorEngine
{
namespace
{
// Twice the signed area of abc: positive when it turns anticlockwise.
float Turn(const Point& a, const Point& b, const Point& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}
}

void FaceCells::UnmarkInside(CellGrid& grid, const Mesh& mesh, const Point* vertices, int count)
{
    if (grid.IsEmpty())
        return;
    Grid = &grid;
    GatherFaces(mesh, vertices, count);
    if (FaceCorners.empty())
        return;
    // Only the cells under the faces are looked at, however large the grid.
    FindBox();
    const std::size_t cells = static_cast<std::size_t>(Box.Columns) * Box.Rows;
    Crossed.assign(cells, 0);
    Covered.assign(cells, 0);
    FindOpenEdges();
    for (const FaceEdge& edge : Edges)
        MarkCrossed(edge.Low, edge.High);
    for (std::size_t corner = 0; corner < FaceCorners.size(); corner += 3)
        MarkCentresInside(FaceCorners[corner], FaceCorners[corner + 1], FaceCorners[corner + 2]);
    // Uncrossed by the edge of the covered area, a cell lies wholly inside
    // or wholly outside it, as its centre does.
    for (int row = 0; row < Box.Rows; ++row)
        for (int column = 0; column < Box.Columns; ++column)
            if (const std::size_t i = static_cast<std::size_t>(row) * Box.Columns + column; Covered[i] && !Crossed[i])
                grid.Unmark(Box.Column + column, Box.Row + row);
}

void FaceCells::FindBox()
{
    // Every edge and centre test below stays within the faces' bounding box,
    // EdgeSlack to spare, cut to the grid.
    float left = FaceCorners[0].x;
    float right = left;
    float bottom = FaceCorners[0].y;
    float top = bottom;
    for (const Point& corner : FaceCorners)
    {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        bottom = std::min(bottom, corner.y);
        top = std::max(top, corner.y);
    }
    constexpr float Slack = CellGrid::EdgeSlack;
    const int columns = Grid->GetColumns();
    const int rows = Grid->GetRows();
    Box.Column = std::max(CellOf(left - Slack, columns), 0);
    Box.Row = std::max(CellOf(bottom - Slack, rows), 0);
    Box.Columns = std::max(std::min(CellOf(right + Slack, columns), columns - 1) + 1 - Box.Column, 0);
    Box.Rows = std::max(std::min(CellOf(top + Slack, rows), rows - 1) + 1 - Box.Row, 0);
}

void FaceCells::GatherFaces(const Mesh& mesh, const Point* vertices, int count)
{
    // A face wholly beside the window covers none of its cells. Leaving it
    // out leaves open the edges it shares, which lie beside the window too
    // and so cross none of its cells.
    FaceCorners.clear();
    for (int face = 0; face < mesh.GetFaceCount(); ++face)
    {
        const IndexedFace& f = mesh.GetIndexedFace(face);
        // Faces naming missing vertices are not drawn.
        if (std::max({f.I1, f.I2, f.I3}) >= count || std::min({f.I1, f.I2, f.I3}) < 0)
            continue;
        const Point corners[3] = {ToPixels(vertices[f.I1]), ToPixels(vertices[f.I2]), ToPixels(vertices[f.I3])};
        const float left = std::min({corners[0].x, corners[1].x, corners[2].x});
        const float right = std::max({corners[0].x, corners[1].x, corners[2].x});
        const float bottom = std::min({corners[0].y, corners[1].y, corners[2].y});
        const float top = std::max({corners[0].y, corners[1].y, corners[2].y});
        const bool finite = std::isfinite(left) && std::isfinite(right) && std::isfinite(bottom) && std::isfinite(top);
        const auto width = static_cast<float>(Grid->GetWidth());
        const auto height = static_cast<float>(Grid->GetHeight());
        if (finite && right >= -BesideSlack && left <= width + BesideSlack && top >= -BesideSlack &&
            bottom <= height + BesideSlack)
            FaceCorners.insert(FaceCorners.end(), corners, corners + 3);
    }
}

void FaceCells::FindOpenEdges()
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
            const bool forward = std::tie(from.x, from.y) < std::tie(to.x, to.y);
            // Which side of the edge, taken from its lower end, the face
            // lies on; none for a flat face.
            const int side = turn == 0.0f ? 0 : (forward ? 1 : -1) * (turn > 0.0f ? 1 : -1);
            Edges.push_back({forward ? from : to, forward ? to : from, side});
        }
    }
    const auto key = [](const FaceEdge& e) { return std::tie(e.Low.x, e.Low.y, e.High.x, e.High.y); };
    std::sort(Edges.begin(), Edges.end(), [&](const FaceEdge& a, const FaceEdge& b) { return key(a) < key(b); });
    // An edge is inside the covered area only where exactly two faces share
    // it, one on each side; a flat face covers no side at all.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < Edges.size();)
    {
        std::size_t end = i + 1;
        while (end < Edges.size() && key(Edges[end]) == key(Edges[i]))
            ++end;
        const FaceEdge& a = Edges[i];
        const FaceEdge& b = Edges[i + 1 < end ? i + 1 : i];
        const bool inner = end - i == 2 && a.Side != 0 && b.Side != 0 && a.Side != b.Side;
        if (!inner)
            Edges[kept++] = a;
        i = end;
    }
    Edges.resize(kept);
}

int FaceCells::CellOf(float pixel, int cells) const
{
    // A model scaled out of all measure puts its corners far past any int:
    // clamped first, such a corner lies one cell beyond the grid.
    const float cell = std::floor(pixel / static_cast<float>(Grid->GetCellSize()));
    return static_cast<int>(std::clamp(cell, -1.0f, static_cast<float>(cells)));
}

void FaceCells::MarkCrossed(const Point& from, const Point& to)
{
    constexpr float Slack = CellGrid::EdgeSlack;
    const int side = Grid->GetCellSize();
    const int columns = Grid->GetColumns();
    const int rows = Grid->GetRows();
    const auto width = static_cast<float>(Grid->GetWidth());
    const auto height = static_cast<float>(Grid->GetHeight());
    const int fromColumn = std::max(CellOf(std::min(from.x, to.x) - Slack, columns), Box.Column);
    const int toColumn = std::min(CellOf(std::max(from.x, to.x) + Slack, columns), Box.Column + Box.Columns - 1);
    const int fromRow = std::max(CellOf(std::min(from.y, to.y) - Slack, rows), Box.Row);
    const int toRow = std::min(CellOf(std::max(from.y, to.y) + Slack, rows), Box.Row + Box.Rows - 1);
    for (int row = fromRow; row <= toRow; ++row)
        for (int column = fromColumn; column <= toColumn; ++column)
        {
            // No sample lies past the window: an edge along or beyond the
            // window's own edge, as a fan cut to the view has, changes none.
            const float left = std::max(static_cast<float>(column * side) - Slack, BorderSlack);
            const float right = std::min(static_cast<float>((column + 1) * side) + Slack, width - BorderSlack);
            const float bottom = std::max(static_cast<float>(row * side) - Slack, BorderSlack);
            const float top = std::min(static_cast<float>((row + 1) * side) + Slack, height - BorderSlack);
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
            if (above < 4 && below < 4)
                Crossed[InBox(column, row)] = 1;
        }
}

void FaceCells::MarkCentresInside(const Point& a, const Point& b, const Point& c)
{
    if (Turn(a, b, c) == 0.0f)
        return;
    const int columns = Grid->GetColumns();
    const int rows = Grid->GetRows();
    const int width = Grid->GetWidth();
    const int height = Grid->GetHeight();
    const int side = Grid->GetCellSize();
    const int fromColumn = std::max(CellOf(std::min({a.x, b.x, c.x}), columns), Box.Column);
    const int toColumn = std::min(CellOf(std::max({a.x, b.x, c.x}), columns), Box.Column + Box.Columns - 1);
    const int fromRow = std::max(CellOf(std::min({a.y, b.y, c.y}), rows), Box.Row);
    const int toRow = std::min(CellOf(std::max({a.y, b.y, c.y}), rows), Box.Row + Box.Rows - 1);
    const Point corners[3] = {a, b, c};
    for (int row = fromRow; row <= toRow; ++row)
    {
        const float centreY = 0.5f * static_cast<float>(row * side + std::min((row + 1) * side, height));
        // The face meets the row's centre line from left to right: the cells
        // whose centres lie on that stretch have them inside. A centre the
        // rounding puts on the wrong side lies on the face's edge, so its
        // cell is crossed by the edge or covered by the face beyond it.
        const auto [left, right] = SpanAt(corners, centreY);
        if (left > right)
            continue;
        const int first = std::max(CellOf(left, columns), fromColumn);
        const int last = std::min(CellOf(right, columns), toColumn);
        for (int column = first; column <= last; ++column)
        {
            const float centreX = 0.5f * static_cast<float>(column * side + std::min((column + 1) * side, width));
            if (centreX >= left && centreX <= right)
                Covered[InBox(column, row)] = 1;
        }
    }
}

std::pair<float, float> FaceCells::SpanAt(const Point* corners, float y)
{
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    for (int side = 0; side < 3; ++side)
    {
        const Point& from = corners[side];
        const Point& to = corners[(side + 1) % 3];
        if (std::min(from.y, to.y) > y || std::max(from.y, to.y) < y)
            continue;
        // A level side lies along the line from end to end.
        const float x = from.y == to.y ? from.x : from.x + (y - from.y) * (to.x - from.x) / (to.y - from.y);
        const float otherX = from.y == to.y ? to.x : x;
        left = std::min({left, x, otherX});
        right = std::max({right, x, otherX});
    }
    return {left, right};
}

std::size_t FaceCells::InBox(int column, int row) const
{
    return static_cast<std::size_t>(row - Box.Row) * Box.Columns + (column - Box.Column);
}

Point FaceCells::ToPixels(const Point& device) const
{
    return Point((device.x + 1.0f) * 0.5f * static_cast<float>(Grid->GetWidth()),
                 (device.y + 1.0f) * 0.5f * static_cast<float>(Grid->GetHeight()));
}

bool FaceCells::MayReach(const CellGrid& grid, const CellGrid::Run& run, const Point& a, const Point& b, const Point& c)
{
    const float left = grid.DeviceX(run.Left);
    const float right = grid.DeviceX(run.Right);
    const float bottom = grid.DeviceY(run.Bottom);
    const float top = grid.DeviceY(run.Top);
    const Point corners[4] = {Point(left, bottom), Point(right, bottom), Point(right, top), Point(left, top)};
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
        const float inward = Turn(from, to, triangle[(side + 2) % 3]);
        bool beyond = inward != 0.0f;
        for (const Point& corner : corners)
            beyond = beyond && Turn(from, to, corner) * inward < 0.0f;
        if (beyond)
            return false;
    }
    return true;
}
}
