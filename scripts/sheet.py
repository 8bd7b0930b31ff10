"""Lays the game's screenshots out as a picture sheet (scripts/make-sheets).

  sheet.py machines SHOTS OUT           SHOTS/stage1.png .. stage9.png
  sheet.py prizes SHOTS OUT GENERATED   SHOTS/models/prize_N.png beside
                                        prize N's picture in GENERATED/atlas.png
"""
import json
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
BACK = (28, 22, 36)
INK = (240, 232, 246)


def font(size):
    try:
        return ImageFont.truetype(FONT, size)
    except OSError:
        return ImageFont.load_default()


def machines(shots, out):
    # Three rows of three, each machine at half the window's size.
    w, h, label = 270, 480, 34
    sheet = Image.new("RGB", (3 * w, 3 * (h + label)), BACK)
    draw = ImageDraw.Draw(sheet)
    for stage in range(1, 10):
        shot = Image.open(shots / f"stage{stage}.png").convert("RGB").resize((w, h), Image.LANCZOS)
        x, y = (stage - 1) % 3 * w, (stage - 1) // 3 * (h + label)
        draw.text((x + w // 2, y + label // 2), f"Stage {stage}", fill=INK, font=font(22), anchor="mm")
        sheet.paste(shot, (x, y + label))
    sheet.save(out, optimize=True)


def prizes(shots, out, generated):
    # Each prize a pair: its collection picture, then its model as the
    # machine draws it; six pairs a row.
    side, label, per_row, count = 120, 22, 6, 66
    atlas = Image.open(generated / "atlas.png").convert("RGBA")
    sprites = json.loads((generated / "atlas.json").read_text())
    rows = (count + per_row - 1) // per_row
    sheet = Image.new("RGB", (per_row * 2 * side, rows * (side + label)), BACK)
    draw = ImageDraw.Draw(sheet)
    for n in range(1, count + 1):
        x, y = (n - 1) % per_row * 2 * side, (n - 1) // per_row * (side + label)
        s = sprites[str(n)]
        picture = atlas.crop((s["x"], s["y"], s["x"] + s["w"], s["y"] + s["h"])).resize((side, side), Image.LANCZOS)
        cell = Image.new("RGBA", (side, side), BACK + (255,))
        cell.alpha_composite(picture)
        model = Image.open(shots / "models" / f"prize_{n}.png").convert("RGB")
        model = model.crop((0, 0, model.width, model.width)).resize((side, side), Image.LANCZOS)
        draw.text((x + side, y + label // 2), str(n), fill=INK, font=font(16), anchor="mm")
        sheet.paste(cell.convert("RGB"), (x, y + label))
        sheet.paste(model, (x + side, y + label))
    sheet.save(out, optimize=True)


def main():
    what, shots, out = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    if what == "machines":
        machines(shots, out)
    elif what == "prizes":
        prizes(shots, out, Path(sys.argv[4]))
    else:
        sys.exit(f"sheet.py: no sheet {what}")


if __name__ == "__main__":
    main()
