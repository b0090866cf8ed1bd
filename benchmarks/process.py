#!/usr/bin/env python3
"""Process-level figures of a game program under a private Xvfb.

  process.py startup PROGRAM SHIM RUNS   time from process start to the first flipped frame
                                         (PROGRAM may be the start-up floor, which only flips)
  process.py game PROGRAM SHIM RUNS      peak memory and processor time over a real-time game
  process.py xrun COMMAND...             run a command on a private Xvfb (DISPLAY set)

Run from the project root. Prints one JSON object on standard output.
"""
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

CLK_TCK = os.sysconf("SC_CLK_TCK")
GAME_SECONDS = 90.0


class Xvfb:
    """A private X server; the display number is the one Xvfb reports free."""

    def __init__(self):
        read, write = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read)
        self.name = ":" + number.decode().strip()

    def close(self):
        self.proc.terminate()
        self.proc.wait()


def game_env(xvfb, shim, times, leave):
    env = dict(os.environ)
    env.update(DISPLAY=xvfb.name, LD_PRELOAD=shim, ALSOFT_DRIVERS="null",
               DUNGEON_BENCH_TIMES=times, DUNGEON_BENCH_EXIT="1" if leave else "0")
    return env


def read_times(path):
    out = {}
    try:
        with open(path) as f:
            for line in f:
                event, ns = line.split()
                out.setdefault(event, int(ns))
    except FileNotFoundError:
        pass
    return out


def cpu_seconds(pid):
    """utime + stime of a process, from /proc/<pid>/stat."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLK_TCK


def status_kib(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return -1


def spread(values):
    values = sorted(values)
    return {"median": statistics.median(values), "min": values[0], "max": values[-1], "runs": len(values)}


def startup(program, shim, runs):
    xvfb = Xvfb()
    rows = []
    try:
        with tempfile.TemporaryDirectory() as tmp:
            for i in range(runs + 1):  # the first run only warms the caches
                times = os.path.join(tmp, f"times{i}")
                env = game_env(xvfb, shim, times, leave=True)
                begin = time.monotonic_ns()
                proc = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                # wait4 gives the processor time of all the program's threads.
                _, _, usage = os.wait4(proc.pid, 0)
                proc.returncode = 0
                t = read_times(times)
                if i == 0 or "first_flip" not in t:
                    continue
                rows.append({
                    "total_ms": (t["first_flip"] - begin) / 1e6,
                    "before_display_ms": (t["create_begin"] - begin) / 1e6,
                    "display_ms": (t["create_end"] - t["create_begin"]) / 1e6,
                    "first_frame_ms": (t["first_flip"] - t["create_end"]) / 1e6,
                    "cpu_ms": (usage.ru_utime + usage.ru_stime) * 1e3,
                })
    finally:
        xvfb.close()
    return {key: spread([r[key] for r in rows]) for key in rows[0]} if rows else {}


def xdotool(xvfb, *args):
    subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=xvfb.name), check=False)


def one_game(program, shim, tmp, i):
    """Title: hold 1 and 2; instructions: release; then the game plays out untouched."""
    xvfb = Xvfb()
    times = os.path.join(tmp, f"game{i}")
    proc = subprocess.Popen([program], env=game_env(xvfb, shim, times, leave=False),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 30
        while "first_flip" not in read_times(times) and time.monotonic() < deadline:
            time.sleep(0.05)
        time.sleep(1.5)                  # the title's fade-in ignores keys
        xdotool(xvfb, "keydown", "1", "keydown", "2")
        time.sleep(2.5)                  # title fades out, instructions fade in
        xdotool(xvfb, "keyup", "1", "keyup", "2")
        idle_cpu = None
        began = time.monotonic()
        time.sleep(1.0)                  # leave the start of the game out of the steady figure
        cpu0, wall0, x0 = cpu_seconds(proc.pid), time.monotonic(), cpu_seconds(xvfb.proc.pid)
        time.sleep(GAME_SECONDS - 3.0)
        cpu1, wall1, x1 = cpu_seconds(proc.pid), time.monotonic(), cpu_seconds(xvfb.proc.pid)
        time.sleep(max(0.0, began + GAME_SECONDS + 4.0 - time.monotonic()))  # game over is showing
        return {
            "peak_rss_kib": status_kib(proc.pid, "VmHWM"),
            "rss_kib": status_kib(proc.pid, "VmRSS"),
            "cpu_share": (cpu1 - cpu0) / (wall1 - wall0),
            "xvfb_cpu_share": (x1 - x0) / (wall1 - wall0),
        }
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        xvfb.close()


def game(program, shim, runs):
    rows = []
    with tempfile.TemporaryDirectory() as tmp:
        for i in range(runs):
            rows.append(one_game(program, shim, tmp, i))
    return {key: spread([r[key] for r in rows]) for key in rows[0]} if rows else {}


def xrun(command):
    xvfb = Xvfb()
    try:
        return subprocess.run(command, env=dict(os.environ, DISPLAY=xvfb.name)).returncode
    finally:
        xvfb.close()


def main():
    if sys.argv[1] == "xrun":
        sys.exit(xrun(sys.argv[2:]))
    what, program, shim, runs = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3]), int(sys.argv[4])
    result = startup(program, shim, runs) if what == "startup" else game(program, shim, runs)
    json.dump(result, sys.stdout, indent=1)
    print()


if __name__ == "__main__":
    main()
