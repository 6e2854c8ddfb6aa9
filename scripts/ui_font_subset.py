#!/usr/bin/env python3
"""The interface's own CJK face, cut at build time from the system's Noto Sans CJK SC.

  ui_font_subset.py chars OUT SOURCE... (or @LIST: the paths in LIST, one a line)
      Writes the characters the sources use (printable ASCII, the ellipsis Qt elides with, the
      few accented letters fontconfig needs to count the face as English, and every other
      character in the files) to OUT, one UTF-8 line, and leaves OUT untouched when
      it would not change, so a source edit that adds no character cuts no font.

  ui_font_subset.py subset CHARS COLLECTION OUT
      Cuts the Simplified Chinese face of COLLECTION (a .ttc of fonts-noto-cjk, Regular or Bold)
      down to the characters in CHARS and renames it, so it never stands in for the full face:
      that one stays the fallback for any other character (names from files and peers).

Needs fontTools (Debian: fonttools).
"""

import os
import sys

FAMILY = "Halvex Sans CJK SC"
SOURCE_FAMILY = "Noto Sans CJK SC"
ELLIPSIS = "\u2026"
# The letters beyond ASCII of fontconfig's English orthography: with them fontconfig lists the
# face as covering "en", which Qt reads as the Latin writing system. Qt then shares one font
# engine per size between Latin and Han text; without it, each size needs a second engine,
# each a font match of its own (about 1 ms apiece at start).
ENGLISH_ORTHOGRAPHY = "\u00c0\u00c7\u00c8\u00c9\u00ca\u00cb\u00cf\u00d1\u00d4\u00d6\u00e0\u00e7\u00e8\u00e9\u00ea\u00eb\u00ef\u00f1\u00f4\u00f6"


def _source_paths(args):
    # "@LIST" stands for the paths listed in LIST, one a line.
    for arg in args:
        if arg.startswith("@"):
            with open(arg[1:], encoding="utf-8") as f:
                yield from (line.strip() for line in f if line.strip())
        else:
            yield arg


def collect_chars(out_path, sources):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.add(ELLIPSIS)
    chars.update(ENGLISH_ORTHOGRAPHY)
    for path in _source_paths(sources):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        chars.update(c for c in text if ord(c) > 0x7F and c.isprintable())
    content = "".join(sorted(chars)) + "\n"
    try:
        with open(out_path, encoding="utf-8") as f:
            if f.read() == content:
                return
    except FileNotFoundError:
        pass
    tmp = out_path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(content)
    os.replace(tmp, out_path)


def _english_name(font, name_id):
    for record in font["name"].names:
        if record.nameID == name_id and record.platformID == 3 and record.langID == 0x409:
            return str(record)
    return None


def _face_index(collection_path):
    from fontTools.ttLib import TTCollection

    collection = TTCollection(collection_path, lazy=True)
    for index, font in enumerate(collection.fonts):
        if _english_name(font, 1) == SOURCE_FAMILY:
            return index
    raise SystemExit(f"{collection_path}: no face of the family {SOURCE_FAMILY}")


def _rename(font):
    style = _english_name(font, 2) or "Regular"
    full = FAMILY if style == "Regular" else f"{FAMILY} {style}"
    postscript = FAMILY.replace(" ", "") + "-" + style.replace(" ", "")
    names = font["name"]
    names.names = [r for r in names.names if r.nameID not in (1, 3, 4, 6, 16, 17)]
    for name_id, value in ((1, FAMILY), (3, postscript), (4, full), (6, postscript)):
        names.setName(value, name_id, 3, 1, 0x409)
        names.setName(value, name_id, 1, 0, 0)
    if "CFF " in font:
        font["CFF "].cff.fontNames = [postscript]


def cut_subset(chars_path, collection_path, out_path):
    from fontTools import subset

    with open(chars_path, encoding="utf-8") as f:
        text = f.read().rstrip("\n")
    options = subset.Options()
    options.font_number = _face_index(collection_path)
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    font = subset.load_font(collection_path, options, lazy=False)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes={ord(c) for c in text})
    subsetter.subset(font)
    _rename(font)
    tmp = out_path + ".tmp"
    subset.save_font(font, tmp, options)
    os.replace(tmp, out_path)


def main(argv):
    if len(argv) >= 3 and argv[1] == "chars":
        collect_chars(argv[2], argv[3:])
    elif len(argv) == 5 and argv[1] == "subset":
        cut_subset(argv[2], argv[3], argv[4])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
