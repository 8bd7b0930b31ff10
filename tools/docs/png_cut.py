#!/usr/bin/env python3
"""Cuts a part out of a screenshot and optionally halves it, so that the
pictures in docs/ stay small: png_cut.py IN.png OUT.png [X Y W H] [--half];
or sets screenshots of one height side by side, 8 white pixels apart:
png_cut.py --join OUT.png IN.png... [--half].
Reads and writes 8-bit RGB or RGBA PNGs with the standard library only."""
import struct
import sys
import zlib


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def read(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "only 8-bit RGB or RGBA"
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), width * bpp, [], bytearray(width * bpp)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            line[i] = (line[i] + (0, a, b, (a + b) // 2, paeth(a, b, c))[f]) & 255
        rows.append(line)
        prev = line
    # Keep RGB: the screenshots are opaque.
    return width, height, [bytearray(r[i] for i in range(len(r)) if i % bpp < 3) for r in rows]


def write(path, width, rows):
    out, prev = bytearray(), bytearray(width * 3)
    for line in rows:
        out.append(4)  # Paeth on every row
        for i in range(len(line)):
            a = line[i - 3] if i >= 3 else 0
            c = prev[i - 3] if i >= 3 else 0
            out.append((line[i] - paeth(a, prev[i], c)) & 255)
        prev = line
    chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(
        ">I", zlib.crc32(kind + body) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(out), 9)) + chunk(b"IEND", b""))


def joined(paths, gap=8):
    pictures = [read(p) for p in paths]
    height = pictures[0][1]
    assert all(h == height for _, h, _ in pictures), "pictures of one height only"
    rows = []
    for y in range(height):
        row = bytearray()
        for i, (_, _, pixels) in enumerate(pictures):
            if i:
                row += b"\xff" * (3 * gap)
            row += pixels[y]
        rows.append(row)
    return len(rows[0]) // 3, height, rows


def main(argv):
    half = "--half" in argv
    args = [a for a in argv if a != "--half"]
    if args[0] == "--join":
        out, (w, _, rows) = args[1], joined(args[2:])
        args = [None, out]
    else:
        width, height, rows = read(args[0])
        x, y, w, h = map(int, args[2:6]) if len(args) >= 6 else (0, 0, width, height)
        rows = [r[x * 3:(x + w) * 3] for r in rows[y:y + h]]
    if half:
        rows = [bytearray((a[i] + a[i + 3] + b[i] + b[i + 3] + 2) // 4 for k in range(w // 2) for i in
                          range(k * 6, k * 6 + 3)) for a, b in zip(rows[0::2], rows[1::2])]
        w //= 2
    write(args[1], w, rows)


if __name__ == "__main__":
    main(sys.argv[1:])
