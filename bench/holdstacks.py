#!/usr/bin/env python3
"""What the main thread was doing in its long holds, from the hold probe's stack samples.

    QUILLMOOR_HOLD_STACKS=1 QUILLMOOR_BENCH_KEEP=/tmp/run bench/realwindow.sh scroll-orders 1
    bench/holdstacks.py /tmp/run.holds [FROM_MS TO_MS]

Prints each hold (optionally only those ending between FROM_MS and TO_MS, the clock of the probe and
of `quillmoor-realwindow now`) with its samples, innermost frame first, the program's own frames
named through addr2line, then the functions found in most samples over all the holds.
"""
import collections
import re
import subprocess
import sys

OFFSET = re.compile(r"^(.*)\+0x([0-9a-f]+)$")


def symbolise(frames):
    """Names for 'module+0xoffset' frames, one addr2line call per module."""
    by_module = collections.defaultdict(set)
    for frame in frames:
        m = OFFSET.match(frame)
        if m:
            by_module[m.group(1)].add(m.group(2))
    names = {}
    for module, offsets in by_module.items():
        offsets = sorted(offsets)
        out = subprocess.run(["addr2line", "-f", "-C", "-e", module] + ["0x" + o for o in offsets],
                             capture_output=True, text=True).stdout.splitlines()
        for i, o in enumerate(offsets):
            name = out[2 * i] if 2 * i < len(out) else "??"
            names[f"{module}+0x{o}"] = name if name != "??" else f"{module.rsplit('/', 1)[-1]}+0x{o}"
    return names


def short(name):
    name = subprocess.run(["c++filt"], input=name, capture_output=True, text=True).stdout.strip() or name
    name = re.sub(r"\(.*\)( const)?$", "", name)
    return name.replace("quillmoor::", "")


def main():
    path = sys.argv[1]
    window = (float(sys.argv[2]), float(sys.argv[3])) if len(sys.argv) > 3 else None
    holds = []
    for line in open(path):
        if line.startswith("#  "):
            if holds:
                parts = line[3:].split()
                holds[-1][1].append((float(parts[0]), [f for f in parts[1:] if f != "<-"]))
        elif not line.startswith("#") and line.strip():
            holds.append((line.split(), []))
    if window:
        holds = [h for h in holds if window[0] <= float(h[0][0]) <= window[1]]
    names = symbolise({f for _, samples in holds for _, stack in samples for f in stack})
    cache = {}

    def name(frame):
        if frame not in cache:
            cache[frame] = short(names.get(frame, frame))
        return cache[frame]

    total = collections.Counter()
    count = 0
    for (end, length, cpu, *_), samples in holds:
        print(f"\n== hold ending {end}: {length} ms ({cpu} CPU), {len(samples)} samples")
        for at, stack in samples:
            frames = [name(f) for f in stack]
            print(f"  {at:6.1f} ms: " + " < ".join(frames[:14]))
            for f in set(frames):
                total[f] += 1
            count += 1
    print(f"\n== in all {count} samples")
    for f, n in total.most_common(40):
        print(f"  {100 * n / max(1, count):5.1f}%  {f}")


if __name__ == "__main__":
    main()
