#pragma once

#include <cstdint>

#include "world/Map.h"

// The ways through the maze from one cell: how many cells away every cell is, found
// breadth first, a bounded number of cells at a time, so no step pays for more of the
// maze than it needs. A plain value, copied with whoever holds it.
class WayFinder {
public:
    static constexpr int kUnreached = -1;

    struct Cell {
        int row;
        int col;
        bool operator==(const Cell& o) const { return row == o.row && col == o.col; }
        bool operator!=(const Cell& o) const { return !(*this == o); }
    };

    static Cell cellAt(double x, double y) {
        return Cell{static_cast<int>(y) / Map::kCellSize, static_cast<int>(x) / Map::kCellSize};
    }
    static double centreOf(int index) { return index * Map::kCellSize + Map::kCellSize / 2.0; }

    // A new search from `start`, nothing reached but the start until it is filled.
    void startAt(Cell start);
    // As if nothing had been searched: no cell is reached.
    void forget();
    // Takes in at most `cells` more cells through the open cells of `map`; true once
    // every cell the start leads to is in.
    bool fill(const Map& map, int cells);
    bool full() const { return read == taken; }
    const Cell& start() const { return origin; }
    // Cells from the start to `cell`, or kUnreached.
    int steps(Cell cell) const;
    // The neighbour of `cell` one cell nearer the start: the cell itself for the start
    // or a cell not reached.
    Cell nearer(Cell cell) const;
    // The neighbour of the start that a shortest way to `cell` leaves by: the start
    // itself for the start or a cell not reached.
    Cell firstCell(Cell cell) const;
    // The cells reached, nearest first.
    int reachedCount() const { return taken; }
    Cell reachedAt(int i) const { return Cell{open[i] / Map::kCells, open[i] % Map::kCells}; }

private:
    static bool inside(Cell cell) {
        return cell.row >= 0 && cell.col >= 0 && cell.row < Map::kCells && cell.col < Map::kCells;
    }
    // A new mark for a new search; every mark cleared when they run out.
    void nextSearch();

    Cell origin{-1, -1};
    // A cell belongs to the last search when it holds that search's mark: nothing
    // needs clearing between searches.
    std::uint16_t search = 0;
    std::uint16_t mark[Map::kCells][Map::kCells] = {};
    std::int16_t distance[Map::kCells][Map::kCells] = {};
    // The cells reached in the order found; those from `read` on are still to be looked past.
    std::uint16_t open[Map::kCells * Map::kCells] = {};
    int read = 0;
    int taken = 0;
};
