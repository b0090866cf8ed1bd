/*
 * Searches the maze breadth first from one cell, in instalments. startAt or forget empties the
 * queue, fill works through it, and steps, nearer and firstCell read whatever distances are in so
 * far. The queue is never shortened, so it doubles as the list of cells reached.
 */
#include "partner/WayFinder.h"

namespace {
constexpr int kRowStep[4] = {-1, 1, 0, 0};
constexpr int kColStep[4] = {0, 0, -1, 1};
}  // namespace

void WayFinder::startAt(Cell start) {
    origin = start;
    read = taken = 0;
    nextSearch();
    // Off the grid the queue stays empty: full() holds at once and no cell is reached.
    if (!inside(start)) return;
    mark[start.row][start.col] = search;
    distance[start.row][start.col] = 0;
    open[taken++] = static_cast<std::uint16_t>(start.row * Map::kCells + start.col);
}

void WayFinder::forget() {
    origin = Cell{-1, -1};
    read = taken = 0;
    nextSearch();
}

bool WayFinder::fill(const Map& map, int cells) {
    const Map::Grid& grid = map.grid();
    for (int n = 0; n < cells && read < taken; ++n, ++read) {
        const int row = open[read] / Map::kCells;
        const int col = open[read] % Map::kCells;
        for (int i = 0; i < 4; ++i) {
            const int r = row + kRowStep[i];
            const int c = col + kColStep[i];
            if (r < 0 || c < 0 || r >= Map::kCells || c >= Map::kCells) continue;
            // Marking a cell as it is queued lets it in only once, so `open` cannot overflow.
            if (grid[r][c] == Map::kWall || mark[r][c] == search) continue;
            mark[r][c] = search;
            distance[r][c] = static_cast<std::int16_t>(distance[row][col] + 1);
            open[taken++] = static_cast<std::uint16_t>(r * Map::kCells + c);
        }
    }
    return full();
}

void WayFinder::nextSearch() {
    // After 65535 the counter wraps to 0, the value of unmarked cells, so old marks are wiped and
    // counting restarts at 1.
    if (++search != 0) return;
    for (auto& row : mark)
        for (std::uint16_t& m : row) m = 0;
    search = 1;
}

int WayFinder::steps(Cell cell) const {
    if (!inside(cell) || search == 0 || mark[cell.row][cell.col] != search) return kUnreached;
    return distance[cell.row][cell.col];
}

WayFinder::Cell WayFinder::nearer(Cell cell) const {
    const int away = steps(cell);
    if (away <= 0) return cell;
    for (int i = 0; i < 4; ++i) {
        const Cell next{cell.row + kRowStep[i], cell.col + kColStep[i]};
        // Ties go to the first match: up, down, left, right.
        if (steps(next) == away - 1) return next;
    }
    return cell;
}

WayFinder::Cell WayFinder::firstCell(Cell cell) const {
    // Walks back from the goal: from distance 5, four moves end at distance 1.
    if (steps(cell) <= 0) return origin;
    while (steps(cell) > 1) cell = nearer(cell);
    return cell;
}
