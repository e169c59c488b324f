#!/usr/bin/env python3
"""Which wake-ups were late in each long gap between frames: the X server, the input driver, the
program's threads, each waiting to be put on a core after it was woken.

    QUILLMOOR_BENCH_PERF_THREADS=sched QUILLMOOR_BENCH_PERF=/tmp/s.data \\
        QUILLMOOR_BENCH_FRAMES=/tmp/frames.txt bench/realwindow.sh scroll-orders 1
    bench/gapwakes.py /tmp/frames.txt /tmp/s.data [LONGER_THAN_MS]

For every gap between frames longer than LONGER_THAN_MS (33 by default) it prints the wake-ups
inside the gap that took 4 ms or more from being woken to running, with the core and whether that
core was idle (an idle core of a virtual machine can take over 10 ms to wake), then how many gaps
held such a wake-up.
"""
import re
import subprocess
import sys

LINE = re.compile(r"\[(\d+)\]\s+(\d+\.\d+): sched:sched_(\w+): (.*)")


def wakeups(perf_data):
    """(woken at ms, ran at ms, task, core, core was idle) for every wake-up in the trace."""
    out = subprocess.run(["perf", "script", "-i", perf_data, "-F", "comm,tid,cpu,time,event,trace"],
                         capture_output=True, text=True).stdout
    pending, found = {}, []
    for line in out.splitlines():
        m = LINE.search(line)
        if not m:
            continue
        core, t, event, rest = int(m.group(1)), float(m.group(2)) * 1000, m.group(3), m.group(4)
        if event == "waking":
            pid = int(re.search(r"\bpid=(\d+)", rest).group(1))
            comm = re.search(r"comm=(.*?) pid=", rest).group(1)
            pending.setdefault(pid, (t, comm))
        elif event == "switch":
            nxt = int(re.search(r"next_pid=(\d+)", rest).group(1))
            if nxt in pending:
                woken, comm = pending.pop(nxt)
                idle = re.search(r"prev_comm=(.*?) prev_pid=", rest).group(1).startswith("swapper")
                found.append((woken, t, comm, core, idle))
    return found


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    longer = float(sys.argv[3]) if len(sys.argv) > 3 else 33.0
    frames = [float(l.split()[1]) for l in open(sys.argv[1]) if l.startswith("f ")]
    late = [w for w in wakeups(sys.argv[2]) if w[1] - w[0] >= 4.0]
    gaps = [(a, b) for a, b in zip(frames, frames[1:]) if b - a > longer]
    with_late = 0
    for a, b in gaps:
        inside = [w for w in late if w[1] > a and w[0] < b]
        with_late += bool(inside)
        print(f"gap of {b - a:.1f} ms ending at {b:.1f}")
        for woken, ran, comm, core, idle in inside:
            print(f"    {comm} woken at +{woken - a:.1f} ms, ran {ran - woken:.1f} ms later on core {core}"
                  f"{' (idle)' if idle else ''}")
    print(f"{len(gaps)} gaps over {longer:g} ms, {with_late} with a wake-up of 4 ms or more in them")


if __name__ == "__main__":
    main()
