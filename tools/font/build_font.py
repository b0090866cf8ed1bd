#!/usr/bin/python3
"""Compiles the pixel glyphs of glyphs.txt into the game's TrueType font.

Every lit pixel becomes a square; overlapping squares are merged so each glyph
has clean outlines. One pixel is 128 font units and the em is eight pixels, so
at the game's sizes 16, 24 and 32 a pixel lands on exactly 2, 3 and 4 screen
pixels. The line's ascent is the capital height, so text drawn at y has its
capitals' top edge at y.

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


def main():
    src, out = sys.argv[1], sys.argv[2]
    font = fontforge.font()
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
        draw(font.createChar(ord(char)), rows)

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
    font.generate(out, flags=("no-FFTM-table", "omit-instructions"))


if __name__ == "__main__":
    main()
