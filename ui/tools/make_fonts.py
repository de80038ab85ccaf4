#!/usr/bin/python3
"""Remakes the interface's two fonts from the Debian DejaVu fonts (fonts-dejavu-core).

The views name the families "Poppins" (normal text) and "Poppins-Bold" (titles). This script copies
DejaVu Sans and DejaVu Sans Bold and renames their families to those names, so the committed
Poppins-Regular.ttf and Poppins-Bold.ttf can be made again byte for byte from the same packages:

    ui/tools/make_fonts.py [source folder] [output folder]

Needs python3-fonttools. The glyphs and the licence are DejaVu's (see LICENSE-DejaVu.txt beside
the fonts); only the naming table changes.
"""
import os
import sys

from fontTools.ttLib import TTFont

SOURCE = "/usr/share/fonts/truetype/dejavu"
OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Ui", "Assets", "Fonts")

# (source file, output file, family, subfamily)
FONTS = [
    ("DejaVuSans.ttf", "Poppins-Regular.ttf", "Poppins", "Regular"),
    ("DejaVuSans-Bold.ttf", "Poppins-Bold.ttf", "Poppins-Bold", "Regular"),
]

# Naming-table ids: 1 family, 2 subfamily, 3 unique id, 4 full name, 6 PostScript name,
# 16/17 typographic family/subfamily.
def rename(font, family, subfamily):
    postscript = family.replace(" ", "") + "-" + subfamily
    values = {
        1: family,
        2: subfamily,
        3: postscript + " (renamed DejaVu)",
        4: family + " " + subfamily,
        6: postscript,
        16: family,
        17: subfamily,
    }
    table = font["name"]
    for record in list(table.names):
        if record.nameID in values:
            table.removeNames(nameID=record.nameID)
    for name_id, text in values.items():
        table.setName(text, name_id, 3, 1, 0x409)  # Windows, Unicode BMP, English (US)
        table.setName(text, name_id, 1, 0, 0)      # Macintosh, Roman, English
    # A bold face of its own family: the style bits say regular, so the family is found by name.
    font["OS/2"].fsSelection = (font["OS/2"].fsSelection & ~0b100001) | 0b1000000
    font["OS/2"].usWeightClass = 700 if "Bold" in family else 400
    font["head"].macStyle = 0


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else SOURCE
    output = sys.argv[2] if len(sys.argv) > 2 else OUTPUT
    os.makedirs(output, exist_ok=True)
    for source_file, output_file, family, subfamily in FONTS:
        font = TTFont(os.path.join(source, source_file))
        rename(font, family, subfamily)
        # A fixed time stamp keeps the output the same on every run.
        font["head"].modified = font["head"].created
        font.save(os.path.join(output, output_file), reorderTables=True)
        print("wrote", os.path.join(output, output_file))


if __name__ == "__main__":
    main()
