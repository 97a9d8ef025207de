#!/usr/bin/env python3
"""Lays equal-sized PNG pictures out in a grid: atlas.py OUT COLUMNS PICTURE... (PICTURE without .png)."""
import struct, sys, zlib


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + " is not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and color in (2, 6) and interlace == 0, path + ": 8-bit RGB(A) only"
            bpp = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride = zlib.decompress(idat), width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        rows.append(bytes(line) if bpp == 3 else bytes(b for j in range(0, stride, 4) for b in line[j:j + 3]))
    return width, height, rows


def write_png(path, width, rows):
    raw = b"".join(b"\x00" + r for r in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


def main():
    out, columns, pictures = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    images = [read_png(p + ".png") for p in pictures]
    w, h = images[0][0], images[0][1]
    gap = 4
    grid_w = columns * w + (columns + 1) * gap
    n_rows = (len(images) + columns - 1) // columns
    background = bytes([40, 40, 48]) * grid_w
    rows = [background] * gap
    for r in range(n_rows):
        cells = images[r * columns:(r + 1) * columns]
        for y in range(h):
            line = bytearray(background[:gap * 3])
            for c in range(columns):
                line += cells[c][2][y] if c < len(cells) else background[:w * 3]
                line += background[:gap * 3]
            rows.append(bytes(line))
        rows += [background] * gap
    write_png(out, grid_w, rows)


main()
