#!/usr/bin/env python3
"""Turns bitmap fonts (BDF, or PCF through pcf2bdf) into the glyph tables of src/core/font_glyphs.inc.

Each table holds the printable ASCII characters 32 to 126 in an 8-pixel-wide cell, one byte per
pixel row, the leftmost pixel in the highest bit. A font narrower than 8 pixels is moved right by
the given shift; its rows are placed on the cell by the font's ascent.

The tables in the repository were made with the packages xfonts-terminus and xfonts-base:

  scripts/make_font.py src/core/font_glyphs.inc \
      16=/usr/share/fonts/X11/misc/ter-u16n_iso-8859-1.pcf.gz \
      14=/usr/share/fonts/X11/misc/ter-u14n_iso-8859-1.pcf.gz \
      8=/usr/share/fonts/X11/misc/5x8.pcf.gz:2
"""

import gzip
import os
import subprocess
import sys
import tempfile

FIRST, LAST = 32, 126


def bdf_text(path):
    if path.endswith(".bdf"):
        with open(path, encoding="latin-1") as f:
            return f.read()
    data = open(path, "rb").read()
    if path.endswith(".gz"):
        data = gzip.decompress(data)
    with tempfile.TemporaryDirectory() as tmp:
        pcf = os.path.join(tmp, "font.pcf")
        bdf = os.path.join(tmp, "font.bdf")
        with open(pcf, "wb") as f:
            f.write(data)
        subprocess.run(["pcf2bdf", "-o", bdf, pcf], check=True)
        with open(bdf, encoding="latin-1") as f:
            return f.read()


def read_bdf(text):
    """Properties and glyphs {code: (bbx, rows as ints)} of a BDF font."""
    props, glyphs = {}, {}
    lines = iter(text.splitlines())
    for line in lines:
        words = line.split()
        if not words:
            continue
        if words[0] in ("FONT_ASCENT", "FONT_DESCENT", "FONT"):
            props[words[0]] = line[len(words[0]):].strip()
        elif words[0] == "STARTCHAR":
            code, bbx, rows = None, None, []
            for line in lines:
                words = line.split()
                if words[0] == "ENCODING":
                    code = int(words[1])
                elif words[0] == "BBX":
                    bbx = tuple(int(w) for w in words[1:5])
                elif words[0] == "BITMAP":
                    for line in lines:
                        if line.strip() == "ENDCHAR":
                            break
                        rows.append(line.strip())
                    break
            width = bbx[0]
            nbits = len(rows[0]) * 4 if rows else 8
            glyphs[code] = (bbx, [int(r, 16) >> (nbits - width) if r else 0 for r in rows], width)
    return props, glyphs


def cell_rows(props, glyph, height, shift):
    (w, h, xoff, yoff), rows, _ = glyph
    ascent = int(props["FONT_ASCENT"])
    top = ascent - (yoff + h)
    cell = [0] * height
    for i, bits in enumerate(rows):
        y = top + i
        if not 0 <= y < height:
            if bits:
                raise SystemExit(f"glyph row {y} outside a cell of {height} rows")
            continue
        for x in range(w):
            if bits & (1 << (w - 1 - x)):
                px = x + xoff + shift
                if not 0 <= px < 8:
                    raise SystemExit(f"glyph column {px} outside the cell")
                cell[y] |= 0x80 >> px
    return cell


def main(argv):
    if len(argv) < 3:
        raise SystemExit(__doc__)
    out = argv[1]
    parts = ["// Made by scripts/make_font.py; do not edit. See src/core/FONT-LICENSE.\n"]
    for request in argv[2:]:
        height, rest = request.split("=", 1)
        path, _, shift = rest.partition(":")
        height, shift = int(height), int(shift or 0)
        props, glyphs = read_bdf(bdf_text(path))
        parts.append(f"// {props.get('FONT', '')}\n")
        parts.append(f"constexpr std::uint8_t kGlyphs{height}[{LAST - FIRST + 1}][{height}] = {{\n")
        for code in range(FIRST, LAST + 1):
            if code not in glyphs:
                raise SystemExit(f"{path}: no glyph for {code}")
            cell = cell_rows(props, glyphs[code], height, shift)
            shown = chr(code) if chr(code) not in "\\" else "backslash"
            parts.append("    {" + ", ".join(f"0x{b:02X}" for b in cell) + f"}},  // {shown}\n")
        parts.append("};\n")
    with open(out, "w") as f:
        f.write("".join(parts))


if __name__ == "__main__":
    main(sys.argv)
