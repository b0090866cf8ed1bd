/*
 * Makes a character's frames by shifting boxes of its grid by a few pixels. posed picks the
 * function for the gait, which maps the pose to one or more calls of moved, each working on the
 * grid the last one returned. Sizes never change, and pixels pushed past the border are lost. The
 * legRow and split fields mean rows or columns depending on the gait.
 */
#include "Motion.h"

namespace Art {

namespace {

constexpr int kFar = 1000;  // past any edge of a grid

// The opaque pixels of the box [x0, x1) x [y0, y1) moved by (dx, dy): the box is cleared
// first, then they are laid over whatever lies where they land.
Grid moved(const Grid& g, int x0, int x1, int y0, int y1, int dx, int dy) {
    // Pixels are read from g and written to out, so a shift by one never picks up a pixel it has
    // just laid: "ab." moved right by one becomes ".ab".
    Grid out = g;
    for (int y = y0; y < y1 && y < g.height; ++y)
        for (int x = x0; x < x1 && x < g.width; ++x)
            if (x >= 0 && y >= 0) out.set(x, y, '.');
    for (int y = y0; y < y1 && y < g.height; ++y)
        for (int x = x0; x < x1 && x < g.width; ++x) {
            if (x < 0 || y < 0 || !g.opaque(x, y)) continue;
            const int tx = x + dx, ty = y + dy;
            if (tx >= 0 && ty >= 0 && tx < g.width && ty < g.height) out.set(tx, ty, g.at(x, y));
        }
    return out;
}

Grid stride(const Grid& g, const Motion& m, Pose pose) {
    auto front = [&](const Grid& s, int dx, int dy) { return moved(s, m.legsFrom, m.split, m.legRow, kFar, dx, dy); };
    auto back = [&](const Grid& s, int dx, int dy) { return moved(s, m.split, kFar, m.legRow, kFar, dx, dy); };
    auto body = [&](const Grid& s, int dx, int dy) { return moved(s, m.bodyFrom, kFar, 0, m.legRow, dx, dy); };
    switch (pose) {
        case Pose::IdleLow: return body(g, 0, 1);
        // The innermost call runs first. The body goes last because its lowest row lands on
        // legRow; moved earlier, that row would be dragged along with the legs.
        case Pose::WalkA: return body(back(front(g, -1, 0), 1, 0), 0, 1);
        // Lifts one leg: its top row covers the body's lowest row and its foot row is left empty.
        case Pose::WalkB: return front(g, 0, -1);
        case Pose::WalkC: return body(back(front(g, 1, 0), -1, 0), 0, 1);
        case Pose::WalkD: return back(g, 0, -1);
        case Pose::Lunge: return body(back(front(g, -1, 0), 1, 0), -1, 0);
        case Pose::Still: break;
    }
    return g;
}

Grid scuttle(const Grid& g, const Motion& m, Pose pose) {
    // Here split is a row: with legRow 9 and split 16, rows 0 to 8 are the upper legs, 9 to 15 the
    // body, and the rest the lower legs.
    auto upper = [&](const Grid& s, int dx) { return moved(s, 0, kFar, 0, m.legRow, dx, 0); };
    auto lower = [&](const Grid& s, int dx) { return moved(s, 0, kFar, m.split, kFar, dx, 0); };
    auto body = [&](const Grid& s, int dy) { return moved(s, 0, kFar, m.legRow, m.split, 0, dy); };
    switch (pose) {
        case Pose::IdleLow: return body(g, 1);
        case Pose::WalkA: return lower(upper(g, -1), 1);
        case Pose::WalkB: return body(g, -1);
        case Pose::WalkC: return lower(upper(g, 1), -1);
        case Pose::WalkD: return body(g, 1);
        default: break;
    }
    return g;
}

Grid flap(const Grid& g, const Motion& m, Pose pose) {
    // The tips travel further than the wings' roots.
    constexpr int kTip = 4;
    // Here legRow and split are columns: with 9 and 15, the left root is columns 4 to 8 and the
    // left tip 0 to 3. The four boxes share no column and move only up or down, so none disturbs
    // another.
    auto wings = [&](const Grid& s, int root, int tip) {
        Grid w = moved(s, kTip, m.legRow, 0, kFar, 0, root);
        w = moved(w, m.split, s.width - kTip, 0, kFar, 0, root);
        w = moved(w, 0, kTip, 0, kFar, 0, tip);
        return moved(w, s.width - kTip, kFar, 0, kFar, 0, tip);
    };
    switch (pose) {
        case Pose::IdleLow: return wings(g, 0, -1);
        case Pose::WalkA: return wings(g, -1, -1);
        case Pose::WalkB: return wings(g, -1, -3);
        case Pose::WalkC: return wings(g, 1, 2);
        case Pose::WalkD: return wings(g, 0, 1);
        default: break;
    }
    return g;
}

Grid hover(const Grid& g, const Motion& m, Pose pose) {
    // The tail slides sideways within its own rows, while whole shifts everything and so needs a
    // spare row at the top and bottom.
    auto tail = [&](const Grid& s, int dx) { return moved(s, 0, kFar, m.legRow, kFar, dx, 0); };
    auto whole = [&](const Grid& s, int dy) { return moved(s, 0, kFar, 0, kFar, 0, dy); };
    switch (pose) {
        case Pose::IdleLow: return whole(g, 1);
        case Pose::WalkA: return whole(g, -1);
        case Pose::WalkB: return tail(g, 1);
        case Pose::WalkC: return whole(g, 1);
        case Pose::WalkD: return tail(g, -1);
        default: break;
    }
    return g;
}

Grid slither(const Grid& g, const Motion& m, Pose pose) {
    // Bands of three rows sway in turn, a wave running down the tail.
    constexpr int kBand = 3;
    constexpr int kWave[4] = {0, 1, 0, -1};
    int phase = 0;
    switch (pose) {
        case Pose::IdleLow: return moved(g, 0, kFar, 0, m.legRow, 0, 1);
        case Pose::WalkA: phase = 0; break;
        case Pose::WalkB: phase = 1; break;
        case Pose::WalkC: phase = 2; break;
        case Pose::WalkD: phase = 3; break;
        default: return g;
    }
    Grid out = g;
    // With legRow 12 the bands start at rows 12, 15, 18 and so on. WalkA shifts the first four by
    // 0, 1, 0, -1 and WalkB by 1, 0, -1, 0. A short last band is fine, since moved stops at the
    // grid's height.
    for (int band = 0; m.legRow + band * kBand < g.height; ++band) {
        const int y = m.legRow + band * kBand;
        out = moved(out, 0, kFar, y, y + kBand, kWave[(band + phase) % 4], 0);
    }
    return out;
}

}  // namespace

// Still gives an unchanged copy for every gait, and so does Lunge for all but Stride.
Grid posed(const Grid& g, const Motion& m, Pose pose) {
    switch (m.gait) {
        case Gait::Stride: return stride(g, m, pose);
        case Gait::Scuttle: return scuttle(g, m, pose);
        case Gait::Flap: return flap(g, m, pose);
        case Gait::Hover: return hover(g, m, pose);
        case Gait::Slither: return slither(g, m, pose);
    }
    return g;
}

}  // namespace Art
