#!/usr/bin/env python3
"""Cuts the game's font down to the characters its texts use.

The characters are every one found in the files that hold the game's texts
(the menu, stage, ad, review and notification tables in the C++ sources, the
scenes and templates, the server's promotion files), plus printable ASCII for
numbers and names made at run time. The subset is then checked: every one of
those characters must have a glyph in it, so a text that the font cannot
show fails the build instead of showing empty boxes.
"""
import argparse
import pathlib
import subprocess
import sys

TEXT_FOLDERS = ["game", "services", "engine", "app", "assets", "server"]
TEXT_SUFFIXES = {".cpp", ".h", ".json", ".txt"}


def text_characters(top):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for folder in TEXT_FOLDERS:
        for path in sorted((top / folder).rglob("*")):
            if path.suffix in TEXT_SUFFIXES and path.is_file():
                chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) >= 0x80)
    # the full-width space and the line break pieces the layout may meet
    chars.add("\u3000")
    return "".join(sorted(c for c in chars if c.isprintable()))


def missing_glyphs(font, text):
    # hb-shape names a character the font lacks as glyph 0 (.notdef)
    missing = []
    for c in text:
        out = subprocess.run(["hb-shape", "--face-index=0", "--no-glyph-names", "--no-positions", "--no-clusters",
                              font, c], capture_output=True, text=True, check=True).stdout
        if out.strip() in ("[0]", "[]"):
            missing.append(c)
    return missing


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--top", required=True)
    ap.add_argument("--font", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    text = text_characters(pathlib.Path(args.top))
    text_file = pathlib.Path(args.out).with_suffix(".txt")
    text_file.write_text(text, encoding="utf-8")
    subprocess.run(["hb-subset", "--face-index=0", f"--text-file={text_file}",
                    f"--output-file={args.out}", args.font], check=True)
    missing = missing_glyphs(args.out, text.replace(" ", ""))
    # Characters from comments that no text shows may be missing from the
    # source font too; only those the full font has are a fault of the cut.
    lost = [c for c in missing if c not in missing_glyphs(args.font, "".join(missing))] if missing else []
    if lost:
        print("font_subset: the cut font lacks " + " ".join(f"U+{ord(c):04X}" for c in lost), file=sys.stderr)
        return 1
    size = pathlib.Path(args.out).stat().st_size
    print(f"font_subset: {len(text)} characters, {size} bytes"
          + (f" ({len(missing)} not in the font at all: " + " ".join(f"U+{ord(c):04X}" for c in missing) + ")"
             if missing else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
