#!/usr/bin/env python3
"""Writes the stage machines' data: the prize templates 1..66, the coin, the
cabinet every machine is built on (with the nine machines' own parts, of
which the stage screen shows only its stage's), the stage screen, and the
nine stage scenes.

The files it writes are the data the game loads and are committed; edit
this script and run it again (python3 tools/scenes/make_stage_data.py) to
change them, so that the nine machines stay consistent.
Prize colours come from the asset tool's table (tools/prize_catalogue.cpp),
so a prize looks the same in the machine and in its picture.
"""
import json
import math
import pathlib
import re

TOP = pathlib.Path(__file__).resolve().parents[2]
TEMPLATES = TOP / "assets" / "templates"
SCENES = TOP / "assets" / "scenes"

# ---------------------------------------------------------------- colours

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

# ---------------------------------------------------------------- helpers

def obj(name, position=None, children=None, components=None, **extra):
    o = {"name": name}
    if position is not None:
        o["position"] = [round(v, 3) for v in position]
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(kind, colour, size=None, offset=None, **extra):
    m = {"type": "mesh_renderer", "mesh": kind, "colour": rgba(colour) if len(colour) == 3 else colour}
    if size is not None:
        m["size"] = size
    if offset is not None:
        m["offset"] = offset
    m.update(extra)
    return m


def box(size, trigger=False, center=None):
    c = {"type": "box_collider", "size": size}
    if trigger:
        c["trigger"] = True
    if center is not None:
        c["center"] = center
    return c


def body(mass, **extra):
    b = {"type": "rigid_body", "mass": mass, "continuous": True, "friction": 0.5}
    b.update(extra)
    return b


def wall(name, position, size, colour, **extra):
    return obj(name, position, components=[box(size), mesh("box", colour, size)], **extra)


def clip(name, duration, tracks, events=(), trigger=None):
    """An animator clip; tracks are (path, property, keys), events (time, path, call)."""
    c = {"name": name, "trigger": trigger or name, "duration": duration,
         "tracks": [{"path": p, "property": prop, "keys": keys} for p, prop, keys in tracks]}
    if events:
        c["events"] = [{"time": t, "path": p, "call": call} for t, p, call in events]
    return c


def calls(*bindings):
    """Bound operations of a UI event: (object path, "class.operation") pairs."""
    return [{"object": o, "call": c} for o, c in bindings]


def find_path(node, name, prefix=""):
    here = prefix + node["name"]
    if node["name"] == name:
        return here
    for c in node.get("children", []):
        p = find_path(c, name, here + "/")
        if p:
            return p
    return None


def ui_path(canvas, name):
    path = find_path(canvas, name)
    assert path, f"no \"{name}\" on the stage screen"
    return path


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(data, ensure_ascii=False, indent=1) + "\n")

# ---------------------------------------------------------------- prizes

# The body each kind of candy gets: colliders and meshes in the prize's frame,
# and its mass. Sizes are in machine units (a coin is 0.7 across).
def prize_parts(kind, main, accent):
    if kind == "ball_chocolate":
        return 0.35, [{"type": "sphere_collider", "radius": 0.28}], [mesh("sphere", main, [0.56, 0.56, 0.56], shininess=64)], []
    if kind == "coin_chocolate":
        return 0.25, [{"type": "cylinder_collider", "radius": 0.4, "height": 0.12}], [mesh("cylinder", accent, [0.8, 0.12, 0.8], shininess=96)], []
    if kind == "wrapped_candy":
        return 0.3, [box([0.9, 0.34, 0.34])], [mesh("wrapped_candy", main, [0.9, 0.34, 0.34], shininess=64)], []
    if kind == "soft_candy":
        return 0.3, [box([0.5, 0.26, 0.36])], [mesh("rounded_bar", main, [0.5, 0.26, 0.36])], []
    if kind == "gum":
        return 0.2, [box([0.8, 0.1, 0.3])], [mesh("rounded_bar", main, [0.8, 0.1, 0.3])], []
    if kind == "bar":
        return 0.4, [box([0.66, 0.2, 0.42])], [mesh("rounded_bar", main, [0.66, 0.2, 0.42])], []
    if kind == "biscuit_chocolate":
        return 0.4, [box([0.72, 0.16, 0.5])], [mesh("box", accent, [0.72, 0.1, 0.5], [0, -0.03, 0]),
                                                mesh("rounded_bar", main, [0.7, 0.08, 0.48], [0, 0.04, 0])], []
    if kind == "yogurt_cup":
        return 0.4, [{"type": "cylinder_collider", "radius": 0.3, "height": 0.4}], [
            mesh("cup", accent, [0.6, 0.4, 0.6]), mesh("cylinder", main, [0.62, 0.04, 0.62], [0, 0.2, 0])], []
    if kind == "jelly":
        return 0.35, [{"type": "cylinder_collider", "radius": 0.28, "height": 0.34}], [
            mesh("cup", main, [0.56, 0.34, 0.56], shininess=96), mesh("cylinder", accent, [0.58, 0.03, 0.58], [0, 0.17, 0])], []
    if kind == "sugar_coated_tube":
        # A tube lying on its side: the capsule stands on y, so the child turns it.
        return 0.4, [], [], [obj("tube", rotation=[0, 0, 90], components=[
            {"type": "capsule_collider", "radius": 0.18, "height": 0.95},
            mesh("capsule", main, [0.36, 0.95, 0.36], shininess=64)])]
    if kind == "diced_caramel":
        return 0.3, [box([0.36, 0.36, 0.36])], [mesh("rounded_bar", main, [0.36, 0.36, 0.36])], []
    if kind == "ramune":
        return 0.4, [{"type": "cylinder_collider", "radius": 0.22, "height": 0.7}], [
            mesh("cylinder", main, [0.44, 0.7, 0.44], shininess=96), mesh("cylinder", accent, [0.3, 0.08, 0.3], [0, 0.39, 0])], []
    if kind == "gummy":
        return 0.3, [box([0.42, 0.32, 0.42])], [mesh("rounded_bar", main, [0.42, 0.32, 0.42], shininess=96)], []
    if kind == "bottle_gum":
        return 1.0, [{"type": "cylinder_collider", "radius": 0.32, "height": 0.8}], [
            mesh("cylinder", main, [0.64, 0.8, 0.64], shininess=96), mesh("cylinder", accent, [0.5, 0.12, 0.5], [0, 0.46, 0])], []
    if kind == "cookie":
        return 0.8, [{"type": "cylinder_collider", "radius": 0.48, "height": 0.16}], [
            mesh("cylinder", accent, [0.96, 0.16, 0.96]), mesh("cylinder", main, [0.7, 0.04, 0.7], [0, 0.09, 0])], []
    if kind == "dango":
        balls = [obj(f"ball{i}", [x, 0, 0], components=[
            {"type": "sphere_collider", "radius": 0.2}, mesh("sphere", main if i != 1 else accent, [0.4, 0.4, 0.4])])
            for i, x in enumerate((-0.36, 0, 0.36))]
        stick = obj("stick", components=[mesh("cylinder", (0.85, 0.7, 0.45), [0.06, 1.2, 0.06])], rotation=[0, 0, 90])
        return 0.5, [], [], balls + [stick]
    raise ValueError(kind)


def prize_template(n, look):
    kind, main, accent = look
    mass, colliders, meshes, children = prize_parts(kind, main, accent)
    return obj(str(n), tag="kasi", components=[body(mass)] + colliders + meshes, children=children or None,
               _note=f"Prize {n}, a {kind.replace('_', ' ')}; the catch tray counts it by its name.")


COIN = obj("coin", tag="coin", _note="A coin of the coin bed: thin, so it is swept against tunnelling.",
           components=[body(0.12, friction=0.4, sleep_speed=0.3),
                       {"type": "cylinder_collider", "radius": 0.35, "height": 0.06},
                       mesh("cylinder", (0.95, 0.78, 0.25), [0.7, 0.06, 0.7], shininess=96)])

# ---------------------------------------------------------------- the machine

FIELD_Z = (-4.5, 3.0)   # back and front edge of the play field
WIDTH = 8.0             # inside the side walls
TRAY_HALF = 2.6         # the tray catches |x| < this; the gutters beside it lose
STEEL = (0.55, 0.58, 0.65)
GLASS = (0.75, 0.85, 0.95)

STAGE_LOOKS = {  # colour of the machine's trim, of its marquee, and its lock
    1: ((0.95, 0.55, 0.65), (1.0, 0.85, 0.9)),
    2: ((0.55, 0.75, 0.95), (0.85, 0.92, 1.0)),
    3: ((0.65, 0.85, 0.45), (0.9, 1.0, 0.8)),
    4: ((0.95, 0.75, 0.35), (1.0, 0.92, 0.75)),
    5: ((0.75, 0.55, 0.95), (0.92, 0.85, 1.0)),
    6: ((0.35, 0.85, 0.8), (0.8, 1.0, 0.97)),
    7: ((0.95, 0.45, 0.35), (1.0, 0.85, 0.8)),
    8: ((0.45, 0.5, 0.9), (0.85, 0.87, 1.0)),
    9: ((0.95, 0.85, 0.3), (1.0, 0.97, 0.8)),
}
LOCK_NAMES = {1: "199", 2: "194", 3: "61", 4: "58", 5: "198", 6: "197", 7: "64", 8: "196", 9: "butu,49,50,51"}
GOLD = (1.0, 0.82, 0.2)


def lock_object(stage, position, **body_extra):
    return obj(LOCK_NAMES[stage], position, tag="lock",
               _note="The lock: caught in the tray, it opens the next stage.",
               components=[body(0.9, **body_extra), box([0.7, 0.5, 0.5]),
                           mesh("rounded_bar", GOLD, [0.7, 0.5, 0.5], shininess=128, emissive=0.2)],
               children=[obj("shackle", [0, 0.35, 0], components=[mesh("cylinder", STEEL, [0.45, 0.25, 0.1])])])


def tower(stage, x, z, levels, trim):
    """A stack of blocks on the coin bed with the lock on top: pushed from
    below, it topples and the lock falls with it. A rail behind it, above
    the coin bed, keeps it from falling back onto the belts and the pusher."""
    parts = []
    y = 0.1
    for i in range(levels):
        size = [1.1 - 0.1 * i, 0.5, 0.8]
        parts.append(obj(f"block{i + 1}", [x, y + 0.25, z], tag="tower",
                         components=[body(0.6, friction=0.6), box(size), mesh("rounded_bar", trim if i % 2 == 0 else GLASS, size)]))
        y += 0.5
    rest = [1.6, 0.25, 0.12]
    parts.append(obj("backrest", [x, 1.0, z - 0.56], components=[box(rest), mesh("rounded_bar", STEEL, rest, shininess=96)]))
    parts.append(lock_object(stage, [x, y + 0.25, z]))
    return parts


def weight_block(name, tag, x, z, trim):
    """A heavy weight lying on the coin bed; the tray (and a landing place)
    reacts to its tag."""
    return obj(name, [x, 0.35, z], tag=tag,
               components=[body(2.5, friction=0.4), box([1.2, 0.5, 0.9]),
                           mesh("rounded_bar", (0.3, 0.3, 0.35), [1.2, 0.5, 0.9], shininess=64)],
               children=[obj("band", [0, 0.26, 0], components=[mesh("box", trim, [1.22, 0.04, 0.3])])])


def weight(stage, x, z, trim):
    """A weight with the lock on it: the pusher shoves the pile until the
    weight tips over the ledge, and the lock with it."""
    return [weight_block("weight", "weight", x, z, trim), lock_object(stage, [x, 0.95, z])]


def conveyor(name, position, length, direction, trim):
    size = [length, 0.2, 0.8]
    return obj(name, position, _note="A belt above the field that carries the prizes dropped on it.",
               components=[box(size), mesh("box", (0.2, 0.2, 0.22), size),
                           {"type": "aoi", "IsOn": True, "TargetDriveSpeed": 1.5, "DriveDirection": direction,
                            "_forcePower": 20}],
               children=[obj("stripe", [0, 0.11, 0], components=[mesh("box", trim, [length, 0.02, 0.15])])])


def marquee(stage, trim, light):
    return [obj("marquee", [0, 3.6, FIELD_Z[0] - 0.2], components=[mesh("box", trim, [WIDTH + 1.0, 1.2, 0.3], emissive=0.3)],
                children=[obj("number_plate", [0, 0, 0.2], components=[mesh("box", light, [1.2, 0.8, 0.05], emissive=0.6)])]),
            obj("trim_left", [-WIDTH / 2 - 0.25, 1.8, -0.75], components=[mesh("box", trim, [0.55, 0.12, 7.6])]),
            obj("trim_right", [WIDTH / 2 + 0.25, 1.8, -0.75], components=[mesh("box", trim, [0.55, 0.12, 7.6])])]


BAGS = {1: ("butu,1,2,3", (0.85, 0.55, 0.35), [1.6, 0.3, 0.6]),
        5: ("butu,25,26,27", (0.75, 0.55, 0.95), [-1.8, 0.3, 0.2]),
        7: ("butu,37,38,39", (0.95, 0.45, 0.35), [1.7, 0.3, 0.5])}


def candy_bag(name, colour, position):
    """A bag of candy: counted as one of each prize its name lists."""
    return obj(name, position, tag="kasi", _note="A bag of candy: one of each prize in its name.",
               components=[body(0.5, friction=0.6), box([0.7, 0.45, 0.5]),
                           mesh("rounded_bar", colour, [0.7, 0.45, 0.5], shininess=16)],
               children=[obj("tie", [0, 0.26, 0], components=[mesh("cylinder", GOLD, [0.2, 0.12, 0.2])])])


GUTTER_X = (WIDTH / 2 + TRAY_HALF) / 2   # the middle of each gutter, either side
SHOCK = "effect"                          # the effect clip of the machines' gimmicks


def stage3_lift(trim):
    """Stage 3: the lock waits on a lift high at the back right. The weight
    "omori1" is pushed over the ledge on the left: landing on the scale pan
    over the left gutter (or falling into the tray) it starts the lift, which
    carries the lock down and tips it onto the coin bed."""
    top, low = [2.6, 2.6, -1.2], [1.9, 0.62, 1.1]
    lift = obj("lift", top, tag="MoveStage",
               _note="A platform the lock rides on (aaaa); \"otita\" lowers it, tips it and takes it back up.",
               components=[box([1.4, 0.15, 1.2]), mesh("box", STEEL, [1.4, 0.15, 1.2], shininess=96),
                           {"type": "animator", "clips": [clip("lower", 6.0, [
                               ("", "position", [[0, *top], [2.5, *low], [3.0, *low], [6.0, *top]]),
                               ("", "rotation", [[0, 0, 0, 0], [3.0, 0, 0, 0], [3.8, 0, 0, 35], [4.6, 0, 0, 35],
                                                 [5.4, 0, 0, 0]])],
                               events=[(0, "", "koukaon.wa")], trigger="otita")]},
                           {"type": "koukaon", "tore3": SHOCK}],
               children=[obj("lip", [0.66, 0.12, 0], components=[mesh("box", trim, [0.08, 0.1, 1.2])])])
    pulley = obj("pulley", [top[0], 3.7, top[2]], _note="The lift's cable runs from here.",
                 components=[mesh("cylinder", STEEL, [0.3, 0.2, 0.3]),
                             {"type": "line_renderer", "from_object": "stages/stage3/pulley",
                              "to_object": "stages/stage3/lift", "width": 0.04, "colour": [0.2, 0.2, 0.22, 1]}])
    lock = lock_object(3, [top[0] - 0.2, top[1] + 0.35, top[2]])
    lock["components"].append({"type": "aaaa"})
    pan = obj("landing_pan", [-GUTTER_X, -0.85, FIELD_Z[1] + 0.55],
              _note="The weight's landing place over the left gutter: a trigger, so what else falls goes on to the drain.",
              components=[box([1.4, 0.2, 1.1], trigger=True), {"type": "omori", "ita": "stages/stage3/lift"},
                          mesh("cup", trim, [1.3, 0.2, 1.0])])
    return [weight_block("weight", "omori1", -2.6, 1.4, trim), pan, lift, pulley, lock]


def stage4_hook(trim):
    """Stage 4: a claw on the left wall holds the lock over the field. The
    weight "omori3" falling into the tray makes it let go (the tray's
    reaction), and the lock drops onto the coin bed."""
    at = [-0.9, 2.0, 0.3]  # the claw stays below the top of the wall, so nothing slides off it out of the machine
    lock = lock_object(4, at, kinematic=True)
    lock["_note"] = "Held (kinematic) until the weight falls into the tray."
    claw = obj("claw", [(-WIDTH / 2 + at[0] - 0.35) / 2, at[1] + 0.1, at[2]],
               components=[mesh("box", trim, [WIDTH / 2 + at[0] - 0.35, 0.16, 0.3], shininess=64)],
               children=[obj("jaw", [(WIDTH / 2 + at[0] - 0.35) / 2, -0.15, 0],
                             components=[mesh("box", STEEL, [0.1, 0.5, 0.36])])])
    return [weight_block("weight", "omori3", 0.0, 1.5, trim), lock, claw]


def tipping_shelf(name, x, direction, load):
    """A shelf high at the side that tips its load towards the middle when
    it plays "otita"."""
    at = [x, 2.2, -0.4]
    shelf = obj(name, at, components=[
        {"type": "rigid_body", "mass": 5, "kinematic": True, "friction": 0.3},
        box([1.3, 0.15, 1.0]), mesh("box", STEEL, [1.3, 0.15, 1.0], shininess=96),
        {"type": "animator", "clips": [clip("tip", 3.0, [
            ("", "rotation", [[0, 0, 0, 0], [0.8, 0, 0, 40 * direction], [2.2, 0, 0, 40 * direction],
                              [3.0, 0, 0, 0]])], events=[(0, "", "koukaon.wa")], trigger="otita")]},
        {"type": "koukaon", "tore3": SHOCK}])
    load["position"] = [x, at[1] + 0.36, at[2]]
    return [shelf, load]


def stage5_pair(trim):
    """Stage 5: two weights joined by a chain. The one tagged "omori2" tips
    the lock's shelf when it falls into the tray, the one tagged "omori4" the
    shelf with the bag of candy."""
    left = weight_block("weight_left", "omori2", -1.1, 1.3, trim)
    right = weight_block("weight_right", "omori4", 1.1, 1.3, trim)
    chain = obj("LineRendererObject", _note="The chain between the two weights, kept by Line.",
                components=[{"type": "line_renderer", "width": 0.06, "colour": rgba(GOLD)},
                            {"type": "Line", "omori1": "stages/stage5/weight_left",
                             "omori2": "stages/stage5/weight_right"}])
    name, colour, _ = BAGS[5]
    return ([left, right, chain] + tipping_shelf("shelf_left", -2.9, -1, lock_object(5, [0, 0, 0]))
            + tipping_shelf("shelf_right", 2.9, 1, candy_bag(name, colour, [0, 0, 0])))


def corner_guards(trim, left=True, right=True):
    """Rails across the front corners, above the coin bed: coins and flat
    prizes pass under them into the gutters, while a tall body pushed along
    a side wall (a toppled tower's lock, a weight) is steered in towards the
    tray instead of being lost."""
    start, end = (WIDTH / 2, 1.0), (TRAY_HALF - 0.3, FIELD_Z[1] - 0.05)
    dx, dz = start[0] - end[0], end[1] - start[1]
    length, angle = math.hypot(dx, dz), round(math.degrees(math.atan2(dz, dx)), 2)
    size = [round(length, 3), 0.3, 0.12]
    rails = []
    for side, sign, wanted in (("left", -1, left), ("right", 1, right)):
        if wanted:
            rails.append(obj(f"guard_{side}", [sign * (start[0] + end[0]) / 2, 0.37, (start[1] + end[1]) / 2],
                             rotation=[0, sign * angle, 0],
                             # A body that never moves, for its smooth face: what it stops slides along it.
                             components=[{"type": "rigid_body", "kinematic": True, "friction": 0.05}, box(size),
                                         mesh("rounded_bar", trim, size, shininess=64)]))
    return rails


# The tray's reactions to the weights (bbbb.anime1 to anime4): each weight
# tag belongs to one machine.
WEIGHT_REACTIONS = {"anime1": "stages/stage3/lift", "anime2": "stages/stage5/shelf_left",
                    "anime3": f"stages/stage4/{LOCK_NAMES[4]}", "anime4": "stages/stage5/shelf_right"}


def stage_group(stage):
    trim, light = STAGE_LOOKS[stage]
    parts = marquee(stage, trim, light)
    if stage in BAGS and stage != 5:
        parts.append(candy_bag(*BAGS[stage]))
    if stage in (1, 2, 6, 7, 8):
        levels = {1: 2, 2: 2, 6: 2, 7: 2, 8: 3}[stage]
        x = {1: 0.0, 2: -0.8, 6: 0.6, 7: -0.5, 8: 0.5}[stage]
        parts += tower(stage, x, 0.8 if stage == 2 else 1.2, levels, trim)  # stage 2's in reach of its belt's pile
    elif stage == 3:
        parts += stage3_lift(trim)
    elif stage == 4:
        parts += stage4_hook(trim)
    elif stage == 5:
        parts += stage5_pair(trim)
    else:  # stage 9: the big machine, a tower and a weight, the lock on the weight
        parts += weight(9, 1.2, 1.4, trim)
        parts += tower(9, -1.4, 1.2, 2, trim)[:-1]
        parts.append(candy_bag("butu,4,5,6", (0.95, 0.75, 0.3), [-1.4, 1.4, 1.2]))
    if stage == 2:
        # It runs to the left: a pile at its right end would push the field's
        # whole flow (and the lock) against the left wall, where it stalls.
        parts.append(conveyor("belt", [0, 1.4, -0.7], 5.0, [-1, 0, 0], trim))
    if stage == 6:
        parts.append(conveyor("belt_left", [-1.8, 1.4, -0.7], 3.4, [-1, 0, 0.3], trim))
        parts.append(conveyor("belt_right", [1.8, 1.4, -0.7], 3.4, [1, 0, 0.3], trim))
    if stage == 9:
        parts.append(conveyor("belt", [0, 1.4, -0.7], 6.0, [-1, 0, 0], trim))
    parts += corner_guards(trim, left=stage != 3)  # stage 3's weight is meant for the pan on the left
    if stage in (4, 8):
        # A low bumper in the middle of the field splits the flow of prizes.
        parts.append(obj("bumper", [0, 0.3, 0.2], components=[box([0.5, 0.6, 0.5]), mesh("cylinder", trim, [0.5, 0.6, 0.5])]))
    return obj(f"stage{stage}", active=False, children=parts)


def coin_bed():
    coins = []
    r = 0.36
    rows = 0
    z = -1.0
    while z < FIELD_Z[1] - 0.4:
        offset = r if rows % 2 else 0.0
        x = -WIDTH / 2 + r + 0.05 + offset
        while x < WIDTH / 2 - r - 0.05:
            coins.append({"template": "coin", "position": [round(x, 3), 0.04, round(z, 3)]})
            x += 2 * r
        z += r * math.sqrt(3)
        rows += 1
    # A second, sparser layer so the bed has some depth to push.
    for i, c in enumerate(list(coins)):
        if i % 3 == 0 and c["position"][2] > -0.5:
            coins.append({"template": "coin", "position": [c["position"][0] + 0.2, 0.11, c["position"][2] + 0.15]})
    return obj("coins", children=coins, _note=f"The coin bed: {len(coins)} coins laid flat in front of the pusher.")


def unlock_fx():
    star = obj("star", [0, 0, 0], active=False, components=[mesh("rounded_bar", GOLD, [0.8, 0.8, 0.2], emissive=0.8)])
    rise = clip("unlock", 2.0, [
        ("star", "active", [[0, True], [2.0, False]]),
        ("star", "position", [[0, 0, 0, 0], [2.0, 0, 2.5, 0]]),
        ("star", "rotation", [[0, 0, 0, 0], [2.0, 0, 720, 0]]),
        ("star", "scale", [[0, 0.5, 0.5, 0.5], [1.0, 1.6, 1.6, 1.6], [2.0, 0.2, 0.2, 0.2]])],
        events=[(0, "", "koukaon.wa")], trigger="ike")
    return obj("unlock_fx", [0, 2.5, 2.0], components=[{"type": "animator", "clips": [rise]},
                                                       {"type": "koukaon", "tore3": "unlock"}], children=[star],
               _note="The unlock animation \"ike\": a star rises over the ledge to a fanfare.")


CAMERA_PIVOT = [0, 0, -0.75]  # the middle of the field, which the camera turns about


def camera_rig(ui):
    """The camera on a rig that the camera controls turn about the field's
    middle (no, un); the rig's front position is a turn of 180 degrees, so
    the camera stands at the rig's -z. SABUN widens the view on screens
    narrower than about 9:17, where the machine's sides would be cut off."""
    eye = obj("camera", [0, 9.2, -(11.2 - CAMERA_PIVOT[2])], rotation=[-37, 180, 0], components=[
        {"type": "camera", "field_of_view": 64},
        {"type": "SABUN", "sabu1": ui_path(ui, "sabun_edge"), "sabu2": ui_path(ui, "sabun_mark")}])
    return obj("camera_rig", CAMERA_PIVOT, rotation=[0, 180, 0], children=[eye], components=[
        {"type": "no", "a": "camera_rig"}, {"type": "un", "playerScript": "camera_rig"}])


ARM_HINGE = [0, 3.4, 1.6]
ARM_LENGTH = 3.0
ARM_REST = 100   # degrees about x: the arm raised behind its hinge


def arm(ui):
    """The arm every machine has over the front of its field: the Drop
    button swings it down and forwards ("go"), which nudges what lies near
    the ledge, and back up ("go2"). The swing counts itself on the screen,
    hides the Drop button and shows it busy until the arm is back."""
    down = clip("swing down", 1.4, [("", "rotation", [[0, ARM_REST, 0, 0], [0.5, 30, 0, 0], [1.1, -10, 0, 0],
                                                       [1.4, -30, 0, 0]])],
                events=[(0, "", "count.kuso"), (0, "", "koukaon.wa"), (1.4, "", "anime.go2")], trigger="go")
    up = clip("swing up", 1.2, [("", "rotation", [[0, -30, 0, 0], [1.2, ARM_REST, 0, 0]])],
              events=[(0, "whoosh", "koukaon.wa"), (1.2, "", "count.ikeru"), (1.2, "", "count.kuso2")],
              trigger="go2")
    head = [3.6, 0.3, 0.35]
    swinging = obj("arm", ARM_HINGE, rotation=[ARM_REST, 0, 0], tag="machine", components=[
        {"type": "rigid_body", "mass": 5, "kinematic": True, "friction": 0.3},
        {"type": "animator", "clips": [down, up]},
        {"type": "anime", "arm": "arm"},
        {"type": "count", "gomi": ui_path(ui, "drop_count"), "migi": ui_path(ui, "drop_busy"),
         "oku": ui_path(ui, "drop_button")},
        {"type": "koukaon", "tore3": "slide1"}], children=[
        obj("rod", [0, -ARM_LENGTH / 2, 0], components=[mesh("cylinder", STEEL, [0.12, ARM_LENGTH, 0.12], shininess=96)]),
        obj("head", [0, -ARM_LENGTH, 0], components=[box(head), mesh("rounded_bar", GOLD, head, shininess=96)]),
        obj("whoosh", components=[{"type": "koukaon", "tore3": "slide2"}])])
    post_height = ARM_HINGE[1] - 2.3
    posts = [obj(f"arm_post_{side}", [x, 2.3 + post_height / 2, ARM_HINGE[2]],
                 components=[mesh("box", STEEL, [0.2, post_height, 0.2])])
             for side, x in (("left", -WIDTH / 2 - 0.25), ("right", WIDTH / 2 + 0.25))]
    axle = obj("arm_axle", ARM_HINGE, rotation=[0, 0, 90], components=[mesh("cylinder", STEEL, [0.14, WIDTH + 0.5, 0.14])])
    return [swinging, axle] + posts


def drain(name, position, size, colour=None):
    """Whatever falls here leaves the machine (del)."""
    parts = [box(size, trigger=True), {"type": "del"}]
    if colour:
        parts.append(mesh("box", colour, [size[0], 0.1, size[2]]))
    return obj(name, position, components=parts)


def cabinet(ui):
    depth = FIELD_Z[1] - FIELD_Z[0]
    zc = (FIELD_Z[0] + FIELD_Z[1]) / 2
    parts = [
        obj("settings", components=[{"type": "physics_settings", "kill_height": -8}]),
        camera_rig(ui),
        obj("KOUKA", _note="The machine's one effect source: every effect player (koukaon) plays through it.",
            components=[{"type": "sound_source", "volume": 0.7}]),
        obj("sun", components=[{"type": "light", "direction": [-0.35, -1, -0.6], "intensity": 0.75,
                                "ambient": [0.42, 0.42, 0.46]}]),
        wall("field", [0, -0.25, zc], [WIDTH + 1.0, 0.5, depth], (0.92, 0.9, 0.86), tag="machine"),
        wall("wall_left", [-WIDTH / 2 - 0.25, 1.0, zc], [0.5, 2.6, depth], GLASS, tag="machine"),
        wall("wall_right", [WIDTH / 2 + 0.25, 1.0, zc], [0.5, 2.6, depth], GLASS, tag="machine"),
        wall("wall_back", [0, 1.4, FIELD_Z[0] - 0.25], [WIDTH + 1.0, 3.4, 0.5], STEEL, tag="machine"),
        obj("pusher", [0, 0.27, -2.8], tag="machine", _note="Slides 0.5 either way of here on its sine stroke.",
            components=[{"type": "rigid_body", "mass": 20, "kinematic": True, "friction": 0.3},
                        box([WIDTH - 0.1, 0.5, 2.4]), mesh("box", STEEL, [WIDTH - 0.1, 0.5, 2.4], shininess=96),
                        {"type": "PusherScript"}]),
        obj("ledge", [0, -0.02, FIELD_Z[1] - 0.05], components=[mesh("box", (0.85, 0.7, 0.3), [WIDTH + 1.0, 0.08, 0.12], shininess=96)]),
        obj("tray", [0, -1.6, FIELD_Z[1] + 1.0], tag="tray",
            _note="Counts what falls over the ledge between the gutters.",
            components=[box([2 * TRAY_HALF, 1.2, 1.6], trigger=True), {"type": "sound_source", "volume": 0.8},
                        {"type": "bbbb", "tore": "catch", "tore2": "coin", "tore3": "effect", "tama": "tray",
                         "playerScript": "stage/data", "playerScript2": "stage/screen", "anime": "unlock_fx",
                         **WEIGHT_REACTIONS}],
            children=[obj("basin", [0, -0.8, 0], components=[mesh("box", (0.95, 0.6, 0.7), [2 * TRAY_HALF, 0.1, 1.7])])]),
        drain("gutter_left", [-GUTTER_X, -1.2, FIELD_Z[1] + 0.9], [WIDTH / 2 - TRAY_HALF, 0.5, 1.8], (0.3, 0.3, 0.35)),
        drain("gutter_right", [GUTTER_X, -1.2, FIELD_Z[1] + 0.9], [WIDTH / 2 - TRAY_HALF, 0.5, 1.8], (0.3, 0.3, 0.35)),
        drain("tray_drain", [0, -2.9, FIELD_Z[1] + 1.0], [2 * TRAY_HALF, 0.4, 1.8]),
        obj("feeder", [0.3, 3.0, -0.6], _note="The regular feeder.", components=[{"type": "test"}, mesh("cup", STEEL, [0.6, 0.4, 0.6], offset=[0, 0.4, 0])]),
        obj("special_feeder", [-1.6, 3.0, -0.8], _note="The special feeder.", components=[{"type": "test1"}, mesh("cup", GOLD, [0.5, 0.35, 0.5], offset=[0, 0.4, 0])]),
        unlock_fx(),
        *arm(ui),
        coin_bed(),
        obj("stages", _note="Each machine's own parts; the stage screen shows only its stage's.",
            children=[stage_group(s) for s in range(1, 10)]),
    ]
    return obj("machine", children=parts, _note="The cabinet every stage machine is built on.")

# ---------------------------------------------------------------- the stage screen

def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=None):
    r = {"type": "rect_transform", "anchor_min": list(amin), "anchor_max": list(amax),
         "anchored_position": list(pos), "size_delta": list(size)}
    if pivot is not None:
        r["pivot"] = list(pivot)
    return r


def label(name, amin, amax, pos, size, font=44, colour=(0.15, 0.12, 0.18), align="middle centre", text="",
          pivot=None):
    return obj(name, components=[rect(amin, amax, pos, size, pivot),
                                 {"type": "text_label", "text": text, "font_size": font, "colour": rgba(colour), "alignment": align}])


def image(name, amin, amax, pos, size, sprite="", colour=(1, 1, 1), alpha=1.0, children=None, raycast=True):
    c = [rect(amin, amax, pos, size), {"type": "image", "sprite": sprite, "colour": rgba(colour, alpha)}]
    if not raycast:
        c[1]["raycast_target"] = False
    return obj(name, components=c, children=children)


def button(name, amin, amax, pos, size, calls, sprite="atlas:button", colour=(1, 1, 1), children=None):
    return obj(name, components=[rect(amin, amax, pos, size), {"type": "image", "sprite": sprite, "colour": rgba(colour)},
                                 {"type": "button", "on_click": [{"object": "stage/screen", "call": "gui." + c} for c in calls]}],
               children=children)


FULL = ((0, 0), (1, 1))
CENTRE = ((0.5, 0.5), (0.5, 0.5))
WHITE = (1, 1, 1)


def panel(name, height, children):
    return obj(name, components=[rect(*FULL), {"type": "image", "colour": [0, 0, 0, 0.45]}], children=[
        image("card", *CENTRE, (0, 0), (960, height), sprite="atlas:panel", children=children)])


CAMERA = "machine/camera_rig"
ARM = "machine/arm"


def hold_button(name, amin, amax, pos, size, start, stop, sprite=None):
    """A control that acts while it is held: `start` on press, `stop` on release."""
    c = [rect(amin, amax, pos, size)]
    if sprite is not None:
        c.append({"type": "image", "sprite": sprite, "colour": [1, 1, 1, 1]})
    c.append({"type": "button", "on_press": calls((CAMERA, start)), "on_release": calls((CAMERA, stop))})
    return obj(name, components=c)


def camera_controls():
    """The bar at the bottom: the camera help with its two turn arrows (hold
    to turn), Front and Side, the Right turn button, and the arm's Drop
    button with its swing counter. The localised pictures come from gui."""
    right = (1, 0.5)
    help_panel = image("camera_help", (0, 0.5), (0, 0.5), (190, 0), (340, 200), raycast=False, children=[
        hold_button("turn_left", (0, 0.5), (0, 0.5), (45, 0), (110, 150), "un.kaim", "un.kaan"),
        hold_button("turn_right", (1, 0.5), (1, 0.5), (-45, 0), (110, 150), "un.kaim2", "un.kaan2")])
    front = obj("front_button", components=[rect(right, right, (-560, 0), (160, 160)), {"type": "image", "sprite": ""},
                                            {"type": "button", "on_click": calls((CAMERA, "un.syou"),
                                                                                 ("stage/screen", "gui.suberu"))}])
    side = obj("side_button", components=[rect(right, right, (-380, 0), (160, 160)), {"type": "image", "sprite": ""},
                                          {"type": "button", "on_click": calls((CAMERA, "un.yoko"),
                                                                               ("stage/screen", "gui.suberu"))}])
    turn = hold_button("turn_button", right, right, (-200, 0), (160, 160), "un.kaim2", "un.kaan2", sprite="")
    drop = obj("drop_button", components=[rect(right, right, (-560, 230), (230, 95)), {"type": "image", "sprite": ""},
                                          {"type": "button", "on_click": calls((ARM, "anime.go1"))}])
    busy = image("drop_busy", right, right, (-560, 230), (230, 95), sprite="atlas:button", colour=(0.55, 0.55, 0.6),
                 alpha=0.7)
    busy["active"] = False
    busy["_note"] = "Stands in for the Drop button while the arm swings."
    tally = image("drop_tally", right, right, (-400, 230), (90, 90), sprite="atlas:button", colour=(1, 0.6, 0.2),
                  raycast=False, children=[label("drop_count", *FULL, (0, 0), (0, 0), font=44, colour=WHITE,
                                                 text="0")])
    tally["_note"] = "How many times the arm has swung in this play."
    return obj("camera_bar", components=[rect((0, 0), (1, 0), (0, 140), (0, 260))],
               children=[help_panel, front, side, turn, drop, busy, tally])


def sabun_markers():
    """Two empty rectangles whose distance tells a narrow screen (SABUN):
    the edge stands on the canvas's right edge, the mark 555 reference pixels
    right of its middle, so the mark is 30 or more to the right of the edge
    once the canvas is 1050 or fewer wide (screens narrower than about 9:17;
    a 9:16 screen is 1080 wide)."""
    return [obj("sabun_edge", components=[rect((1, 0.5), (1, 0.5), (0, 0), (0, 0))]),
            obj("sabun_mark", components=[rect(*CENTRE, (555, 0), (0, 0))])]


def stage_screen():
    # label k of the screen's list sits where the panels need it; the list
    # itself (honyakuyou) is given by path below.
    L = {}

    def lab(k, *args, **kw):
        L[k] = None
        return label(f"label{k}", *args, **kw)

    top = image("top_bar", (0, 1), (1, 1), (0, 0), (0, 170), colour=(0.3, 0.22, 0.42), alpha=0.9, children=[
        label("coins", (0, 0), (0, 1), (40, 0), (520, 0), font=56, colour=WHITE, align="middle left", pivot=(0, 0.5)),
        button("prizes_button", (1, 0.5), (1, 0.5), (-400, 0), (170, 130), ["kei"], sprite="atlas:main_kei_en",
               children=None),
        button("shop_button", (1, 0.5), (1, 0.5), (-220, 0), (170, 130), ["tuika"], sprite="atlas:main_kane_en"),
        button("menu_button", (1, 0.5), (1, 0.5), (-70, 0), (110, 110), ["maji"], sprite="atlas:arrow_left"),
    ])
    # Pivot on the top edge so the bar hangs from the top.
    top["components"][0]["pivot"] = [0.5, 1]

    badge = image("unlock_badge", (0.5, 1), (0.5, 1), (0, -250), (640, 130), raycast=False)
    camera_bar = camera_controls()

    first = obj("first", components=[rect(*FULL), {"type": "image", "colour": [0, 0, 0, 0.35]}], children=[
        button("start_button", *CENTRE, (0, 0), (560, 300), ["kesi"], sprite=""),
        lab(0, *CENTRE, (0, -230), (700, 90), font=60, colour=WHITE),
    ])

    shop_rows = []
    for i in range(4):
        y = 330 - i * 150
        shop_rows += [lab(9 + i, *CENTRE, (-230, y), (420, 90), font=48, align="middle left"),
                      lab(22 + i, *CENTRE, (80, y), (220, 90), font=44),
                      button(f"buy{i + 1}", *CENTRE, (320, y), (220, 100), [f"kakin{i + 1}"],
                             children=[lab(13 + i, *FULL, (0, 0), (0, 0), font=44, colour=WHITE)])]
    shop = panel("shop", 1300, [
        lab(8, (0.5, 1), (0.5, 1), (0, -80), (800, 100), font=64),
        *shop_rows,
        lab(18, *CENTRE, (-120, -290), (620, 90), font=40),
        lab(21, *CENTRE, (-120, -290), (620, 90), font=40, colour=(0.85, 0.3, 0.2)),
        obj("reward_button", components=[rect(*CENTRE, (320, -290), (220, 100)),
                                          {"type": "image", "sprite": "atlas:button", "colour": [1, 0.85, 0.4, 1]},
                                          {"type": "button"}],
            children=[lab(17, *FULL, (0, 0), (0, 0), font=44, colour=WHITE)]),
        lab(19, *CENTRE, (0, -390), (860, 70), font=32),
        lab(20, *CENTRE, (0, -490), (860, 110), font=32),
        button("shop_close", (1, 1), (1, 1), (-60, -60), (90, 90), ["tuikatoji"], sprite="atlas:close"),
    ])

    keihin = panel("keihin", 1150, [
        lab(1, (0.5, 1), (0.5, 1), (0, -80), (800, 100), font=64),
        label("prize_name", *CENTRE, (0, 330), (860, 100), font=54),
        image("prize_picture", *CENTRE, (0, 40), (440, 440), sprite="atlas:hatena"),
        label("prize_price", *CENTRE, (0, -240), (860, 80), font=46),
        label("prize_owned", *CENTRE, (0, -320), (860, 80), font=46),
        button("next_prize", *CENTRE, (0, -450), (420, 120), ["koukan", "suberu"],
               children=[lab(2, *FULL, (0, 0), (0, 0), font=48, colour=WHITE)]),
        button("keihin_close", (1, 1), (1, 1), (-60, -60), (90, 90), ["keitoji"], sprite="atlas:close"),
    ])

    honto = panel("honto", 760, [
        lab(3, (0.5, 1), (0.5, 1), (0, -80), (800, 100), font=64),
        lab(4, *CENTRE, (0, 120), (860, 160), font=48),
        lab(5, *CENTRE, (0, -20), (860, 100), font=38),
        button("yes_button", *CENTRE, (-200, -220), (300, 120), ["yameru"],
               children=[lab(6, *FULL, (0, 0), (0, 0), font=48, colour=WHITE)]),
        button("no_button", *CENTRE, (200, -220), (300, 120), ["yameta"],
               children=[lab(7, *FULL, (0, 0), (0, 0), font=48, colour=WHITE)]),
    ])

    canvas = obj("Canvas", components=[{"type": "canvas"}],
                 children=[top, badge, camera_bar, first, shop, keihin, honto, *sabun_markers()])
    add_ads_and_safe_area(canvas)

    labels = [find_path(canvas, f"label{k}") for k in range(26)]
    assert all(labels), "every one of the 26 labels must be on the screen"
    images = [find_path(canvas, n) for n in ("camera_help", "front_button", "side_button", "turn_button",
                                              "drop_button", "start_button", "prizes_button", "shop_button",
                                              "unlock_badge")]
    screen = obj("screen", components=[
        {"type": "sound_source"},
        {"type": "gui", "piko": "play", "bot": "button", "pure1": "slide1", "pure2": "slide2", "bota": "screen",
         "kane": find_path(canvas, "coins"), "namae": find_path(canvas, "prize_owned"),
         "title": find_path(canvas, "prize_name"), "image": find_path(canvas, "prize_picture"),
         "soubadesu": find_path(canvas, "prize_price"), "playerScript": "data",
         "first": find_path(canvas, "first"), "shop": find_path(canvas, "shop"),
         "keihin": find_path(canvas, "keihin"), "honto": find_path(canvas, "honto"),
         "honyakuyou": labels, "honyakuyou2": images,
         "boss": [f"machine/stages/stage{s}" for s in range(1, 10)]}])
    controller = obj("stage", _note="The stage screen's controller and the stage's data holder; the UI is stage_ui.",
                     children=[obj("data", components=[{"type": "ransu"}]), screen])
    canvas["_note"] = "The stage screen's UI; a canvas is the root of its tree."
    return controller, canvas


# ---------------------------------------------------------------- ads and the safe area

def add_ads_and_safe_area(canvas):
    """The ad buttons and covers of the stage screen (bound by AD_GUI) and the
    panels kept inside the safe area (SAFE); each scene adds the advertising
    object "AD" (templates/ad.json)."""
    parts = {c["name"]: c for c in canvas["children"]}
    card = parts["shop"]["children"][0]
    reward = next(c for c in card["children"] if c["name"] == "reward_button")
    card["children"].insert(card["children"].index(reward) + 1,
                            image("lock1", *CENTRE, (320, -290), (220, 100), colour=(0.2, 0.2, 0.25), alpha=0.5))
    card["children"].append(obj("inter_button", components=[
        rect(*CENTRE, (-330, -580), (220, 90)),
        {"type": "image", "sprite": "atlas:button", "colour": [0.8, 0.78, 0.82, 1]},
        {"type": "button"}], children=[label("label", *FULL, (0, 0), (0, 0), font=40, text="AD")]))
    canvas["components"].append({"type": "AD_GUI"})
    # The bars hang from the safe area's edges; the camera bar sits above
    # the banner (56 dp of a 360 dp wide screen: 168 reference pixels).
    bars = [parts["top_bar"], parts["unlock_badge"], parts["camera_bar"]]
    parts["camera_bar"]["components"][0]["anchored_position"][1] += 170
    safe = obj("safe", components=[rect(*FULL), {"type": "SAFE"}], children=bars)
    canvas["children"] = [safe] + [c for c in canvas["children"] if c not in bars]
    for name in ("first", "shop", "keihin", "honto"):
        parts[name]["components"].insert(1, {"type": "SAFE"})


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
            "_note": f"Stage machine {s}: the shared cabinet (showing this stage's own parts) and the stage screen.",
            "objects": [{"template": "cabinet"}, {"template": "stage_screen"}, {"template": "stage_ui"},
                        {"template": "ad"}]})


if __name__ == "__main__":
    main()
