#!/usr/bin/python3
"""Compiles the pixel glyphs of glyphs.txt into the game's TrueType font.

Every lit pixel becomes a square; overlapping squares are merged so each glyph
has clean outlines. One pixel is 128 font units and the em is eight pixels, so
at the game's sizes 16, 24 and 32 a pixel lands on exactly 2, 3 and 4 screen
pixels. At sizes in between (the clock and "GAME OVER" use 50) each glyph's
hinting program puts every corner on a grid of whole screen pixels, one font
pixel being the size / 8 rounded, so every stem is as wide as every other and
no edge is grey. The line's ascent is the capital height, so text drawn at y
has its capitals' top edge at y.

Usage: build_font.py glyphs.txt out.ttf
"""
import os
import sys

import fontforge

PIXEL = 128
EM = 8 * PIXEL
CAP_ROWS = 7        # rows standing on the baseline
# Every glyph advances by one cell of 7 pixels plus one of spacing: initials are
# edited by drawing a cursor letter over a name padded with spaces, which lines
# up only when every character is as wide as every other.
CELL = 7
DESCENT_ROWS = 2    # rows that may hang below it
FAMILY = "Dungeon Block"
PS_NAME = "DungeonBlock-Regular"
VERSION = "1.000"
COPYRIGHT = ("Made by the Deep Dungeon Loot developers; "
             "dedicated to the public domain under CC0 1.0.")


def read_glyphs(path):
    glyphs = []
    name, rows = None, []
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines() + [""]:
            if line.startswith("//"):
                continue
            if line.startswith("glyph "):
                name, rows = line[len("glyph "):], []
                continue
            if name is None:
                continue
            if line.strip():
                rows.append(line.strip())
                continue
            char = " " if name == "space" else name
            if len(char) != 1:
                sys.exit("bad glyph name: %r" % name)
            if not CAP_ROWS <= len(rows) <= CAP_ROWS + DESCENT_ROWS:
                sys.exit("glyph %r has %d rows" % (char, len(rows)))
            if len({len(r) for r in rows}) != 1 or set("".join(rows)) - set("X."):
                sys.exit("glyph %r has uneven or unknown cells" % char)
            glyphs.append((char, rows))
            name = None
    return glyphs


def draw(glyph, rows):
    # Narrow glyphs sit in the middle of their cell.
    offset = max(0, (CELL - len(rows[0])) // 2)
    pen = glyph.glyphPen()
    for r, row in enumerate(rows):
        y0 = (CAP_ROWS - 1 - r) * PIXEL
        for c, cell in enumerate(row):
            if cell != "X":
                continue
            x0 = (offset + c) * PIXEL
            # Clockwise, as TrueType wants outer contours.
            pen.moveTo((x0, y0))
            pen.lineTo((x0, y0 + PIXEL))
            pen.lineTo((x0 + PIXEL, y0 + PIXEL))
            pen.lineTo((x0 + PIXEL, y0))
            pen.closePath()
    pen = None
    glyph.removeOverlap()
    glyph.simplify()
    glyph.round()
    glyph.correctDirection()
    glyph.canonicalContours()
    glyph.canonicalStart()
    glyph.width = (CELL + 1) * PIXEL


# TrueType opcodes used by the hinting programs.
SVTCA_Y, SVTCA_X = 0x00, 0x01
NPUSHB, NPUSHW, PUSHB1 = 0x40, 0x41, 0xB0
RCVT, ROUND, MUL, SUB, SWAP, SCFS = 0x45, 0x68, 0x63, 0x61, 0x23, 0x48
RTG, RUTG, FDEF, ENDF, LOOPCALL, INSTCTRL = 0x18, 0x7C, 0x2C, 0x2D, 0x2A, 0x8E
CVT_PIXEL, CVT_ASCENT = 0, 1
SNAP_X, SNAP_Y = 0, 1       # function numbers
ONE = 64                    # 1.0 in the interpreter's 26.6 fixed point


def words(values):
    out = [NPUSHW, len(values)]
    for v in values:
        out += [(v >> 8) & 0xFF, v & 0xFF]
    return out


def font_program():
    # SNAP_X (point, x in font pixels * 64): x = that many whole screen pixels,
    # one font pixel being round(size / 8).
    snap_x = [PUSHB1, SNAP_X, FDEF,
              PUSHB1, CVT_PIXEL, RCVT, ROUND, MUL, SCFS, ENDF]
    # SNAP_Y (point, y in font pixels * 64): counted down from the line's ascent,
    # rounded up as FreeType rounds it, so capitals start on the draw y.
    snap_y = [PUSHB1, SNAP_Y, FDEF]
    snap_y += words([CAP_ROWS * ONE]) + [SWAP, SUB,
                                        PUSHB1, CVT_PIXEL, RCVT, ROUND, MUL,
                                        PUSHB1, CVT_ASCENT, RCVT, RUTG, ROUND, RTG,
                                        SWAP, SUB, SCFS, ENDF]
    return bytes(snap_x + snap_y)


def control_program():
    # Lets the moves along x count under FreeType's subpixel interpreter.
    return bytes([NPUSHB, 2, 4, 3, INSTCTRL])


def snap_calls(function, pairs):
    # Many (point, value) pairs per push; LOOPCALL runs the function once per pair.
    out = []
    for i in range(0, len(pairs), 100):
        chunk = pairs[i:i + 100]
        values = [v for pair in chunk for v in pair] + [len(chunk), function]
        out += words(values) + [LOOPCALL]
    return out


def hint(glyph):
    # Points in TrueType order: contour by contour; then the advance's phantom point.
    points = [(pt.x, pt.y) for contour in glyph.foreground for pt in contour]
    xs = [(i, int(x) // PIXEL * ONE) for i, (x, _) in enumerate(points)]
    xs.append((len(points) + 1, glyph.width // PIXEL * ONE))
    ys = [(i, int(y) // PIXEL * ONE) for i, (_, y) in enumerate(points)]
    code = [SVTCA_X] + snap_calls(SNAP_X, xs) + [SVTCA_Y] + snap_calls(SNAP_Y, ys)
    glyph.ttinstrs = bytes(code)


def main():
    src, out = sys.argv[1], sys.argv[2]
    font = fontforge.font()
    font.is_quadratic = True
    font.encoding = "UnicodeBmp"
    font.em = EM
    font.ascent = EM - DESCENT_ROWS * PIXEL
    font.descent = DESCENT_ROWS * PIXEL
    font.fontname = PS_NAME
    font.familyname = FAMILY
    font.fullname = FAMILY
    font.weight = "Bold"
    font.version = VERSION
    font.copyright = COPYRIGHT

    # A hair under the capital height: FreeType rounds the line's ascent up to
    # whole pixels and at size 50 snaps the capitals to 43 pixels, so this puts
    # their top on the draw y at every size the game uses.
    ascent, descent = CAP_ROWS * PIXEL - 16, DESCENT_ROWS * PIXEL
    font.hhea_ascent_add = font.hhea_descent_add = False
    font.os2_winascent_add = font.os2_windescent_add = False
    font.os2_typoascent_add = font.os2_typodescent_add = False
    font.hhea_ascent, font.hhea_descent, font.hhea_linegap = ascent, -descent, 0
    font.os2_winascent, font.os2_windescent = ascent, descent
    font.os2_typoascent, font.os2_typodescent, font.os2_typolinegap = ascent, -descent, 0
    font.os2_use_typo_metrics = True
    font.os2_vendor = "DDLT"

    for lang in ("English (US)",):
        font.appendSFNTName(lang, "UniqueID", "%s %s" % (PS_NAME, VERSION))
        font.appendSFNTName(lang, "License", "CC0 1.0 Universal public domain dedication")
        font.appendSFNTName(lang, "License URL",
                            "https://creativecommons.org/publicdomain/zero/1.0/")

    for char, rows in read_glyphs(src):
        glyph = font.createChar(ord(char))
        draw(glyph, rows)
        hint(glyph)
    font.cvt = (PIXEL, ascent)
    font.setTableData("fpgm", font_program())
    font.setTableData("prep", control_program())
    font.maxp_FDEFs = 2
    font.maxp_maxStackDepth = 256
    font.maxp_zones = 2

    # .notdef: an empty box, so a missing character shows as such.
    notdef = font.createChar(-1, ".notdef")
    pen = notdef.glyphPen()
    for (x0, y0, x1, y1) in ((0, 0, 6, 7),):
        pen.moveTo((x0 * PIXEL, y0 * PIXEL))
        pen.lineTo((x0 * PIXEL, y1 * PIXEL))
        pen.lineTo((x1 * PIXEL, y1 * PIXEL))
        pen.lineTo((x1 * PIXEL, y0 * PIXEL))
        pen.closePath()
        pen.moveTo((1 * PIXEL, 1 * PIXEL))
        pen.lineTo((5 * PIXEL, 1 * PIXEL))
        pen.lineTo((5 * PIXEL, 6 * PIXEL))
        pen.lineTo((1 * PIXEL, 6 * PIXEL))
        pen.closePath()
    pen = None
    notdef.width = 7 * PIXEL

    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    font.generate(out, flags=("no-FFTM-table",))


if __name__ == "__main__":
    main()
