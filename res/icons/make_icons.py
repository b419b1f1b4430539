#!/usr/bin/env python3
"""Draws the tool-bar buttons (16 x 15 pixels each) as PNG files.

Each picture is written as 15 rows of 16 characters; every character names a
colour from PALETTE ('.' is transparent). Run it from any folder: the PNG files
land next to this script.
"""
import os
import struct
import zlib

PALETTE = {
    '.': (0, 0, 0, 0),
    'k': (40, 40, 40, 255),       # outline
    'g': (128, 128, 128, 255),    # grey
    'w': (255, 255, 255, 255),
    'y': (247, 204, 72, 255),     # folder
    'o': (196, 140, 24, 255),     # folder shade
    'b': (52, 101, 196, 255),     # blue
    'l': (150, 190, 240, 255),    # light blue
    'r': (206, 40, 40, 255),
    'n': (36, 150, 60, 255),      # green
    'p': (230, 230, 230, 255),    # paper shade
}

ICONS = {
    # 編集元フォルダを開く
    'open_folder': [
        "................",
        "................",
        ".kkkk...........",
        "kyyyyk..........",
        "kyyyyykkkkkkk...",
        "kyyyyyyyyyyyk...",
        "kyyyyyyyyyyyk...",
        "kyyykkkkkkkkkkkk",
        "kyykooooooooooko",
        "kyykoooooooooko.",
        "kykoooooooooko..",
        "kykooooooooook..",
        "kkoooooooooko...",
        "kkkkkkkkkkkk....",
        "................",
    ],
    # レイアウト実行: a sheet with frame photos and a start arrow
    'run_layout': [
        "kkkkkkkkkk......",
        "kwwwwwwwwk......",
        "kwbbwbbwwk......",
        "kwbbwbbwwk......",
        "kwwwwwwwwk......",
        "kwbbwbbwwk......",
        "kwbbwbbwwk......",
        "kwwwwwwwwkn.....",
        "kwbbwwwwwknn....",
        "kwbbwwwwwknnn...",
        "kwwwwwwwwknnnn..",
        "kkkkkkkkkknnnnn.",
        "..........nnnn..",
        "..........nnn...",
        "..........nn....",
    ],
    # 全体を表示: the picture fitted, arrows pointing to the corners
    'fit_whole': [
        "kkkkk....kkkkk..",
        "kkkk......kkkk..",
        "kkk........kkk..",
        "kk.k......k.kk..",
        "k...llllll...k..",
        "....lbbbbl......",
        "....lbbbbl......",
        "....lbbbbl......",
        "....lbbbbl......",
        "k...llllll...k..",
        "kk.k......k.kk..",
        "kkk........kkk..",
        "kkkk......kkkk..",
        "kkkkk....kkkkk..",
        "................",
    ],
    # 等倍で表示: one to one
    'actual_size': [
        "................",
        "................",
        "..kk........kk..",
        ".kkk.......kkk..",
        "kkkk......kkkk..",
        "..kk...kk...kk..",
        "..kk...kk...kk..",
        "..kk........kk..",
        "..kk........kk..",
        "..kk...kk...kk..",
        "..kk...kk...kk..",
        "..kk........kk..",
        ".kkkk......kkkk.",
        "................",
        "................",
    ],
    # リストを表示: list lines with a plus
    'show_list': [
        "kkkkkkkkkkk.....",
        "kwwwwwwwwwk.....",
        "kwggggggwwk.....",
        "kwwwwwwwwwk.....",
        "kwgggggggwk.....",
        "kwwwwwwwwwk.....",
        "kwggggwwwwk.....",
        "kwwwwwwwwwknn...",
        "kwgggggggwknn...",
        "kwwwwwwwwnnnnnn.",
        "kwggggggwnnnnnn.",
        "kwwwwwwwwwknn...",
        "kkkkkkkkkkknn...",
        "................",
        "................",
    ],
    # リストを隠す: list lines with a red cross
    'hide_list': [
        "kkkkkkkkkkk.....",
        "kwwwwwwwwwk.....",
        "kwggggggwwk.....",
        "kwwwwwwwwwk.....",
        "kwgggggggwk.....",
        "kwwwwwwwwwk.....",
        "kwggggwwwwk.....",
        "kwwwwwwwwrr..rr.",
        "kwgggggggwrrrr..",
        "kwwwwwwwwwkrr...",
        "kwggggggwwrrrr..",
        "kwwwwwwwwrr..rr.",
        "kkkkkkkkkkk.....",
        "................",
        "................",
    ],
}


def chunk(kind, data):
    body = kind + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, rows):
    assert len(rows) == 15, path
    raw = b''
    for row in rows:
        assert len(row) == 16, (path, row)
        raw += b'\x00' + b''.join(bytes(PALETTE[c]) for c in row)
    png = b'\x89PNG\r\n\x1a\n'
    png += chunk(b'IHDR', struct.pack('>IIBBBBB', 16, 15, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9))
    png += chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


def app_icon():
    """32 x 32 application icon: a white sheet holding a grid of coloured frame photos."""
    colours = [(206, 40, 40, 255), (52, 101, 196, 255), (36, 150, 60, 255),
               (247, 204, 72, 255), (150, 80, 190, 255), (240, 130, 40, 255)]
    rows = []
    for y in range(32):
        row = []
        for x in range(32):
            if x < 2 or x > 29 or y < 1 or y > 30:
                px = (0, 0, 0, 0)
            elif x in (2, 29) or y in (1, 30):
                px = (40, 40, 40, 255)
            else:
                cx, cy = (x - 4) % 9, (y - 3) % 9
                gx, gy = (x - 4) // 9, (y - 3) // 9
                if 0 <= gx < 3 and 0 <= gy < 3 and cx < 7 and cy < 7 and x >= 4 and y >= 3:
                    px = colours[(gx + gy * 3) % len(colours)]
                    if cy >= 5:   # caption band
                        px = (255, 255, 255, 255) if cx < 4 else (40, 40, 40, 255)
                else:
                    px = (255, 255, 255, 255)
            row.append(px)
        rows.append(row)
    return rows


def write_png_pixels(path, pixels):
    h, w = len(pixels), len(pixels[0])
    raw = b''.join(b'\x00' + b''.join(bytes(p) for p in row) for row in pixels)
    png = b'\x89PNG\r\n\x1a\n'
    png += chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9))
    png += chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


if __name__ == '__main__':
    here = os.path.dirname(os.path.abspath(__file__))
    for name, rows in ICONS.items():
        write_png(os.path.join(here, name + '.png'), rows)
    write_png_pixels(os.path.join(here, 'app.png'), app_icon())
