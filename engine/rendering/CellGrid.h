#pragma once

#include <vector>

#include "engine/math/Point.h"

namespace VantorEngine
{
// A coarse grid of marked and unmarked cells over the window, and the
// rectangles of window pixels the marked cells make, so that the renderer
// clears, draws or composites only where it must. Cells are squares of whole
// window pixels, so every pixel, and each of its samples, lies in exactly one.
class CellGrid
{
public:
    // The side in pixels of a grid's cells unless it is made with another:
    // small enough to follow a sprite's edge along the ground.
    static constexpr int CellSize = 16;
    // Pixels to spare each way around what may be drawn, for the pixels whose
    // centres an edge passes closest to.
    static constexpr float EdgeSlack = 1.0f;

    // A rectangle of window pixels from the bottom-left, right and top
    // exclusive.
    struct Run
    {
        int Left;
        int Bottom;
        int Right;
        int Top;

        bool operator==(const Run& other) const;
        bool operator!=(const Run& other) const;
        bool IsEmpty() const;
        // The part of this run that lies in other.
        Run Within(const Run& other) const;
        // Whether the two overlap or touch, if only at a corner.
        bool Meets(const Run& other) const;
        int Area() const;

        // The pixels of a window width by height pixels that a shape with
        // these corners in normalised device coordinates may touch: its
        // bounding box, EdgeSlack to spare each way, within the window; the
        // whole window when a corner is not finite.
        static Run Around(const Point* corners, int count, int width, int height);
        // The pixels, and all their samples, wholly inside the bounding box
        // of these corners, EdgeSlack to spare each way; empty when a corner
        // is not finite.
        static Run Inside(const Point* corners, int count, int width, int height);
    };

    // Larger cells are quicker to mark and search and follow shapes less
    // closely.
    explicit CellGrid(int cellSize = CellSize);

    // Forgets every mark, for a window of that size in pixels.
    void Reset(int windowWidth, int windowHeight);
    // Marks the cells under the bounding box of points in normalised device
    // coordinates, grown by EdgeSlack each way, that meet within (the whole
    // window if not given).
    void Mark(const Point* points, int count);
    void Mark(const Point* points, int count, const Run& within);
    void MarkAll();
    // Keeps only the marks other also has; both grids are of one window and
    // one cell size.
    void Intersect(const CellGrid& other);
    // Clears the marks other has; both grids are of one window and one cell
    // size.
    void Subtract(const CellGrid& other);
    // Clears the marks of the cells that lie wholly within pixels.
    void UnmarkWithin(const Run& pixels);
    // Clears the marks of the cells that lie wholly within cells other, a
    // grid of the same window, has no mark in, those side by side in a row
    // taken together: larger cells found quickly clear the small ones they
    // hold.
    void UnmarkWithinClear(const CellGrid& other);
    // Clears the mark of one cell, counted from the bottom-left.
    void Unmark(int column, int row);
    bool IsEmpty() const;
    bool IsFull() const;
    int CountMarked() const;

    // Every run of marked cells, row by row from the bottom; runs of the
    // same columns in neighbouring rows make one rectangle, so a scissor or
    // a quad spans them all.
    const std::vector<Run>& FindMarkedRuns();
    // The same, of only the cells that meet pixels: a sprite or a light
    // looks at its own cells, however large the window.
    const std::vector<Run>& FindMarkedRuns(const Run& pixels);
    // How many cells the last search for runs looked at.
    int GetCellsVisited() const;
    // Makes runs that meet, even at a corner, or overlap one box around
    // them, until no two meet: the multisampled window's rasteriser lets a
    // scissor's edge through to some samples of the pixels beyond, so a
    // sprite drawn once per run would blend twice where two meet.
    static void SetApart(std::vector<Run>& runs);

    int GetCellSize() const;
    int GetWidth() const;
    int GetHeight() const;
    int GetColumns() const;
    int GetRows() const;
    // The normalised device coordinate of a window pixel's left or bottom edge.
    float DeviceX(int pixel) const;
    float DeviceY(int pixel) const;

private:
    // Keeps the marks of the cells other has marked, or has not.
    void KeepWhere(const CellGrid& other, bool marked);
    // Marks or clears the cells of one row from fromColumn up to endColumn;
    // none when endColumn is not past fromColumn.
    void SetRow(int row, int fromColumn, int endColumn, bool marked);

    int CellPixels;
    int Width = 0;
    int Height = 0;
    int Columns = 0;
    int Rows = 0;
    int Marked = 0;
    int CellsVisited = 0;
    // Row by row from the bottom-left cell, a byte each (1 marked), so that
    // rows are set, counted and combined whole rather than bit by bit.
    std::vector<unsigned char> Cells;
    // Reused by FindMarkedRuns.
    std::vector<Run> Runs;
};
}
