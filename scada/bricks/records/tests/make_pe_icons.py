#!/usr/bin/env python3
"""Writes small Windows program files (PE32) whose resources hold icons, for the background
tests and as seeds of the icon reader's fuzz corpus. No Windows tools: the bytes are laid out
here.

  make_pe_icons.py FOLDER

two_groups.exe  icon group 1: a 16 x 16 32-bit bitmap (red) and a 32 x 32 PNG (green);
                icon group 7: a 16 x 16 PNG (blue) and a 24 x 24 4-bit bitmap with an AND mask
                (left half palette colour 1, blue; right half colour 0, black; the mask makes
                the top 12 rows transparent)
no_icons.exe    a resource section without icons (one version-like resource)
truncated.exe   two_groups.exe cut in the middle of its resource section
"""
import os
import struct
import sys
import zlib


def png(width, height, rgba):
    rows = b"".join(b"\0" + bytes(rgba) * width for _ in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def dib32(size, bgra):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytes(bgra) * (size * size)
    mask = b"\0" * (((size + 31) // 32) * 4 * size)
    return header + pixels + mask


def dib4_masked(size):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 2, 0)
    palette = bytes([0, 0, 0, 0]) + bytes([255, 0, 0, 0])  # 0 black, 1 blue (BGRA)
    stride = ((size * 4 + 31) // 32) * 4
    row = bytearray(stride)
    for x in range(size // 2):  # left half: colour 1
        row[x // 2] |= 1 << (4 if x % 2 == 0 else 0)
    pixels = bytes(row) * size
    mask_stride = ((size + 31) // 32) * 4
    mask = b""
    for y in range(size):  # rows bottom-up: the upper half (the last rows written) transparent
        mask += (b"\xff" * mask_stride) if y >= size // 2 else (b"\0" * mask_stride)
    return header + palette + pixels + mask


def group(entries):
    """entries: (width, height, bits, size in bytes, icon id)"""
    out = struct.pack("<HHH", 0, 1, len(entries))
    for width, height, bits, size, icon in entries:
        out += struct.pack("<BBBBHHIH", width % 256, height % 256, 0, 0, 1, bits, size, icon)
    return out


def resources(types, base_rva):
    """types: {type id: {name id: data}} laid out as the three-level tree."""
    tables, data_entries, blobs = [], [], []
    # Offsets are worked out in two passes: directories first, then data entries, then data.
    layout = []  # (kind, payload)
    def directory(entries):
        return struct.pack("<IIHHHH", 0, 0, 0, 0, 0, len(entries))
    type_ids = sorted(types)
    root_size = 16 + 8 * len(type_ids)
    offset = root_size
    type_dirs = {}
    for t in type_ids:
        type_dirs[t] = offset
        offset += 16 + 8 * len(types[t])
    lang_dirs = {}
    for t in type_ids:
        for n in sorted(types[t]):
            lang_dirs[(t, n)] = offset
            offset += 16 + 8
    data_entry_at = {}
    for t in type_ids:
        for n in sorted(types[t]):
            data_entry_at[(t, n)] = offset
            offset += 16
    data_at = {}
    for t in type_ids:
        for n in sorted(types[t]):
            offset = (offset + 3) & ~3
            data_at[(t, n)] = offset
            offset += len(types[t][n])
    out = bytearray(offset)
    out[0:16] = directory(type_ids)
    for i, t in enumerate(type_ids):
        out[16 + 8 * i:24 + 8 * i] = struct.pack("<II", t, 0x80000000 | type_dirs[t])
        names = sorted(types[t])
        at = type_dirs[t]
        out[at:at + 16] = directory(names)
        for j, n in enumerate(names):
            out[at + 16 + 8 * j:at + 24 + 8 * j] = struct.pack("<II", n, 0x80000000 | lang_dirs[(t, n)])
            lat = lang_dirs[(t, n)]
            out[lat:lat + 16] = directory([1033])
            out[lat + 16:lat + 24] = struct.pack("<II", 1033, data_entry_at[(t, n)])
            dat = data_entry_at[(t, n)]
            out[dat:dat + 16] = struct.pack("<IIII", base_rva + data_at[(t, n)], len(types[t][n]), 0, 0)
            out[data_at[(t, n)]:data_at[(t, n)] + len(types[t][n])] = types[t][n]
    return bytes(out)


def pe(types):
    rva = 0x1000
    rsrc = resources(types, rva)
    raw_size = (len(rsrc) + 0x1FF) & ~0x1FF
    dos = b"MZ" + b"\0" * 58 + struct.pack("<I", 0x40)
    coff = b"PE\0\0" + struct.pack("<HHIIIHH", 0x14C, 1, 0, 0, 0, 224, 0x0102)
    optional = struct.pack("<HBBIIIIIIIIIHHHHHHIIIIHHIIIIII",
                           0x10B, 14, 0, 0, 0, 0, 0, 0, 0, 0x400000, 0x1000, 0x200,
                           6, 0, 0, 0, 6, 0, 0, 0x1000 + ((len(rsrc) + 0xFFF) & ~0xFFF), 0x200, 0,
                           2, 0, 0x100000, 0x1000, 0x100000, 0x1000, 0, 16)
    directories = [(0, 0)] * 16
    directories[2] = (rva, len(rsrc))
    optional += b"".join(struct.pack("<II", a, s) for a, s in directories)
    assert len(optional) == 224
    section = struct.pack("<8sIIIIIIHHI", b".rsrc", len(rsrc), rva, raw_size, 0x200, 0, 0, 0, 0,
                          0x40000040)
    headers = dos + coff + optional + section
    headers += b"\0" * (0x200 - len(headers))
    return headers + rsrc + b"\0" * (raw_size - len(rsrc))


def main(folder):
    os.makedirs(folder, exist_ok=True)
    red = dib32(16, [0, 0, 255, 255])
    green = png(32, 32, [0, 255, 0, 255])
    blue = png(16, 16, [0, 0, 255, 255])
    masked = dib4_masked(24)
    two_groups = pe({
        3: {1: red, 2: green, 3: blue, 4: masked},
        14: {1: group([(16, 16, 32, len(red), 1), (32, 32, 32, len(green), 2)]),
             7: group([(16, 16, 32, len(blue), 3), (24, 24, 4, len(masked), 4)])},
    })
    files = {
        "two_groups.exe": two_groups,
        "no_icons.exe": pe({16: {1: b"VS_VERSION_INFO"}}),
        "truncated.exe": two_groups[:0x200 + 0x90],
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
