#!/usr/bin/env python3
"""Prints the ranges of toolkit/char_width.cpp from the Unicode character
database that Python carries (unicodedata), so the table can be made again
for a newer Unicode version:  python3 tools/char_width_table.py

Kinds, in the order they win when a character has several:
  kMark    combining marks (categories Mn, Me), and the Hangul vowel and
           final-consonant jamo that join the syllable before them: no
           column of their own, drawn with the character before them;
  kHidden  format characters (Cf, but the soft hyphen and the signs drawn
           over the digits after them), line and paragraph
           separators (Zl, Zp): no column, not drawn;
  kWide    East Asian Wide and Fullwidth characters, and the unassigned
           code points of the ideograph planes and blocks, which the
           standard gives two columns ahead of time: two columns.
Everything else, controls included, is one column (the caller draws
controls as it chooses).
"""
import sys
import unicodedata

DEFAULT_WIDE = [(0x3400, 0x4DBF), (0x4E00, 0x9FFF), (0xF900, 0xFAFF),
                (0x20000, 0x2FFFD), (0x30000, 0x3FFFD)]
JOINING_JAMO = [(0x1160, 0x11FF), (0xD7B0, 0xD7FF)]
# Format characters that are drawn, over the digits that follow them.
PREPENDED_MARKS = [(0x0600, 0x0605), (0x06DD, 0x06DD), (0x070F, 0x070F),
                   (0x0890, 0x0891), (0x08E2, 0x08E2), (0x110BD, 0x110BD),
                   (0x110CD, 0x110CD)]


def kind(cp):
    ch = chr(cp)
    cat = unicodedata.category(ch)
    if cat in ("Mn", "Me") or any(a <= cp <= b for a, b in JOINING_JAMO):
        return "kMark"
    visible_format = cp == 0xAD or any(a <= cp <= b for a, b in PREPENDED_MARKS)
    if (cat == "Cf" and not visible_format) or cat in ("Zl", "Zp"):
        return "kHidden"
    if cat == "Cn":
        # The database gives unassigned code points no reliable width.
        return "kWide" if any(a <= cp <= b for a, b in DEFAULT_WIDE) else None
    if unicodedata.east_asian_width(ch) in ("W", "F"):
        return "kWide"
    return None


def main():
    ranges = []
    for cp in range(0x80, 0x110000):
        if 0xD800 <= cp <= 0xDFFF:
            continue
        k = kind(cp)
        if k is None:
            continue
        if ranges and ranges[-1][2] == k and ranges[-1][1] == cp - 1:
            ranges[-1][1] = cp
        else:
            ranges.append([cp, cp, k])
    out = sys.stdout
    out.write("// Unicode %s\n" % unicodedata.unidata_version)
    for first, last, k in ranges:
        out.write("  {0x%05X, 0x%05X, CharKind::%s},\n" % (first, last, k))


if __name__ == "__main__":
    main()
