#!/usr/bin/env python3
"""Prints the figures of benchmarks/run.sh as the rows of the table in BENCHMARKS.md.

  report.py RESULTS_DIR

Every figure is the median over the runs, with the lowest and highest run in brackets.
"""
import json
import os
import statistics
import sys

UNIT = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def load(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (FileNotFoundError, json.JSONDecodeError):
        return None


def runs(bench, name, field):
    """Per-repetition values of a Google Benchmark run, in microseconds (or as counted)."""
    if not bench:
        return []
    out = []
    for b in bench["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        parts = b["run_name"].split("/")
        if parts[0] != name and "/".join(parts[:2]) != name:
            continue
        value = b[field]
        if field in ("real_time", "cpu_time"):
            value *= UNIT[b["time_unit"]]
        out.append(value)
    return out


def med(values):
    return statistics.median(values) if values else float("nan")


def fmt(values, digits=1):
    if not values:
        return "n/a"
    return f"{med(values):.{digits}f} [{min(values):.{digits}f}–{max(values):.{digits}f}]"


def ratio(top, bottom):
    """Ratio of medians, and the spread of the per-repetition ratios."""
    if not top or not bottom:
        return "n/a"
    pairs = [a / b for a, b in zip(top, bottom)]
    return f"{med(top) / med(bottom):.2f}× [{min(pairs):.2f}–{max(pairs):.2f}]"


def spread(d, key, scale=1.0, digits=1):
    if not d or key not in d:
        return "n/a"
    s = d[key]
    return f"{s['median'] * scale:.{digits}f} [{s['min'] * scale:.{digits}f}–{s['max'] * scale:.{digits}f}]"


def games(path):
    rows, peak = [], None
    try:
        with open(path) as f:
            for line in f:
                parts = line.split()
                if parts and parts[0].isdigit():
                    rows.append([int(p) for p in parts])
                elif parts and parts[0] == "peak_rss_kib":
                    peak = int(parts[1])
    except FileNotFoundError:
        pass
    return rows, peak


def main():
    out = sys.argv[1]
    inproc = load(os.path.join(out, "inprocess.json"))
    display = load(os.path.join(out, "display.json"))
    start = load(os.path.join(out, "startup.json"))
    floor = load(os.path.join(out, "startup-floor.json"))
    game = load(os.path.join(out, "game.json"))
    played, peak = games(os.path.join(out, "games.txt"))

    rows = []
    rows.append(("Tick, full world at the start of play (µs, CPU)", fmt(runs(inproc, "TickFullWorld", "real_time"), 2), "≤ 20"))
    whole = runs(inproc, "TickWholeGame", "real_time")
    worst = runs(inproc, "TickWholeGame", "worst_tick_us")
    ticks = runs(inproc, "TickWholeGame", "ticks")
    rows.append(("Mean tick over whole games (up to 90 s), scripted input (µs, CPU)", fmt(whole, 2), ""))
    rows.append(("  worst single tick in those games (µs, CPU)", fmt(worst, 1), "≤ 16 700"))
    rows.append(("  ticks per game", fmt(ticks, 0), ""))
    rows.append(("Maze generation (µs, CPU)", fmt(runs(inproc, "MazeGeneration", "cpu_time")), ""))
    rows.append(("Game start (µs, CPU)", fmt(runs(inproc, "GameStart", "real_time")), ""))
    empty = runs(inproc, "MemoryFrameEmpty", "cpu_time")
    mapped = runs(inproc, "MemoryFrameMap", "cpu_time")
    frame = runs(inproc, "MemoryFrameGame", "cpu_time")
    rows.append(("Memory bitmap: empty frame (clear) (µs, CPU)", fmt(empty), ""))
    rows.append(("Memory bitmap: map-only frame (µs, CPU)", fmt(mapped), ""))
    rows.append(("Memory bitmap: game frame (µs, CPU)", fmt(frame), ""))
    rows.append(("  game frame ÷ empty frame", ratio(frame, empty), ""))
    d_empty = runs(display, "DisplayFrameEmpty", "real_time")
    d_map = runs(display, "DisplayFrameMap", "real_time")
    d_frame = runs(display, "DisplayFrameGame", "real_time")
    rows.append(("Xvfb display: empty frame, clear + flip (µs, wall)", fmt(d_empty), ""))
    rows.append(("Xvfb display: map-only frame + flip (µs, wall)", fmt(d_map), ""))
    rows.append(("Xvfb display: map-only frame, floor drawn unblended + flip (µs, wall)",
                 fmt(runs(display, "DisplayFrameMapUnblended", "real_time")), ""))
    rows.append(("Xvfb display: one full-screen picture, as the darkness overlay + flip (µs, wall)",
                 fmt(runs(display, "DisplayFrameOverlay/2", "real_time")), ""))
    rows.append(("Xvfb display: game frame + flip (µs, wall)", fmt(d_frame), ""))
    rows.append(("  game frame ÷ empty frame", ratio(d_frame, d_empty), "≤ 2×"))
    rows.append(("  game frame, processor time of all threads (µs)", fmt(runs(display, "DisplayFrameGame", "cpu_time")), ""))
    rows.append(("Start-up to first flipped frame (ms, wall)", spread(start, "total_ms"), "≤ 300"))
    rows.append(("  floor: Allegro + display + one flip only (ms, wall)", spread(floor, "total_ms"), ""))
    rows.append(("  before the display is asked for (ms, wall)", spread(start, "before_display_ms"), ""))
    rows.append(("  creating the display (ms, wall)", spread(start, "display_ms"), ""))
    rows.append(("  display made → first frame flipped (ms, wall)", spread(start, "first_frame_ms"), ""))
    for call, what in (("install_system", "al_init"), ("install_audio", "al_install_audio"),
                       ("reserve_samples", "al_reserve_samples"), ("load_sample", "al_load_sample (the music)"),
                       ("load_bitmap", "al_load_bitmap"), ("load_font", "al_load_ttf_font")):
        rows.append((f"    of which in {what} (ms, wall)", spread(start, call + "_ms"), ""))
    rows.append(("  start-up processor time, all threads (ms)", spread(start, "cpu_ms"), ""))
    rows.append(("  floor processor time, all threads (ms)", spread(floor, "cpu_ms"), ""))
    rows.append(("Peak resident memory over a real-time game (MiB)", spread(game, "peak_rss_kib", 1 / 1024), ""))
    rows.append(("  at the first frame (MiB)", spread(start, "peak_rss_kib", 1 / 1024), ""))
    rows.append(("  floor at its first frame (MiB)", spread(floor, "peak_rss_kib", 1 / 1024), ""))
    rows.append(("  length of those games (s)", spread(game, "game_seconds"), ""))
    if played:
        first, tenth, last = played[0], played[min(9, len(played) - 1)], played[-1]
        rows.append((f"Resident memory after game 1 / 10 / {last[0]} back to back (MiB)",
                     f"{first[1] / 1024:.1f} / {tenth[1] / 1024:.1f} / {last[1] / 1024:.1f}", ""))
        rows.append((f"  growth from game 10 to game {last[0]}: resident; heap in use (KiB)",
                     f"{last[1] - tenth[1]:+d}; {(last[2] - tenth[2]) / 1024:+.0f}", "none"))
        rows.append((f"  of which pictures and sounds loaded on first use (loads; KiB)",
                     f"{last[3] - tenth[3]:+d}; {(last[4] - tenth[4]) / 1024:+.0f}", ""))
        rows.append((f"  heap growth net of those (KiB)",
                     f"{((last[2] - last[4]) - (tenth[2] - tenth[4])) / 1024:+.0f}", "none"))
    rows.append(("Processor share of one core while a game plays (game process)", spread(game, "cpu_share", 100, 0) + " %", "nearly idle"))
    rows.append(("  the Xvfb server meanwhile (share of one core)", spread(game, "xvfb_cpu_share", 100, 0) + " %", ""))

    print("| Figure | now | target |")
    print("|---|---|---|")
    for name, value, target in rows:
        print(f"| {name} | {value} | {target} |")
    for name in ("load-before.txt", "load-after.txt"):
        try:
            with open(os.path.join(out, name)) as f:
                print(f"\n{name[:-4]}: {f.read().strip()}")
        except FileNotFoundError:
            pass


if __name__ == "__main__":
    main()
