#!/usr/bin/env python3
"""Writes the stage machines' data: the prize templates 1..66, the coin, the
cabinet every machine is built on (with the nine machines' own parts, of
which the stage screen shows only its stage's), the stage screen, and the
nine stage scenes.

The files it writes are the data the game loads and are committed; edit
the modules of stage_data/ and run this again
(python3 tools/scenes/make_stage_data.py) to change them, so that the nine
machines stay consistent.
"""
import pathlib

from stage_data.build import write
from stage_data.looks import read_prize_looks
from stage_data.machine import cabinet
from stage_data.prizes import COIN, prize_template
from stage_data.stage_screen import stage_screen

TOP = pathlib.Path(__file__).resolve().parents[2]
TEMPLATES = TOP / "assets" / "templates"
SCENES = TOP / "assets" / "scenes"


def main():
    looks = read_prize_looks()
    for n in range(1, 67):
        write(TEMPLATES / f"{n}.json", prize_template(n, looks[n]))
    write(TEMPLATES / "coin.json", COIN)
    controller, ui = stage_screen()
    write(TEMPLATES / "cabinet.json", cabinet(ui))
    write(TEMPLATES / "stage_screen.json", controller)
    write(TEMPLATES / "stage_ui.json", ui)
    for s in range(1, 10):
        write(SCENES / f"stage{s}.json", {
            "//": f"Stage machine {s}: the shared cabinet (showing this stage's own parts) and the stage screen.",
            "objects": [{"template": "cabinet"}, {"template": "stage_screen"}, {"template": "stage_ui"},
                        {"template": "ad"}]})


if __name__ == "__main__":
    main()
