"""Colours: the prizes' own, read from the asset tool's table so that a prize
looks the same in the machine and in its picture."""
import pathlib
import re

TOP = pathlib.Path(__file__).resolve().parents[3]


def read_prize_looks():
    src = (TOP / "tools" / "prize_catalogue.cpp").read_text()
    named = {"white": (1.0, 1.0, 1.0)}
    for name, value in re.findall(r"constexpr color (\w+) = hex\(0x([0-9a-fA-F]{6})\)", src):
        named[name] = hex_colour(value)
    looks = {}
    for n, kind, a, b in re.findall(r"\{(\d+), k::(\w+), ([^,]+?\)|\w+), ([^,}]+?\)|\w+)[,}]", src):
        looks[int(n)] = (kind, colour_of(a, named), colour_of(b, named))
    assert len(looks) == 66, f"expected 66 prize looks, found {len(looks)}"
    return looks


def hex_colour(h):
    return tuple(round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4))


def colour_of(text, named):
    m = re.match(r"hex\(0x([0-9a-fA-F]{6})\)", text.strip())
    return hex_colour(m.group(1)) if m else named[text.strip()]


def rgba(c, a=1.0):
    return [c[0], c[1], c[2], a]
