#!/usr/bin/env python3
"""lint_hostile.py - the list doctor's time and peak memory on hostile lists, each at two sizes.

Every shape is one that once cost the doctor more than linear time or memory within one
entry. Each runs at a small and a large size so that the growth can be read off: the
time and the peak resident memory should grow no faster than the list. A benchmark, not
a test: nothing here fails on a figure, it prints them.

    python3 bench/lint_hostile.py build/native/quorvel-probe [--small-only] [--fix]

With --fix the same lists go through --fix (to a file beside them) instead of --lint.

Lists are written to $TMPDIR (or /tmp) and removed afterwards; the largest takes 200 MB.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

GAME = b"<GAME><ROMCRC>%08X</ROMCRC><TITLE>t</TITLE></GAME>"


def ignore_codes(n):
    # One lint-ignore comment naming n codes (2 bytes each), most of them no check's code.
    codes = b" ".join(b"%c" % (97 + i % 26) for i in range(n))
    return b"<GAME><ROMCRC>00000001</ROMCRC><!-- lint-ignore: " + codes + b" -->\n<TITLE>t</TITLE></GAME>\n"


def one_line(size):
    # Whole entries, one after the other on a single line, every CRC its own.
    count = size // len(GAME % 0)
    return b"".join(GAME % i for i in range(count)) + b"\n"


def comments_and_keys(n):
    # n comments and n keys in one entry: each key was tested against every comment.
    return b"<GAME>\n" + b"<!-- c -->\n<ROMCRC>1</ROMCRC>\n" * n + b"</GAME>\n"


def closings_and_directives(n):
    # n closing markers and n lint-ignore directives in one entry.
    return b"<GAME><ROMCRC>00000001</ROMCRC>\n" + b"</GAME>\n<!-- lint-ignore: key-second -->\n" * n


def big_entry(size):
    # One entry whose title is almost the whole list, with a line break and a stray byte so
    # that it is quoted in a diagnostic.
    head = b"<GAME><ROMCRC>00000001</ROMCRC><TITLE> \n"
    return head + b"x" * (size - len(head) - 40) + b"\x80</TITLE></GAME>\n"


def japanese_value(element):
    # One entry whose value in one column is almost the whole list, Japanese text in UTF-8:
    # the doctor must not convert it whole (the price once took 3 times the entry).
    def make(size):
        head = b'<?xml version="1.0" encoding="UTF-8"?>\n<GAME><ROMCRC>00000001</ROMCRC><' + element + b'>'
        unit = "ゲームの題名は長い日本語の文章です。".encode("utf-8")
        return head + unit * ((size - len(head) - 40) // len(unit)) + b"</" + element + b"></GAME>\n"
    return make


def many_keys(size):
    # An entry of nothing but opening key tags.
    return b"<GAME>" + b"<ROMCRC>" * (size // 8)


def misspelt_markers(size):
    # Misspelt markers, each before a key, all in one entry: each marker searched the keys.
    line = b"<GMAE>\n<ROMCRC>%08X</ROMCRC>\n"
    return b"<GAME>\n" + b"".join(line % i for i in range(size // len(line % 0)))


def a_fix_in_every_entry(size):
    # Whole entries, each with a sale date and a year to correct.
    entry = ("<GAME>\n  <ROMCRC>%08X</ROMCRC>\n  <TITLE>t</TITLE>\n  <IM1CRC>1997/05/09</IM1CRC>\n"
             "  <SAVETYPE>1997\u5e74</SAVETYPE>\n</GAME>\n").encode()
    return b'<?xml version="1.0" encoding="UTF-8"?>\n' + b"".join(entry % i for i in range(size // len(entry % 0)))


SHAPES = [
    ("lint-ignore with many codes", ignore_codes, 800_000, 8_000_000),
    ("a list on one line", one_line, 3_200_000, 12_800_000),
    ("comments x keys in one entry", comments_and_keys, 50_000, 200_000),
    ("closing markers x directives", closings_and_directives, 10_000, 40_000),
    ("one large entry", big_entry, 50_000_000, 200_000_000),
    ("opening key tags in one entry", many_keys, 16_000_000, 64_000_000),
    ("one Japanese title", japanese_value(b"TITLE"), 50_000_000, 200_000_000),
    ("one Japanese price", japanese_value(b"IM2CRC"), 50_000_000, 200_000_000),
    ("one Japanese sale date", japanese_value(b"IM1CRC"), 50_000_000, 200_000_000),
    ("misspelt markers among keys", misspelt_markers, 6_000_000, 24_000_000),
    ("a fix in every entry", a_fix_in_every_entry, 25_000_000, 100_000_000),
]


def run(probe, path, fix):
    # CPU seconds (user + system), which a machine shared with other work disturbs less
    # than the wall clock, and the wall clock beside them.
    started = time.monotonic()
    command = [probe, "--fix", path, "--output", path + ".fixed"] if fix else [probe, "--lint", path]
    result = subprocess.run(["/usr/bin/time", "-v"] + command,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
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
    fix = "--fix" in sys.argv[2:]
    print(f"{'shape':32} {'size':>10} {'list MB':>8} {'CPU s':>8} {'wall s':>8} {'peak MB':>8}")
    with tempfile.TemporaryDirectory(prefix="quorvel-lint-hostile-") as folder:
        for name, make, small, large in SHAPES:
            for size in (small,) if small_only else (small, large):
                path = os.path.join(folder, "list.xml")
                with open(path, "wb") as out:
                    out.write(make(size))
                megabytes = os.path.getsize(path) / 1e6
                cpu, wall, peak = run(probe, path, fix)
                print(f"{name:32} {size:>10} {megabytes:8.1f} {cpu:8.2f} {wall:8.2f} {peak:8}")
                os.remove(path)
                if os.path.exists(path + ".fixed"):
                    os.remove(path + ".fixed")


if __name__ == "__main__":
    main()
