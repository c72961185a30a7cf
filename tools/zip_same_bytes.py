#!/usr/bin/env python3
"""zip_same_bytes.py ZIP... - makes a packed zip the same bytes for the same files.

The zip writer stores, beside each file's modification time (which the package step
sets to the commit's time), the time of the file's last inode change and the packer's
user and group ids: they differ from one packing to the next and from one machine to
the next. This sets, in place, every time of the "UT" extra field to the modification
time and the ids of the "ux" field to 0. Sizes stay the same, and the extra fields
are outside the files' checksums.
"""
import struct
import sys

EXTENDED_TIME, UNIX_IDS = 0x5455, 0x7875


def normalise_extra(data, start, length):
    end = start + length
    while start + 4 <= end:
        ident, size = struct.unpack_from("<HH", data, start)
        body = start + 4
        if ident == EXTENDED_TIME and size >= 5:
            # The flags byte, then the modification time first; the central directory's
            # copy may hold it alone.
            mtime = data[body + 1:body + 5]
            for slot in range(1, (size - 1) // 4):
                data[body + 1 + 4 * slot:body + 5 + 4 * slot] = mtime
        elif ident == UNIX_IDS and size >= 3 and data[body] == 1:
            uid_size = data[body + 1]
            gid_at = body + 2 + uid_size
            data[body + 2:gid_at] = bytes(uid_size)
            data[gid_at + 1:gid_at + 1 + data[gid_at]] = bytes(data[gid_at])
        start = body + size


def normalise(path):
    with open(path, "rb") as f:
        data = bytearray(f.read())
    eocd = data.rfind(b"PK\x05\x06")
    if eocd < 0:
        sys.exit("%s: not a zip file" % path)
    entries, _, directory = struct.unpack_from("<HII", data, eocd + 10)
    at = directory
    for _ in range(entries):
        if data[at:at + 4] != b"PK\x01\x02":
            sys.exit("%s: broken central directory" % path)
        name_length, extra_length, comment_length = struct.unpack_from("<HHH", data, at + 28)
        local = struct.unpack_from("<I", data, at + 42)[0]
        normalise_extra(data, at + 46 + name_length, extra_length)
        local_name, local_extra = struct.unpack_from("<HH", data, local + 26)
        normalise_extra(data, local + 30 + local_name, local_extra)
        at += 46 + name_length + extra_length + comment_length
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    for zip_path in sys.argv[1:]:
        normalise(zip_path)
