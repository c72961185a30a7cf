#!/usr/bin/env python3
"""check_dll.py - checks a shipped DLL or program as a host and a user would meet it.

Usage: check_dll.py [--imports LIST] FILE [FILE ...]

Each FILE is a PE32 (i386) image that ships in the release zip: a plug-in DLL (*.dll)
or the probe (*.exe), and its header must say which of the two it is.

For both: imports from system DLLs only (so a user copies one file), and only functions
on the allow-list (LIST, by default dll_imports_xp.txt beside this script: what Windows
XP SP3 has), each by name, a program also from the sections the list marks ".exe only";
exactly one resource, the manifest asking for asInvoker without uiAccess, under the ID
at which Windows reads it (2 for a DLL, 1 for a program: a program's manifest under any
other ID is ignored, and Windows then guesses at its privileges); and the file as it is
shipped: stripped (no symbol table, no debug sections), no link time stamp, ASLR and DEP
flags set with the relocations that ASLR needs, and a subsystem and OS version that
Windows XP accepts (5.01 at most).
A DLL: an export table that carries its own file name and the eleven exports,
undecorated, in alphabetical order at ordinals 1 to 11.
A program: the console subsystem, since the probe is run from cmd.exe and a program of
the GUI subsystem has no console to write to. No export table is asked of it.
Reads the PE file directly: no Windows needed.
"""
import os
import struct
import sys

EXPORTS = ["GetCountry", "GetGenre", "GetImgNum", "GetMaker", "GetPluginAuthor",
           "GetPluginInfo", "GetPluginVersion", "GetPrice", "GetSaleDate", "GetTitle",
           "GetYear"]
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "msvcrt.dll"}
# The probe opens its report in the user's browser: the shell (ShellExecuteW) and COM,
# which the shell's handlers may need. Both are in every Windows; the plug-in has no use
# for either.
PROGRAM_SYSTEM_DLLS = SYSTEM_DLLS | {"shell32.dll", "ole32.dll"}
RT_MANIFEST = 24
# The manifest's resource ID: the one a process is started with, and a DLL's own.
PROGRAM_MANIFEST_ID, DLL_MANIFEST_ID = 1, 2
DYNAMIC_BASE, NX_COMPAT = 0x0040, 0x0100
RELOCS_STRIPPED, IMAGE_DLL = 0x0001, 0x2000
CONSOLE_SUBSYSTEM = 3
EXE_ONLY = ".exe only"
XP_VERSION = (5, 1)
DEFAULT_ALLOW_LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "dll_imports_xp.txt")


def read_allow_list(path):
    """{dll name in lower case: {function name: True if only a program may import it}}.

    "[DLL]" starts a section every image may import from; "[DLL] .exe only" one that only
    a program may: what starts a process, reads a file or writes to a console has no
    place in a plug-in that a host loads.
    """
    allowed, section, exe_only = {}, None, False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("["):
                name, _, rest = line[1:].partition("]")
                if rest.strip() not in ("", EXE_ONLY):
                    raise ValueError("%s:%d: a section is \"[DLL]\" or \"[DLL] %s\": %r"
                                     % (path, number, EXE_ONLY, line))
                section = allowed.setdefault(name.strip().lower(), {})
                exe_only = rest.strip() == EXE_ONLY
            elif section is None or not line.isidentifier():
                raise ValueError("%s:%d: not a [DLL] line or a function name: %r" % (path, number, line))
            else:
                section[line] = section.get(line, True) and exe_only
    return allowed


class Pe:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE image")
        (self.machine, sections, self.timestamp, self.symbol_table, self.symbol_count,
         optional_size, self.characteristics) = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        self.magic = struct.unpack_from("<H", data, optional)[0]
        self.os_version = struct.unpack_from("<HH", data, optional + 40)
        self.subsystem_version = struct.unpack_from("<HH", data, optional + 48)
        self.subsystem = struct.unpack_from("<H", data, optional + 68)[0]
        self.dll_characteristics = struct.unpack_from("<H", data, optional + 70)[0]
        dirs = optional + (96 if self.magic == 0x10B else 112)
        self.dirs = [struct.unpack_from("<II", data, dirs + 8 * i) for i in range(16)]
        self.sections = []
        table = optional + optional_size
        self.section_names = []
        for i in range(sections):
            name, vsize, va, rawsize, rawptr = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((va, max(vsize, rawsize), rawptr))
            self.section_names.append(name.rstrip(b"\0").decode("ascii", "replace"))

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
        """[(dll, [function name, or "#ordinal" for an import by ordinal])]"""
        rva, _ = self.dirs[1]
        found = []
        while rva and self.u32(rva + 12):
            lookup = self.u32(rva) or self.u32(rva + 16)  # the name table, else the address table
            functions = []
            while self.u32(lookup):
                entry = self.u32(lookup)
                functions.append("#%d" % (entry & 0xFFFF) if entry & 0x80000000 else self.cstr(entry + 2))
                lookup += 4
            found.append((self.cstr(self.u32(rva + 12)), functions))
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


def check(path, allowed):
    problems = []
    with open(path, "rb") as f:
        pe = Pe(f.read())
    if pe.machine != 0x14C or pe.magic != 0x10B:
        problems.append("not a 32-bit (PE32, i386) image")
    program = path.lower().endswith(".exe")
    if program == bool(pe.characteristics & IMAGE_DLL):
        problems.append("the header says %s, the name %s" % (
            "DLL" if pe.characteristics & IMAGE_DLL else "program", "program" if program else "DLL"))

    name, functions, listed = pe.exports()
    if not program:
        expected_name = os.path.basename(path)
        if name != expected_name:
            problems.append("export table names %r, not %r" % (name, expected_name))
        wanted = [(export, i + 1) for i, export in enumerate(EXPORTS)]
        if sorted(listed, key=lambda e: e[1]) != wanted or functions != len(EXPORTS):
            problems.append("exports %r, wanted %r" % (sorted(listed, key=lambda e: e[1]), wanted))
    elif pe.subsystem != CONSOLE_SUBSYSTEM:
        problems.append("subsystem %d, not the console (3): run from cmd.exe it would have "
                        "nowhere to write" % pe.subsystem)

    imports = pe.imports()
    for dll, names in imports:
        if dll.lower() not in (PROGRAM_SYSTEM_DLLS if program else SYSTEM_DLLS):
            problems.append("imports from %s: a user would need more than the one file, or a "
                            "system DLL the plug-in has no use for" % dll)
            continue
        listed_for_dll = allowed.get(dll.lower(), {})
        for function in names:
            if function not in listed_for_dll:
                problems.append("imports %s!%s, which is not on the allow-list of functions "
                                "Windows XP SP3 has" % (dll, function))
            elif listed_for_dll[function] and not program:
                problems.append("imports %s!%s, which the allow-list grants a program only: "
                                "a plug-in has no use for it" % (dll, function))

    manifest_id = PROGRAM_MANIFEST_ID if program else DLL_MANIFEST_ID
    resources = pe.resources()
    if len(resources) != 1:
        problems.append("%d resources, wanted exactly one, the manifest" % len(resources))
    elif resources[0][0] != RT_MANIFEST:
        problems.append("the one resource is of type %d, not a manifest" % resources[0][0])
    else:
        if resources[0][1] != manifest_id:
            problems.append("the manifest is resource %d, not %d: Windows reads a %s's "
                            "manifest from %d only" % (resources[0][1], manifest_id,
                                                       "program" if program else "DLL", manifest_id))
        manifest = resources[0][3].decode("utf-8", "replace")
        if 'level="asInvoker"' not in manifest or 'uiAccess="false"' not in manifest:
            problems.append("the manifest does not ask for asInvoker without uiAccess")

    # Long section names ("/4") live in the string table that follows the symbol table.
    debug = [s for s in pe.section_names if s.startswith((".debug", ".zdebug", "/"))]
    if pe.symbol_table or pe.symbol_count or debug:
        problems.append("not stripped: %d symbols%s" % (pe.symbol_count,
                        ", sections " + " ".join(debug) if debug else ""))
    if pe.timestamp:
        problems.append("link time stamp %#x in the header: two builds would differ" % pe.timestamp)
    for flag, what in ((DYNAMIC_BASE, "DYNAMIC_BASE (ASLR)"), (NX_COMPAT, "NX_COMPAT (DEP)")):
        if not pe.dll_characteristics & flag:
            problems.append("DllCharacteristics lacks %s" % what)
    # Without relocations Windows cannot move the image, whatever DYNAMIC_BASE says.
    if pe.characteristics & RELOCS_STRIPPED or not pe.dirs[5][0]:
        problems.append("no base relocations: the image cannot be moved, so ASLR cannot apply")
    for field, version in (("subsystem", pe.subsystem_version), ("OS", pe.os_version)):
        if tuple(version) > XP_VERSION:
            problems.append("%s version %d.%02d: Windows XP refuses an image that asks for more "
                            "than 5.01" % (field, version[0], version[1]))

    for problem in problems:
        print("%s: %s" % (path, problem))
    if not problems:
        what = ("console program" if program else
                "%d exports at ordinals 1-%d" % (len(listed), len(listed)))
        print("%s: PE32, stripped, %s, imports %s, one manifest resource"
              % (path, what, ", ".join("%d from %s" % (len(names), dll) for dll, names in imports)))
    return not problems


def main(argv):
    allow_list = DEFAULT_ALLOW_LIST
    if argv[:1] == ["--imports"] and len(argv) > 1:
        allow_list, argv = argv[1], argv[2:]
    if not argv or argv[0].startswith("-"):
        print(__doc__, file=sys.stderr)
        return 2
    allowed = read_allow_list(allow_list)
    return 0 if all([check(path, allowed) for path in argv]) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
