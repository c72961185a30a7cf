#!/usr/bin/env python3
# check-stack-align.py DLL... - static check of the 32-bit exports' calling convention.
#
# A host built with another compiler may call an export with the stack aligned to 4 bytes
# only, and expects cdecl: the caller pops the arguments. So every export of each DLL must
# realign the stack before it uses it (an `and $0xfffffff0,%esp` in its prologue) unless
# it touches no stack at all, and must return with a plain `ret`, never `ret $N`. Reads
# the export table and the disassembly with i686-w64-mingw32-objdump; runs anywhere,
# including machines that cannot execute 32-bit code.
#
# The shipped DLLs are stripped, so there are no symbols to tell where a function ends.
# The bounds come from the exception-unwinding table (.eh_frame), which a stripped DLL
# keeps because C++ exceptions need it: one entry per function, start and length.
import bisect
import re
import struct
import subprocess
import sys

OBJDUMP = "i686-w64-mingw32-objdump"
PROLOGUE_INSTRUCTIONS = 8  # the realignment must come before the body proper


def objdump(*args):
    return subprocess.run([OBJDUMP, *args], check=True, capture_output=True, text=True).stdout


def exports(dll):
    """Export name -> absolute address."""
    headers = objdump("-p", dll)
    base = int(re.search(r"^ImageBase\s+([0-9a-fA-F]+)", headers, re.M).group(1), 16)
    rvas = [int(m.group(1), 16) for m in re.finditer(r"\+base\[\s*\d+\]\s+([0-9a-fA-F]+) Export RVA", headers)]
    names = re.findall(r"^\s*\[\s*\d+\]\s+(\S+)\s*$",
                       headers.split("[Ordinal/Name Pointer] Table", 1)[1], re.M)
    if len(rvas) != len(names) or not names:
        sys.exit(f"{dll}: cannot read the export table")
    return {name: base + rva for name, rva in zip(names, rvas)}


def eh_frame_ranges(dll):
    """(start, end) absolute addresses of every function the unwinding table describes."""
    with open(dll, "rb") as f:
        data = f.read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    sections, _, symbols, count, optional_size = struct.unpack_from("<HIIIH", data, pe + 6)
    base = struct.unpack_from("<I", data, pe + 24 + 28)[0]
    table = pe + 24 + optional_size
    frame = None
    for i in range(sections):
        name, _, va, rawsize, rawptr = struct.unpack_from("<8sIIII", data, table + 40 * i)
        name = name.rstrip(b"\0")
        if name.startswith(b"/") and symbols:  # a long name, in the string table
            at = symbols + 18 * count + int(name[1:])
            name = data[at:data.index(b"\0", at)]
        # A stripped image has no string table and keeps the first 8 bytes of the name.
        if name in (b".eh_fram", b".eh_frame"):
            frame = (base + va, data[rawptr:rawptr + rawsize])
    if frame is None:
        sys.exit(f"{dll}: no .eh_frame section")
    address, eh = frame
    encodings, ranges, pos = {}, [], 0
    while pos + 4 <= len(eh):
        length = struct.unpack_from("<I", eh, pos)[0]
        if length == 0:
            break
        body, pos_next = pos + 4, pos + 4 + length
        cie_pointer = struct.unpack_from("<I", eh, body)[0]
        if cie_pointer == 0:  # a CIE: which encoding its FDEs' addresses use
            augmentation = eh[body + 5:eh.index(b"\0", body + 5)].decode("ascii")
            cursor = body + 5 + len(augmentation) + 1
            for _ in range(3):  # code and data alignment, return register (LEB128)
                while eh[cursor] & 0x80:
                    cursor += 1
                cursor += 1
            encoding = 0
            if augmentation.startswith("z"):
                while eh[cursor] & 0x80:  # augmentation data length
                    cursor += 1
                cursor += 1
                for letter in augmentation[1:]:
                    if letter == "R":
                        encoding = eh[cursor]
                        cursor += 1
                    elif letter == "L":
                        cursor += 1
                    elif letter == "P":
                        cursor += 1 + 4  # the encoding byte, then a 4-byte pointer
            encodings[pos] = encoding
        else:  # an FDE: its CIE lies cie_pointer bytes before this field
            encoding = encodings[body - cie_pointer]
            if encoding not in (0x00, 0x1B, 0x03, 0x0B):
                sys.exit(f"{dll}: unwinding table uses pointer encoding {encoding:#x}")
            start = struct.unpack_from("<i" if encoding & 0x08 else "<I", eh, body + 4)[0]
            if encoding & 0x10:  # relative to the field itself
                start += address + body + 4
            size = struct.unpack_from("<I", eh, body + 8)[0]
            ranges.append((start & 0xFFFFFFFF, (start + size) & 0xFFFFFFFF))
        pos = pos_next
    return ranges


def functions(dll):
    """Function start -> list of (mnemonic, operands) of its instructions."""
    ranges = sorted(eh_frame_ranges(dll))
    starts = [start for start, _ in ranges]
    bodies = {start: [] for start in starts}
    for line in objdump("-d", "--no-show-raw-insn", dll).splitlines():
        insn = re.match(r"^\s*([0-9a-f]+):\s+(\S+)\s*(.*)$", line)
        if not insn:
            continue
        at = int(insn.group(1), 16)
        index = bisect.bisect_right(starts, at) - 1
        if index >= 0 and at < ranges[index][1]:
            bodies[starts[index]].append((insn.group(2), insn.group(3).strip()))
    return bodies


def check(name, body):
    problems = []
    touches_stack = any(m.startswith(("push", "call", "sub", "leave")) or "%esp" in o or "%ebp" in o
                        for m, o in body)
    prologue = body[:PROLOGUE_INSTRUCTIONS]
    realigns = any(m == "and" and re.match(r"\$0xfffffff0,%esp$", o) for m, o in prologue)
    if touches_stack and not realigns:
        problems.append("uses the stack without realigning it")
    returns = [(m, o) for m, o in body if m.startswith("ret")]
    if not returns:
        problems.append("no return instruction found")
    for m, o in returns:
        if o:
            problems.append(f"returns with `{m} {o}`: the callee pops its arguments (not cdecl)")
    return problems


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    failed = False
    for dll in sys.argv[1:]:
        bodies = functions(dll)
        table = exports(dll)
        if len(table) != 11:
            print(f"{dll}: {len(table)} exports, expected 11")
            failed = True
        for name, address in sorted(table.items()):
            body = bodies.get(address)
            if body is None:
                print(f"{dll}: {name}: no unwinding entry starts at its address")
                failed = True
                continue
            problems = check(name, body)
            for problem in problems:
                print(f"{dll}: {name}: {problem}")
            failed = failed or bool(problems)
            if not problems:
                print(f"{dll}: {name}: ok")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
