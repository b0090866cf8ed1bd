#!/usr/bin/env python3
"""Prints the figures of benchmarks/run.sh as the rows of the table in BENCHMARKS.md.

  report.py RESULTS_DIR

One column per build measured (before, after), and with both the after ÷ before ratio
of each round. Every figure is the median over the rounds (or runs), with the lowest
and highest in brackets; a ratio is the median of the per-round ratios, each round's
figures having been taken in turn under the same load.
"""
import glob
import json
import os
import re
import statistics
import sys

UNIT = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def load(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (FileNotFoundError, json.JSONDecodeError):
        return None


def by_round(folder, stem):
    """{round: parsed JSON} of STEM-<round>.json files."""
    out = {}
    for path in glob.glob(os.path.join(folder, f"{stem}-*.json")):
        m = re.search(r"-(\d+)\.json$", path)
        data = load(path)
        if m and data:
            out[int(m.group(1))] = data
    return out


def bench_value(data, name, field):
    """One benchmark's value in a Google Benchmark JSON (µs for times)."""
    for b in data.get("benchmarks", []):
        if b.get("run_type", "iteration") != "iteration" or b["name"].split("/")[0] != name.split("/")[0]:
            continue
        if b["run_name"] != name and not b["run_name"].startswith(name + "/"):
            continue
        value = b.get(field)
        if value is None:
            return None
        return value * UNIT[b["time_unit"]] if field in ("real_time", "cpu_time") else value
    return None


def med(values):
    return statistics.median(values) if values else float("nan")


def fmt(values, digits=1):
    values = [v for v in values if v is not None]
    if not values:
        return "n/a"
    return f"{med(values):.{digits}f} [{min(values):.{digits}f}–{max(values):.{digits}f}]"


def fmt_ratio(values):
    values = [v for v in values if v is not None]
    if not values:
        return "n/a"
    return f"{med(values):.2f}× [{min(values):.2f}–{max(values):.2f}]"


class Build:
    def __init__(self, folder):
        self.inproc = by_round(folder, "inprocess")
        self.frames = by_round(folder, "frames")
        # Other screens, fullscreen: {"1920x1080": {round: data}}
        self.sized = {}
        for path in glob.glob(os.path.join(folder, "frames*x*-*.json")):
            m = re.search(r"frames(\d+x\d+)-\d+\.json$", path)
            if m:
                self.sized.setdefault(m.group(1), by_round(folder, "frames" + m.group(1)))
        self.startup = by_round(folder, "startup")
        self.games = [load(p) for p in sorted(glob.glob(os.path.join(folder, "game-*.json")))]
        self.games = [g for g in self.games if g]
        self.screens = by_round(folder, "screens")
        self.loop = loop_frames(os.path.join(folder, "loop.txt"))
        self.loop_every = loop_frames(os.path.join(folder, "loop-every-pass.txt"))
        self.growth = growth(os.path.join(folder, "games.txt"))

    # Per-round series: {round: value}
    def bench(self, name, field="real_time"):
        return {r: bench_value(d, name, field) for r, d in self.inproc.items()}

    def frame(self, variant, field):
        return {r: d[variant][field] for r, d in self.frames.items() if variant in d}

    def frame_ratio(self, top, bottom, field, size=None):
        frames = self.sized.get(size, {}) if size else self.frames
        return {r: d[top][field] / d[bottom][field] for r, d in frames.items() if top in d and bottom in d}

    def passes(self, above, below, size=None):
        """(above − below) in full-screen passes, on processor time, per round."""
        frames = self.sized.get(size, {}) if size else self.frames
        return {r: (d[above]["cpu_us"] - d[below]["cpu_us"]) / (d["one_pass"]["cpu_us"] - d["empty"]["cpu_us"])
                for r, d in frames.items() if above in d and "one_pass" in d}

    def start(self, key):
        return {r: d[key]["median"] for r, d in self.startup.items() if key in d}

    def screen(self, key):
        return {r: d[key]["median"] for r, d in self.screens.items() if key in d}

    def start_ratio(self, key, floor):
        """Start-up ÷ the floor's, per round."""
        return {r: d[key]["median"] / floor[r][key]["median"] for r, d in self.startup.items()
                if key in d and r in floor and key in floor[r]}

    def game(self, key, scale=1.0):
        return {i: g[key]["median"] * scale for i, g in enumerate(self.games) if key in g}


def loop_frames(path):
    """{screen: (frames drawn, passes)} from a --loop run."""
    out = {}
    try:
        with open(path) as f:
            for line in f:
                parts = line.split()
                if parts and parts[0] == "frames_on":
                    out[parts[1]] = (int(parts[2]), int(parts[4]))
    except FileNotFoundError:
        pass
    return out


def growth(path):
    rows = []
    try:
        with open(path) as f:
            for line in f:
                parts = line.split()
                if parts and parts[0].isdigit():
                    rows.append([int(p) for p in parts[:5]])
    except FileNotFoundError:
        pass
    return rows


def growth_cells(rows):
    if not rows:
        return ["n/a"] * 4
    first, tenth, last = rows[0], rows[min(9, len(rows) - 1)], rows[-1]
    return [f"{first[1] / 1024:.1f} / {tenth[1] / 1024:.1f} / {last[1] / 1024:.1f}",
            f"{last[1] - tenth[1]:+d}; {(last[2] - tenth[2]) / 1024:+.0f}",
            f"{last[3] - tenth[3]:+d}; {(last[4] - tenth[4]) / 1024:+.0f}",
            f"{((last[2] - last[4]) - (tenth[2] - tenth[4])) / 1024:+.0f}"]


def main():
    out = sys.argv[1]
    names = [n for n in ("before", "after") if os.path.isdir(os.path.join(out, n))]
    builds = {n: Build(os.path.join(out, n)) for n in names}
    floor_start = by_round(out, "startup-floor")
    paired = len(names) == 2

    rows = []  # (figure, {build: series}, digits, target, ratio?)

    def row(name, series, digits=1, target="", ratio=True, kind="value"):
        rows.append((name, series, digits, target, ratio and paired, kind))

    def each(fn):
        return {n: fn(b) for n, b in builds.items()}

    row("**Game frame ÷ required-pixel floor (tiles + darkness)**, Xvfb display, wall",
        each(lambda b: b.frame_ratio("game", "floor_tiles", "wall_us")), kind="ratio", target="≈ 1×")
    row("↳ the same, processor time of all threads",
        each(lambda b: b.frame_ratio("game", "floor_tiles", "cpu_us")), kind="ratio")
    row("Game frame ÷ typical-frame floor (tiles, sprites, darkness, HUD), wall",
        each(lambda b: b.frame_ratio("game", "floor_typical", "wall_us")), kind="ratio", target="≈ 1×")
    row("↳ the same, processor time of all threads",
        each(lambda b: b.frame_ratio("game", "floor_typical", "cpu_us")), kind="ratio")
    sizes = sorted({s for b in builds.values() for s in b.sized}, key=lambda s: -int(s.split("x")[0]))
    for size in [None] + sizes:
        at = "1280×720, the game's window" if size is None else size.replace("x", "×") + ", fullscreen"
        if size is not None:
            row(f"**Game frame ÷ required-pixel floor at {at}**, wall",
                each(lambda b, s=size: b.frame_ratio("game", "floor_tiles", "wall_us", s)), kind="ratio")
            row("↳ the same, processor time of all threads",
                each(lambda b, s=size: b.frame_ratio("game", "floor_tiles", "cpu_us", s)), kind="ratio")
            row("↳ game frame ÷ typical-frame floor, processor time",
                each(lambda b, s=size: b.frame_ratio("game", "floor_typical", "cpu_us", s)), kind="ratio")
        row(f"{'↳ ' if size else ''}Game frame above the typical-frame floor at {at}, in full-screen passes (CPU)",
            each(lambda b, s=size: b.passes("game", "floor_typical", s)), 2, "≤ 1" if size else "0", ratio=False)
        row("↳ the viewport alone (bars, scaled copy, flip) ÷ one full-screen pass + flip, CPU",
            each(lambda b, s=size: b.frame_ratio("viewport", "one_pass", "cpu_us", s)), kind="ratio")
        row("↳ one full-screen pass (the darkness stretched once) + flip (µs, CPU)",
            each(lambda b, s=size: {r: d["one_pass"]["cpu_us"] for r, d in (b.sized.get(s, {}) if s else b.frames).items()
                                    if "one_pass" in d}), ratio=False)
    row("Xvfb display: game frame + flip (µs, wall)", each(lambda b: b.frame("game", "wall_us")))
    row("↳ processor time of all threads (µs)", each(lambda b: b.frame("game", "cpu_us")))
    row("Xvfb display: floor, tiles + darkness + flip (µs, wall)", each(lambda b: b.frame("floor_tiles", "wall_us")))
    row("Xvfb display: floor, typical frame + flip (µs, wall)", each(lambda b: b.frame("floor_typical", "wall_us")))
    row("↳ sprites it draws (those of the game frame measured)",
        each(lambda b: {r: d.get("sprites") for r, d in b.frames.items()}), digits=0, ratio=False)
    row("Xvfb display: empty frame, clear + flip (µs, wall)", each(lambda b: b.frame("empty", "wall_us")))
    row("↳ game frame ÷ empty frame, wall", each(lambda b: b.frame_ratio("game", "empty", "wall_us")), kind="ratio")
    row("Tick, full world at the start of play (µs, CPU)", each(lambda b: b.bench("TickFullWorld")), 2, "≤ 20")
    for crowd in (1, 2, 10, 20):
        row(f"Mean tick, first 5 s of a game with {crowd}× the monsters, items and gold (µs, CPU)",
            each(lambda b, c=crowd: b.bench(f"TickCrowded/{c}")), 2, "≪ 16 700")
        row("↳ worst single tick (µs, CPU)",
            each(lambda b, c=crowd: b.bench(f"TickCrowded/{c}", "worst_tick_us")), 1, "", False)
    row("Mean tick over whole games (up to 90 s), scripted input (µs, CPU)", each(lambda b: b.bench("TickWholeGame")), 2)
    row("↳ worst single tick in those games (µs, CPU)",
        each(lambda b: b.bench("TickWholeGame", "worst_tick_us")), 1, "≤ 16 700", False)
    row("Maze generation (µs, CPU)", each(lambda b: b.bench("MazeGeneration", "cpu_time")))
    row("Game start (µs, CPU)", each(lambda b: b.bench("GameStart")))
    row("Memory bitmap: empty frame (clear) (µs, CPU)", each(lambda b: b.bench("MemoryFrameEmpty", "cpu_time")))
    row("Memory bitmap: map-only frame (µs, CPU)", each(lambda b: b.bench("MemoryFrameMap", "cpu_time")))
    row("Memory bitmap: game frame (µs, CPU)", each(lambda b: b.bench("MemoryFrameGame", "cpu_time")))
    for screen, name in (("title", "the title, left alone (blinking)"), ("instructions", "the instructions"),
                         ("demo", "the demo"), ("play", "play, heroes left alone"), ("game_over", "game over")):
        row(f"Processor time per second on {name} (ms/s, all threads)",
            each(lambda b, s=screen: b.screen(s + "_cpu_ms_per_s")),
            target="≤ 10 % of before" if screen in ("title", "instructions") else "")
        row("↳ the Xvfb server meanwhile (ms/s)", each(lambda b, s=screen: b.screen(s + "_xvfb_ms_per_s")), ratio=False)
    row("**Start-up ÷ floor, wall**", each(lambda b: b.start_ratio("total_ms", floor_start)), kind="ratio",
        target="≤ 1.15×")
    row("**Start-up ÷ floor, processor time**", each(lambda b: b.start_ratio("cpu_ms", floor_start)), kind="ratio",
        target="≤ 1.15×")
    row("Start-up to first flipped frame (ms, wall)", each(lambda b: b.start("total_ms")), target="≤ 300")
    row("↳ floor: Allegro + display + one flip only (ms, wall)",
        {n: {r: d["total_ms"]["median"] for r, d in floor_start.items() if "total_ms" in d} for n in names},
        ratio=False)
    row("↳ before the display is asked for (ms, wall)", each(lambda b: b.start("before_display_ms")))
    row("↳ creating the display (ms, wall)", each(lambda b: b.start("display_ms")))
    row("↳ display made → first frame flipped (ms, wall)", each(lambda b: b.start("first_frame_ms")))
    for call, what in (("install_system", "al_init"), ("install_audio", "al_install_audio"),
                       ("load_sample", "loading samples (before: the music, decoded whole)"),
                       ("load_audio_stream", "opening the music stream"),
                       ("load_bitmap", "loading pictures")):
        row(f"↳ ↳ of which in {what} (ms, wall)", each(lambda b, c=call: b.start(c + "_ms")))
    row("↳ start-up processor time, all threads (ms)", each(lambda b: b.start("cpu_ms")))
    row("↳ floor processor time, all threads (ms)",
        {n: {r: d["cpu_ms"]["median"] for r, d in floor_start.items() if "cpu_ms" in d} for n in names}, ratio=False)
    row("Peak resident memory over a real-time game (MiB)", each(lambda b: b.game("peak_rss_kib", 1 / 1024)))
    row("↳ at the first frame (MiB)", each(lambda b: b.start("peak_rss_kib") and
                                           {r: v / 1024 for r, v in b.start("peak_rss_kib").items()}))
    row("↳ length of those games (s)", each(lambda b: b.game("game_seconds")), ratio=False)
    row("Processor share of one core while a game plays (%)", each(lambda b: b.game("cpu_share", 100)), 0,
        "nearly idle")
    row("↳ the Xvfb server meanwhile (%)", each(lambda b: b.game("xvfb_cpu_share", 100)), 0, "", False)

    head = "| Figure | " + " | ".join(names) + (" | after ÷ before |" if paired else " |") + " target |"
    print(head)
    print("|---" * (2 + len(names) + (1 if paired else 0)) + "|")
    for name, series, digits, target, ratio, kind in rows:
        show = fmt_ratio if kind == "ratio" else (lambda v, d=digits: fmt(v, d))
        cells = [show(list(series.get(n, {}).values())) for n in names]
        if all(c == "n/a" for c in cells):  # not measured in this run (e.g. frames only)
            continue
        line = f"| {name} | " + " | ".join(cells)
        if paired:
            change = "–"
            if ratio and kind == "value":
                a, b = series.get("after", {}), series.get("before", {})
                change = fmt_ratio([a[r] / b[r] for r in a if r in b and a[r] and b[r]])
            line += f" | {change}"
        print(line + f" | {target} |")
    labels = ("Resident memory after game 1 / 10 / last, back to back (MiB)",
              "↳ growth from game 10 to the last: resident; heap in use (KiB)",
              "↳ of which pictures and sounds loaded on first use (loads; KiB)",
              "↳ heap growth net of those (KiB)")
    cells = {n: growth_cells(b.growth) for n, b in builds.items()}
    for i, label in enumerate(labels if any(b.growth for b in builds.values()) else ()):
        print(f"| {label} | " + " | ".join(cells[n][i] for n in names) + (" | –" if paired else "") + " |  |")

    if any(b.loop for b in builds.values()):
        print("\nFrames drawn in the loop's run through the front end and a game (drawn / passes):")
        for screen in ("title", "instructions", "game", "game_over", "demo"):
            cells = [f"{n} {b.loop[screen][0]} / {b.loop[screen][1]}" for n, b in builds.items() if screen in b.loop]
            cells += [f"{n} drawing every pass {b.loop_every[screen][0]} / {b.loop_every[screen][1]}"
                      for n, b in builds.items() if screen in b.loop_every]
            print(f"- {screen}: " + "; ".join(cells))

    for name in ("identical.txt", "load-before.txt", "load-rounds.txt", "load-after.txt"):
        try:
            with open(os.path.join(out, name)) as f:
                print(f"\n{name[:-4]}:\n{f.read().strip()}")
        except FileNotFoundError:
            pass


if __name__ == "__main__":
    main()
