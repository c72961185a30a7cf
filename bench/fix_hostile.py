#!/usr/bin/env python3
"""fix_hostile.py - --fix's time and peak memory on the shapes that once cost it more than
linear time or memory, each at two sizes.

--fix reads the list twice, writes FIXED beside itself, keeps the diff until FIXED is in
place and then has the list doctor judge what is left: every shape here has a correction
in every entry (or one entry as large as the list), so the diff is as large as the list.
The diff goes to a file (the list's own bytes, as patch(1) reads them). The time and the
peak resident memory should grow no faster than the list. A benchmark, not a test:
nothing here fails on a figure, it prints them.

    python3 bench/fix_hostile.py build/native/quorvel-probe [--small-only]

Lists are written to $TMPDIR (or /tmp) and removed afterwards; the largest takes 200 MB,
and its FIXED and diff as much again each.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

# An entry with three corrections: the CRC's 0x, the spaces around the title, the date.
GAME = b"<GAME><ROMCRC>0x%08X</ROMCRC><TITLE> t </TITLE><IM1CRC>1997/5/9</IM1CRC></GAME>"


def one_line(size):
    # Whole entries on a single line, a correction in each: one hunk of one line.
    count = size // len(GAME % 0)
    return b"".join(GAME % i for i in range(count)) + b"\n"


def ampersands(size):
    # One title of "&amp;amp;" over and over: every one a correction.
    head = b"<GAME><ROMCRC>00000001</ROMCRC><TITLE>"
    return head + b"&amp;amp;" * (size // 9) + b"</TITLE></GAME>\n"


def dense_list(size):
    # A list as people write it, an entry a few lines long, every entry corrected.
    entry = (b"<GAME>\n  <ROMCRC>0x%08X</ROMCRC>\n  <TITLE> Title %d </TITLE>\n"
             b"  <IM1CRC>1997/5/9</IM1CRC>\n</GAME>\n")
    out, i, total = [], 0, 0
    while total < size:
        piece = entry % (i, i)
        out.append(piece)
        total += len(piece)
        i += 1
    return b'<?xml version="1.0" encoding="UTF-8"?>\n' + b"".join(out)


def one_entry(size):
    # One entry whose title is almost the whole list, with a correction at each end.
    head = b"<GAME><ROMCRC>0x00000001</ROMCRC><TITLE> "
    return head + b"x" * (size - len(head) - 30) + b" </TITLE></GAME>\n"


SHAPES = [
    ("one line, a fix per entry", one_line, 4_500_000, 9_000_000),
    ("&amp;amp; in one title", ampersands, 2_000_000, 4_000_000),
    ("a list with dense fixes", dense_list, 50_000_000, 100_000_000),
    ("one large entry", one_entry, 100_000_000, 200_000_000),
]


def run(probe, path, fixed, diff):
    # CPU seconds (user + system), which a machine shared with other work disturbs less
    # than the wall clock, and the wall clock beside them.
    started = time.monotonic()
    with open(diff, "wb") as out:
        result = subprocess.run(["/usr/bin/time", "-v", probe, "--fix", path, "--output", fixed],
                                stdout=out, stderr=subprocess.PIPE)
    wall = time.monotonic() - started
    def field(name):
        match = re.search(name.encode() + rb": ([\d.]+)", result.stderr)
        return float(match.group(1)) if match else -1.0
    cpu = field(r"User time \(seconds\)") + field(r"System time \(seconds\)")
    return cpu, wall, int(field(r"Maximum resident set size \(kbytes\)")) // 1024


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    probe = sys.argv[1]
    small_only = "--small-only" in sys.argv[2:]
    print(f"{'shape':28} {'list MB':>8} {'diff MB':>8} {'CPU s':>8} {'wall s':>8} {'peak MB':>8}")
    with tempfile.TemporaryDirectory(prefix="quorvel-fix-hostile-") as folder:
        for name, make, small, large in SHAPES:
            for size in (small,) if small_only else (small, large):
                path, fixed, diff = (os.path.join(folder, f) for f in ("list.xml", "fixed.xml", "list.diff"))
                with open(path, "wb") as out:
                    out.write(make(size))
                megabytes = os.path.getsize(path) / 1e6
                cpu, wall, peak = run(probe, path, fixed, diff)
                diff_megabytes = os.path.getsize(diff) / 1e6
                print(f"{name:28} {megabytes:8.1f} {diff_megabytes:8.1f} {cpu:8.2f} {wall:8.2f} {peak:8}", flush=True)
                for f in (path, fixed, diff):
                    os.remove(f)


if __name__ == "__main__":
    main()
