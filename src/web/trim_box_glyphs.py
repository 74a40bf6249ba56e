#!/usr/bin/python3
"""Trims the text font's box-drawing and block glyphs to their cell across: the font draws them 20
units past each side so that neighbours overlap, and where a line's edge falls between device pixels
the overlap paints its anti-aliased part twice, a brighter seam at every joint of a frame. The page
puts every cell on whole device pixels, so glyphs that end at their advance join without a gap.
Usage: trim_box_glyphs.py FONT_WOFF2 OUTPUT"""
import sys

from fontTools.ttLib import TTFont

BOX_AND_BLOCKS = range(0x2500, 0x25A0)


def main():
    source, output = sys.argv[1:]
    font = TTFont(source)
    glyphs = font["glyf"]
    for code, name in font.getBestCmap().items():
        if code not in BOX_AND_BLOCKS:
            continue
        glyph = glyphs[name]
        if glyph.isComposite() or glyph.numberOfContours == 0:
            continue
        advance = font["hmtx"][name][0]
        for i, (x, y) in enumerate(glyph.coordinates):
            glyph.coordinates[i] = (min(max(x, 0), advance), y)
        glyph.recalcBounds(glyphs)
        font["hmtx"][name] = (advance, glyph.xMin)
    font.save(output)


main()
