#!/usr/bin/env python3
"""check_dll.py - checks a deliverable DLL as a host and a user would meet it.

Usage: check_dll.py DLL [DLL ...]

For each DLL: a PE32 (i386) image whose export table carries its own file name and the
eleven exports, undecorated, in alphabetical order at ordinals 1 to 11; imports from
system DLLs only (so a user copies one file); and exactly one resource, the manifest
asking for asInvoker without uiAccess. Reads the PE file directly: no Windows needed.
"""
import os
import struct
import sys

EXPORTS = ["GetCountry", "GetGenre", "GetImgNum", "GetMaker", "GetPluginAuthor",
           "GetPluginInfo", "GetPluginVersion", "GetPrice", "GetSaleDate", "GetTitle",
           "GetYear"]
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "msvcrt.dll"}
RT_MANIFEST = 24


class Pe:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE image")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        self.magic = struct.unpack_from("<H", data, optional)[0]
        dirs = optional + (96 if self.magic == 0x10B else 112)
        self.dirs = [struct.unpack_from("<II", data, dirs + 8 * i) for i in range(16)]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            _, vsize, va, rawsize, rawptr = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((va, max(vsize, rawsize), rawptr))

    def offset(self, rva):
        for va, size, raw in self.sections:
            if va <= rva < va + size:
                return rva - va + raw
        raise ValueError("RVA %#x outside every section" % rva)

    def u32(self, rva):
        return struct.unpack_from("<I", self.data, self.offset(rva))[0]

    def u16(self, rva):
        return struct.unpack_from("<H", self.data, self.offset(rva))[0]

    def cstr(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii")

    def exports(self):
        rva, _ = self.dirs[0]
        if rva == 0:
            return None, 0, []
        name = self.cstr(self.u32(rva + 12))
        base, functions, names, _, name_table, ordinal_table = struct.unpack_from(
            "<IIIIII", self.data, self.offset(rva + 16))
        listed = [(self.cstr(self.u32(name_table + 4 * i)), base + self.u16(ordinal_table + 2 * i))
                  for i in range(names)]
        return name, functions, listed

    def imports(self):
        rva, _ = self.dirs[1]
        found = []
        while rva and self.u32(rva + 12):
            found.append(self.cstr(self.u32(rva + 12)))
            rva += 20
        return found

    def resources(self):
        """(type, name, language, bytes) for every resource leaf."""
        root, _ = self.dirs[2]
        if root == 0:
            return []
        leaves = []

        def walk(rva, path):
            named, ids = struct.unpack_from("<HH", self.data, self.offset(rva + 12))
            for i in range(named + ids):
                ident, target = struct.unpack_from("<II", self.data, self.offset(rva + 16 + 8 * i))
                if target & 0x80000000:
                    walk(root + (target & 0x7FFFFFFF), path + [ident])
                else:
                    data_rva, size = struct.unpack_from("<II", self.data, self.offset(root + target))
                    start = self.offset(data_rva)
                    leaves.append((*path, ident, self.data[start:start + size]))

        walk(root, [])
        return leaves


def check(path):
    problems = []
    with open(path, "rb") as f:
        pe = Pe(f.read())
    if pe.machine != 0x14C or pe.magic != 0x10B:
        problems.append("not a 32-bit (PE32, i386) image")
    expected_name = os.path.basename(path)
    name, functions, listed = pe.exports()
    if name != expected_name:
        problems.append("export table names %r, not %r" % (name, expected_name))
    wanted = [(export, i + 1) for i, export in enumerate(EXPORTS)]
    if sorted(listed, key=lambda e: e[1]) != wanted or functions != len(EXPORTS):
        problems.append("exports %r, wanted %r" % (sorted(listed, key=lambda e: e[1]), wanted))
    foreign = [dll for dll in pe.imports() if dll.lower() not in SYSTEM_DLLS]
    if foreign:
        problems.append("imports non-system DLLs: %s" % ", ".join(foreign))
    resources = pe.resources()
    if len(resources) != 1:
        problems.append("%d resources, wanted exactly one" % len(resources))
    elif resources[0][0] != RT_MANIFEST:
        problems.append("the one resource is of type %d, not a manifest" % resources[0][0])
    else:
        manifest = resources[0][3].decode("utf-8", "replace")
        if 'level="asInvoker"' not in manifest or 'uiAccess="false"' not in manifest:
            problems.append("the manifest does not ask for asInvoker without uiAccess")
    for problem in problems:
        print("%s: %s" % (path, problem))
    if not problems:
        print("%s: PE32, %d exports at ordinals 1-%d, imports %s, one manifest resource"
              % (path, len(listed), len(listed), " ".join(pe.imports())))
    return not problems


if __name__ == "__main__":
    ok = all([check(p) for p in sys.argv[1:]]) and len(sys.argv) > 1
    sys.exit(0 if ok else 1)
