#!/usr/bin/env python3
# check-stack-align.py DLL... - static check of the 32-bit exports' calling convention.
#
# A host built with another compiler may call an export with the stack aligned to 4 bytes
# only, and expects cdecl: the caller pops the arguments. So every export of each DLL must
# realign the stack before it uses it (an `and $0xfffffff0,%esp` in its prologue) unless
# it touches no stack at all, and must return with a plain `ret`, never `ret $N`. Reads
# the export table and the disassembly with i686-w64-mingw32-objdump; runs anywhere,
# including machines that cannot execute 32-bit code.
import re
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


def functions(dll):
    """Address -> list of (mnemonic, operands) from that label to the next."""
    bodies, current = {}, None
    for line in objdump("-d", "--no-show-raw-insn", dll).splitlines():
        label = re.match(r"^([0-9a-f]+) <[^>]+>:$", line)
        if label:
            current = bodies.setdefault(int(label.group(1), 16), [])
            continue
        insn = re.match(r"^\s*[0-9a-f]+:\s+(\S+)\s*(.*)$", line)
        if insn and current is not None:
            current.append((insn.group(1), insn.group(2).strip()))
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
                print(f"{dll}: {name}: no symbol at its address (stripped DLL?)")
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
