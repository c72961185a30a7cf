#!/usr/bin/env python3
"""check-cpu.py IMAGE... - do the shipped files run on every CPU the guide promises?

The guide promises an i686 (Pentium Pro, Pentium II class) CPU and no more: SSE2, AVX2
and AVX-512 are used only where the CPU has them. The compiler's default for i686 emits
CMOV and the P6's other additions, and the static run time (libgcc, libstdc++, mingw-w64)
is built that way too, so an i586 (Pentium, Pentium MMX, AMD K6) is not promised. What
breaks the promise is an instruction beyond the P6 in code that runs on every CPU: an
MMX, SSE or AVX instruction, or one of the later scalar extensions (POPCNT, MOVBE, BMI,
...), for instance from a vector kernel's flags leaking into a shared inline function.

Code that may hold such instructions, because it runs only after the CPU said it has
them:
  - the vector kernels in lookup/x86/ (scan_sse2, scan_avx2, scan_avx512), called only
    through the choice of path made from the CPU's record;
  - the CPU detection itself (lookup/x86/cpu_features.cpp, libgcc's cpuinfo.o): XGETBV
    after CPUID said the OS saves the vector registers;
  - libstdc++'s random_device (random.o): RDRAND and RDSEED after CPUID said they exist.
Everything else must be P6 code. TZCNT is allowed everywhere: it is the encoding GCC
uses for BSF (a REP prefix that CPUs without BMI ignore), for operands that are not zero.

A stripped image has no symbols, so the places of the code come from the linker's map,
IMAGE.map beside each image (quorvel_release_link asks for it); the instructions come
from i686-w64-mingw32-objdump. Exit status 1 names every instruction out of place.
"""
import bisect
import os
import re
import subprocess
import sys

OBJDUMP = "i686-w64-mingw32-objdump"

# Object files whose code runs only on CPUs that have what it uses, and what they may use
# ("vector": MMX/SSE/AVX registers and instructions; otherwise the mnemonics named).
DISPATCHED = {
    "scan_sse2.cpp.obj": {"vector"},
    "scan_avx2.cpp.obj": {"vector"},
    "scan_avx512.cpp.obj": {"vector"},
    "cpu_features.cpp.obj": {"xgetbv"},
    "cpuinfo.o": {"xgetbv"},
    "random.o": {"rdrand", "rdseed"},
}
# The kernels must be found in a DLL: otherwise a change of file names would quietly
# exempt nothing, and this check would pass on a map it no longer understands.
KERNELS = ("scan_sse2.cpp.obj", "scan_avx2.cpp.obj", "scan_avx512.cpp.obj")

VECTOR_REGISTER = re.compile(r"%(?:[xyz]mm\d+|mm\d|k[0-7])\b")
# Instructions without a vector register that a P6 lacks.
BEYOND_P6 = {
    # SSE and SSE2 without vector registers
    "prefetchnta", "prefetcht0", "prefetcht1", "prefetcht2", "prefetchw", "prefetchwt1",
    "sfence", "lfence", "mfence", "clflush", "clflushopt", "clwb", "movnti",
    "ldmxcsr", "stmxcsr", "vldmxcsr", "vstmxcsr", "fxsave", "fxrstor", "emms", "femms",
    # SSE3 and later
    "fisttp", "fisttps", "fisttpl", "fisttpll", "monitor", "mwait", "crc32", "crc32b",
    "crc32w", "crc32l", "popcnt", "lzcnt", "movbe", "cmpxchg16b",
    # the CPU and OS state of later extensions, random numbers, time stamps
    "xgetbv", "xsetbv", "xsave", "xrstor", "xsaveopt", "xsavec", "xsaves", "xrstors",
    "rdrand", "rdseed", "rdtscp", "rdpid",
    # BMI1, BMI2, ADX
    "andn", "bextr", "blsi", "blsmsk", "blsr", "bzhi", "mulx", "pdep", "pext", "rorx",
    "sarx", "shlx", "shrx", "adcx", "adox",
    # AVX state
    "vzeroupper", "vzeroall",
}


def input_sections(map_path):
    """Sorted (start, end, section name, object file) of every input section the linker
    placed."""
    sections, pending = [], None
    placed = re.compile(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")
    with open(map_path, encoding="utf-8", errors="replace") as f:
        for line in f:
            one_line = re.match(r"^ (\.\S+)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
            long_name = re.match(r"^ (\.\S+)\s*$", line)
            if one_line:
                name, start, size, where = one_line[1], int(one_line[2], 16), int(one_line[3], 16), one_line[4]
            elif long_name:  # a long name; its place is on the next line
                pending = long_name[1]
                continue
            elif pending and placed.match(line):
                m = placed.match(line)
                name, start, size, where = pending, int(m[1], 16), int(m[2], 16), m[3]
            else:
                pending = None
                continue
            pending = None
            if start and size:
                # "lib.a(member.o)" or a path to an object file: the object's own name.
                member = re.search(r"\(([^()]+)\)$", where.strip())
                sections.append((start, start + size, name,
                                 member[1] if member else os.path.basename(where.strip())))
    return sorted(sections)


def text_bounds(image):
    """(start, end) of the image's .text section, as objdump reports it."""
    headers = subprocess.run([OBJDUMP, "-h", image], check=True, capture_output=True, text=True).stdout
    m = re.search(r"^\s*\d+\s+\.text\s+([0-9a-f]+)\s+([0-9a-f]+)", headers, re.M)
    if not m:
        sys.exit(f"{image}: no .text section")
    size, start = int(m[1], 16), int(m[2], 16)
    return start, start + size


def check(image):
    map_path = image + ".map"
    if not os.path.exists(map_path):
        return [f"no linker map {map_path}: link it with quorvel_release_link"], ""
    text_start, text_end = text_bounds(image)
    placed = [s for s in input_sections(map_path) if s[1] > text_start and s[0] < text_end]
    # The map must account for .text: besides code it holds the exception tables and the
    # constructor lists (data), and the linker's fill.
    covered = sum(min(e, text_end) - max(s, text_start) for s, e, _, _ in placed)
    problems = []
    if covered < 0.98 * (text_end - text_start):
        problems.append(f"the map places only {covered} of the {text_end - text_start} bytes of "
                        ".text: not the map of this image, or one this check cannot read")
    sections = [(s, e, o) for s, e, name, o in placed if name.startswith(".text")]
    starts = [s for s, _, _ in sections]
    objects = {o for _, _, o in sections}
    if image.lower().endswith(".dll"):
        missing = [k for k in KERNELS if k not in objects]
        if missing:
            problems.append("the vector kernels %s are not in the map: has a file been renamed?"
                            % ", ".join(missing))

    disassembly = subprocess.run([OBJDUMP, "-d", "--no-show-raw-insn", "-j", ".text", image],
                                 check=True, capture_output=True, text=True).stdout
    instructions = dispatched = 0
    for line in disassembly.splitlines():
        insn = re.match(r"^\s*([0-9a-f]+):\t(\S+)\s*(.*)$", line)
        if not insn:
            continue
        address, mnemonic, operands = int(insn[1], 16), insn[2], insn[3]
        index = bisect.bisect_right(starts, address) - 1
        if index < 0 or address >= sections[index][1]:
            continue  # exception tables, constructor lists, fill: data, not code
        instructions += 1
        kind = ("vector" if VECTOR_REGISTER.search(operands) or mnemonic.startswith("v") and mnemonic != "verr"
                and mnemonic != "verw" else mnemonic if mnemonic in BEYOND_P6 else None)
        if kind is None:
            continue
        owner = sections[index][2]
        if kind in DISPATCHED.get(owner, ()):
            dispatched += 1
            continue
        problems.append(f"{address:#x} in {owner}: `{mnemonic} {operands}`".rstrip() +
                        " needs more than a P6 (i686) CPU, outside the code that runs only where the CPU has it")
    summary = (f"{instructions} instructions placed by the map; beyond the P6 only in the "
               f"dispatched code ({dispatched}: " + ", ".join(sorted(o for o in objects if o in DISPATCHED)) + ")")
    return problems, summary


def main(argv):
    if not argv or argv[0].startswith("-"):
        print(__doc__, file=sys.stderr)
        return 2
    failed = False
    for image in argv:
        problems, summary = check(image)
        for problem in problems[:40]:
            print(f"{image}: {problem}")
        if len(problems) > 40:
            print(f"{image}: ... and {len(problems) - 40} more")
        if problems:
            failed = True
        else:
            print(f"{image}: i686: {summary}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
