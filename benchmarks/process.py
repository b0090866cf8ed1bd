#!/usr/bin/env python3
"""Process-level figures of a game program under a private Xvfb.

  process.py startup PROGRAM SHIM RUNS   time from process start to the first flipped frame
                                         (PROGRAM may be the start-up floor, which only flips)
  process.py game PROGRAM SHIM RUNS      peak memory and processor time over a real-time game
  process.py screens PROGRAM SHIM RUNS   processor time per second on each screen left alone:
                                         the title, the demo, the instructions, play, game over
  process.py xrun [--screen WxH] COMMAND...
                                         run a command on a private Xvfb (DISPLAY set) whose
                                         screen is WxH (1280x720 unless given)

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

    def __init__(self, screen="1280x720"):
        read, write = os.pipe()
        self.proc = subprocess.Popen(
            # -noreset: a server starts over when its last client leaves, turning away
            # whatever connects meanwhile (the next start-up, a moment later).
            ["Xvfb", "-displayfd", str(write), "-screen", "0", screen + "x24", "-nolisten", "tcp", "-noreset"],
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


def read_events(path):
    """Every (event, nanoseconds) line the shim wrote, in order."""
    out = []
    try:
        with open(path) as f:
            for line in f:
                event, ns = line.split()
                out.append((event, int(ns)))
    except FileNotFoundError:
        pass
    return out


def read_times(path):
    """The first time of each event."""
    out = {}
    for event, ns in read_events(path):
        out.setdefault(event, ns)
    return out


def wait_for(path, event, seconds, after=0):
    """The time of the first `event` later than `after`, or None."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for e, ns in read_events(path):
            if e == event and ns > after:
                return ns
        time.sleep(0.05)
    return None


def cpu_seconds(pid):
    """utime + stime of a process, from /proc/<pid>/stat."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLK_TCK


def cpu_ns(pid):
    """Processor time of all of a process's threads so far, in nanoseconds (schedstat)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass                         # a thread that ended meanwhile
    return total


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
                    "peak_rss_kib": usage.ru_maxrss,
                })
                rows[-1].update({name[3:] + "_ms": ns / 1e6 for name, ns in t.items() if name.startswith("in_")})
    finally:
        xvfb.close()
    return {key: spread([r[key] for r in rows]) for key in rows[0]} if rows else {}


def xdotool(xvfb, *args):
    subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=xvfb.name), check=False)


def one_game(program, shim, tmp, i):
    """Title: hold 1 and 2; instructions: release; then the game plays out untouched.

    The shim notes when the game's music starts and when the game's end stops every
    sample; the processor time is taken over that span, less its first second.
    """
    xvfb = Xvfb()
    times = os.path.join(tmp, f"game{i}")
    proc = subprocess.Popen([program], env=game_env(xvfb, shim, times, leave=False),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if wait_for(times, "first_flip", 30) is None:
            return None
        time.sleep(1.5)                  # the title's fade-in ignores keys
        xdotool(xvfb, "keydown", "1", "keydown", "2")
        time.sleep(2.5)                  # title fades out, instructions fade in
        xdotool(xvfb, "keyup", "1", "keyup", "2")
        began = wait_for(times, "music_loop", 10)
        if began is None:
            return None
        samples = []                     # (monotonic ns, game cpu s, Xvfb cpu s)
        deadline = began / 1e9 + GAME_SECONDS + 3.0
        ended = None
        while time.monotonic() < deadline and ended is None:
            time.sleep(0.25)
            samples.append((time.monotonic_ns(), cpu_seconds(proc.pid), cpu_seconds(xvfb.proc.pid)))
            ended = next((ns for e, ns in read_events(times) if e == "stop_samples" and ns > began), None)
        ended = ended or samples[-1][0]
        span = [s for s in samples if began + 1e9 <= s[0] <= ended]
        time.sleep(2.0)                  # the game-over screen is up
        (t0, c0, x0), (t1, c1, x1) = span[0], span[-1]
        return {
            "peak_rss_kib": status_kib(proc.pid, "VmHWM"),
            "game_seconds": (ended - began) / 1e9,
            "cpu_share": (c1 - c0) / ((t1 - t0) / 1e9),
            "xvfb_cpu_share": (x1 - x0) / ((t1 - t0) / 1e9),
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
            row = one_game(program, shim, tmp, i)
            if row:
                rows.append(row)
            else:
                print(f"game {i}: the game did not start; run left out", file=sys.stderr)
    return {key: spread([r[key] for r in rows]) for key in rows[0]} if rows else {}


REPLAY_FOR_GAME_OVER = "tests/play/fixtures/game6.replay"   # a hero falls after about 10 s
SCREEN_SECONDS = 5.0
TITLE_SECONDS = 20.0


def measured(proc, xvfb, seconds):
    """Processor time per second of the program and of the X server over the next seconds."""
    c0, x0, t0 = cpu_ns(proc.pid), cpu_ns(xvfb.proc.pid), time.monotonic()
    time.sleep(seconds)
    c1, x1, t1 = cpu_ns(proc.pid), cpu_ns(xvfb.proc.pid), time.monotonic()
    return {"cpu_ms_per_s": (c1 - c0) / 1e6 / (t1 - t0), "xvfb_ms_per_s": (x1 - x0) / 1e6 / (t1 - t0)}


def screens_once(program, shim, tmp, i):
    """One process through the front end, left alone on each screen; another replaying a
    short game to its game-over screen. None when a screen was not reached."""
    work = os.path.join(tmp, f"work{i}")
    os.makedirs(os.path.join(work, "config"), exist_ok=True)
    os.symlink(os.path.abspath("resources"), os.path.join(work, "resources"))
    out = {}
    for run, args in (("front", []), ("over", ["--replay", os.path.abspath(REPLAY_FOR_GAME_OVER)])):
        xvfb = Xvfb()
        times = os.path.join(tmp, f"screens{i}{run}")
        env = game_env(xvfb, shim, times, leave=False)
        env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
        proc = subprocess.Popen([program, *args], cwd=work, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            first = wait_for(times, "first_flip", 30)
            if first is None:
                return None
            since = lambda s: max(0.0, first / 1e9 + s - time.monotonic())
            if run == "front":
                time.sleep(since(3.0))                 # faded in, landed
                out["title"] = measured(proc, xvfb, TITLE_SECONDS)
                time.sleep(since(33.5))                # left alone 30 s: the demo, faded in
                out["demo"] = measured(proc, xvfb, SCREEN_SECONDS)
                xdotool(xvfb, "key", "x")              # back to the title
                time.sleep(2.5)
                xdotool(xvfb, "keydown", "1", "keydown", "2")
                time.sleep(0.5)                        # let go while the title fades out,
                xdotool(xvfb, "keyup", "1", "keyup", "2")
                time.sleep(3.0)                        # or the instructions would go on to a game
                out["instructions"] = measured(proc, xvfb, SCREEN_SECONDS)
                xdotool(xvfb, "key", "space")
                time.sleep(2.5)                        # faded out, the game faded in
                out["play"] = measured(proc, xvfb, SCREEN_SECONDS)
            else:
                if wait_for(times, "stop_samples", 40) is None:
                    return None
                time.sleep(2.0 + 1.0 + 0.5)            # the fallen hero's pause, the fade-in
                out["game_over"] = measured(proc, xvfb, SCREEN_SECONDS)
        finally:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
            xvfb.close()
    return out


def screens(program, shim, runs):
    rows = []
    with tempfile.TemporaryDirectory() as tmp:
        for i in range(runs):
            row = screens_once(program, shim, tmp, i)
            if row:
                rows.append({f"{screen}_{k}": v for screen, m in row.items() for k, v in m.items()})
            else:
                print(f"screens {i}: a screen was not reached; run left out", file=sys.stderr)
    return {key: spread([r[key] for r in rows]) for key in rows[0]} if rows else {}


def xrun(command):
    screen = "1280x720"
    if command[:1] == ["--screen"]:
        screen, command = command[1], command[2:]
    xvfb = Xvfb(screen)
    try:
        return subprocess.run(command, env=dict(os.environ, DISPLAY=xvfb.name)).returncode
    finally:
        xvfb.close()


def main():
    if sys.argv[1] == "xrun":
        sys.exit(xrun(sys.argv[2:]))
    what, program, shim, runs = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3]), int(sys.argv[4])
    result = {"startup": startup, "game": game, "screens": screens}[what](program, shim, runs)
    json.dump(result, sys.stdout, indent=1)
    print()


if __name__ == "__main__":
    main()
