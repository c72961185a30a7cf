#!/usr/bin/env python3
"""check_package.py - checks the release zip as a user unpacks it.

Usage: check_package.py ZIP BUILD_DIR

Unpacks ZIP into a scratch folder and checks: it holds one folder named after the zip
with exactly the two DLLs, the probe (quorvel-probe.exe), README.txt, the picture of the
report (report-example.png) and SHA256SUMS; the
DLLs and the probe are the ones in BUILD_DIR (so the zip is not stale); SHA256SUMS names
every other file of the zip with its true SHA-256; the guide is UTF-8 with a byte order
mark and CRLF line ends only (Notepad on old Windows shows a file with bare LF as one
line), speaks of both DLLs and code page 932 in both languages and tells how to check a
list with the probe; and check_dll.py passes on the unpacked DLLs and probe.
"""
import hashlib
import os
import re
import subprocess
import sys
import tempfile
import zipfile

DLLS = ["Quorvel.dll", "Quorvel_PriceNumeric.dll"]
PROBE = "quorvel-probe.exe"
BUILT = DLLS + [PROBE]
# A picture of the report (docs/report-example.png, made by tools/report_picture.py and
# checked in, so that the zip stays the same bytes for the same commit).
SUMMED = BUILT + ["README.txt", "report-example.png"]
FILES = sorted(SUMMED + ["SHA256SUMS"])
# What a user must learn from the guide, in each language: which DLL, where it goes, the
# code page, the sums, and how to check a list with the probe (a path with spaces and
# Japanese quoted, the lines it prints and what its exit status means).
GUIDE_MUST_SAY = ["Quorvel.dll", "Quorvel_PriceNumeric.dll", "932", "SHA256SUMS",
                  "日本語", "どちらの DLL", "コピー", "Which DLL", "Copy the DLL",
                  "FieldNotFound", "&amp;lt;", "KeyNotFound",
                  PROBE, 'quorvel-probe.exe --lint "C:\\Users\\', 'ゲーム リスト.xml"',
                  "FILE:LINE:COL: error|warning: CRC:", "--fail-on error", "--lang ja", "--lang en",
                  "--format msvc", "タグジャンプ", "(%LINE%,%CHAR%)",
                  "リストの確認", "Checking a list", "終了ステータス", "Exit status",
                  "UTF-8", "--report", "report-example.png", "レポート"]


def check(zip_path, build_dir):
    problems = []
    top = os.path.basename(zip_path)[:-len(".zip")]
    with zipfile.ZipFile(zip_path) as archive, tempfile.TemporaryDirectory() as scratch:
        names = sorted(n for n in archive.namelist() if not n.endswith("/"))
        wanted = ["%s/%s" % (top, f) for f in FILES]
        if names != wanted:
            return ["holds %s, wanted %s" % (names, wanted)]
        archive.extractall(scratch)
        unpacked = os.path.join(scratch, top)

        def read(name):
            with open(os.path.join(unpacked, name), "rb") as f:
                return f.read()

        for built in BUILT:
            with open(os.path.join(build_dir, built), "rb") as f:
                if f.read() != read(built):
                    problems.append("%s differs from %s in the build: a stale package" % (built, build_dir))

        sums = {}
        for line in read("SHA256SUMS").decode("ascii").splitlines():
            digest, _, name = line.partition("  ")
            sums[name] = digest
        truth = {name: hashlib.sha256(read(name)).hexdigest() for name in SUMMED}
        if sums != truth:
            problems.append("SHA256SUMS says %s, the files are %s" % (sums, truth))

        guide = read("README.txt")
        if not guide.startswith(b"\xef\xbb\xbf"):
            problems.append("README.txt has no UTF-8 byte order mark")
        if guide.count(b"\n") != guide.count(b"\r\n") or guide.count(b"\r") != guide.count(b"\r\n"):
            problems.append("README.txt has line ends other than CRLF")
        try:
            text = guide.decode("utf-8-sig")
        except UnicodeDecodeError as e:
            problems.append("README.txt is not UTF-8: %s" % e)
            text = ""
        if re.search(r"@[A-Z_]+@", text):
            problems.append("README.txt has an unreplaced placeholder")
        version = top.split("-")[1]
        if ("Quorvel %s " % version) not in text.split("\r\n", 1)[0]:
            problems.append("README.txt does not begin with the version of the zip's name, %s" % version)
        missing = [s for s in GUIDE_MUST_SAY if s not in text]
        if missing:
            problems.append("README.txt does not mention %s" % ", ".join(missing))

        check_dll = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_dll.py")
        result = subprocess.run([sys.executable, check_dll] + [os.path.join(unpacked, b) for b in BUILT],
                                capture_output=True, text=True)
        sys.stdout.write(result.stdout.replace(scratch + os.sep, ""))
        if result.returncode != 0:
            problems.append("check_dll.py fails on the unpacked DLLs or probe")
    return problems


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    problems = check(*argv)
    for problem in problems:
        print("%s: %s" % (argv[0], problem))
    if not problems:
        print("%s: %s, SHA256SUMS true, guide UTF-8 with BOM and CRLF" % (argv[0], ", ".join(FILES)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
