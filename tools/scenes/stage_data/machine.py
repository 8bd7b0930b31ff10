"""The cabinet every stage machine is built on, with the nine machines' own
parts (towers, weights, lifts, belts, guards), the coin bed and the camera rig."""
import math

from .build import body, box, clip, mesh, obj, ui_path, wall
from .looks import read_prize_looks, rgba
from .prizes import drawn_as, prize_template


FIELD_Z = (-4.5, 3.0)   # back and front edge of the play field
WIDTH = 8.0             # inside the side walls
TRAY_HALF = 2.6         # the tray catches |x| < this; the gutters beside it lose
STEEL = (0.55, 0.58, 0.65)
COIN_RADIUS, COIN_HEIGHT = 0.35, 0.06
BED_LAYERS = 4
# The bed is BED_LAYERS coins deep; what stands on it (towers, weights, bags,
# the corner guards over it) stands this much higher than on one layer.
BED_LIFT = (BED_LAYERS - 1) * COIN_HEIGHT
PUSHER = {"at": [0, 0.27, -2.8], "size": [WIDTH - 0.1, 0.5, 2.4], "stroke": 0.5}
# The bulkhead over the back of the pusher plate: the plate slides under it,
# so coins on the plate are held back when it withdraws and drop off its
# front edge, and nothing falls behind the plate.
SCRAPER_FRONT = PUSHER["at"][2] - PUSHER["stroke"] - PUSHER["size"][2] / 2 + 1.1
GLASS = (0.75, 0.85, 0.95)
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
    # Stage 9's lock counts as the three diced caramels: it is their bag.
    model = "bag_49" if stage == 9 else "lock"
    return obj(LOCK_NAMES[stage], position, tag="lock",
               note="The lock: caught in the tray, it opens the next stage.",
               components=[body(0.9, **body_extra), box([0.7, 0.5, 0.5]),
                           drawn_as(model, mesh("rounded_bar", GOLD, [0.7, 0.5, 0.5]), shininess=128)])


def tower(stage, x, z, levels, trim):
    """A stack of blocks on the coin bed with the lock on top: pushed from
    below, it topples and the lock falls with it. A rail behind it, above
    the coin bed, keeps it from falling back onto the belts and the pusher."""
    parts = []
    y = 0.1 + BED_LIFT
    for i in range(levels):
        size = [1.1 - 0.1 * i, 0.5, 0.8]
        parts.append(obj(f"block{i + 1}", [x, y + 0.25, z], tag="tower",
                         components=[body(0.6, friction=0.6), box(size),
                                     mesh("rounded_bar", trim if i % 2 == 0 else GLASS, size, shadow="contact",
                                          shininess=64)]))
        y += 0.5
    rest = [1.6, 0.25, 0.12]
    parts.append(obj("backrest", [x, 1.0 + BED_LIFT, z - 0.56], components=[box(rest), mesh("rounded_bar", STEEL, rest, shininess=96, still=True)]))
    parts += rail_hanger(x, z - 0.56, 1.0 + BED_LIFT + rest[1] / 2)
    parts.append(lock_object(stage, [x, y + 0.25, z]))
    return parts


def rail_hanger(x, z, rail_top):
    """What the rail behind a tower hangs from, so it never floats over the
    pile once the tower has gone: a beam resting on both side walls and two
    rods down to the rail. Drawn only: nothing falls where they are."""
    wall_top = 2.3
    beam = obj("rail_beam", [0, wall_top + 0.06, z],
               components=[mesh("rounded_bar", STEEL, [WIDTH + 1.0, 0.08, 0.1], shininess=96, still=True)])
    rods = [obj(f"rail_rod_{side}", [x + dx, (rail_top + wall_top) / 2, z],
                components=[mesh("cylinder", STEEL, [0.06, wall_top - rail_top, 0.06], shininess=96, still=True)])
            for side, dx in (("left", -0.6), ("right", 0.6))]
    return [beam] + rods


def weight_block(name, tag, x, z, trim):
    """A heavy weight lying on the coin bed; the tray (and a landing place)
    reacts to its tag."""
    return obj(name, [x, 0.35 + BED_LIFT, z], tag=tag,
               components=[body(2.5, friction=0.4), box([1.2, 0.5, 0.9]),
                           mesh("rounded_bar", (0.3, 0.3, 0.35), [1.2, 0.5, 0.9], shininess=64, shadow="contact")],
               children=[obj("band", [0, 0.26, 0], components=[mesh("box", trim, [1.22, 0.04, 0.3])])])


def weight(stage, x, z, trim):
    """A weight with the lock on it: the pusher shoves the pile until the
    weight tips over the ledge, and the lock with it."""
    return [weight_block("weight", "weight", x, z, trim), lock_object(stage, [x, 0.95 + BED_LIFT, z])]


def conveyor(name, position, length, direction, trim):
    size = [length, 0.2, 0.8]
    return obj(name, position, note="A belt above the field that carries the prizes dropped on it.",
               components=[box(size), mesh("box", (0.2, 0.2, 0.22), size, still=True),
                           {"type": "aoi", "IsOn": True, "TargetDriveSpeed": 1.5, "DriveDirection": direction,
                            "_forcePower": 20}],
               children=[obj("stripe", [0, 0.11, 0], components=[mesh("box", trim, [length, 0.02, 0.15], still=True)])])


def mixed(a, b, t):
    return tuple(round(x + (y - x) * t, 3) for x, y in zip(a, b))


def scheme(stage):
    """A machine's colours: its cabinet, trim, pusher and tray, all from its
    own hue, so the nine machines are told apart at a glance."""
    trim, light = STAGE_LOOKS[stage]
    return {"cabinet": mixed(trim, (0.1, 0.08, 0.12), 0.25), "trim": light, "pusher": mixed(trim, (1, 1, 1), 0.55),
            "tray": mixed(trim, (1, 1, 1), 0.25), "back": mixed(trim, (1, 1, 1), 0.7)}


def bulbs(name, y, z, half_width, count, colour):
    """A row of lit bulbs along the marquee."""
    return [obj(f"{name}{i}", [round(-half_width + 2 * half_width * i / (count - 1), 3), y, z],
                components=[mesh("sphere", colour, [0.16, 0.16, 0.16], emissive=0.85, shadow="none", still=True)])
            for i in range(count)]


DIGIT_HEIGHT = 1.07   # the digit models' height, segments and all (tools/prize_models.cpp)
DIGIT_MARGIN = 0.12   # between a digit and its plate's edge


def marquee(stage, colours, big):
    """The lit sign over the back of the machine with its stage number; the
    big machine's is larger, with a second row of bulbs."""
    width, height = (WIDTH + 2.6, 1.9) if big else (WIDTH + 1.6, 1.3)
    y, z = 3.55 + (0.3 if big else 0.0), FIELD_Z[0] - 0.2
    plate = [1.5 if big else 1.1, height - 0.2]
    # The digit model is DIGIT_HEIGHT units high; it is drawn with a margin
    # all round inside the plate, so that no segment (the bottom bar of a 2,
    # the sides of an 8) runs over the plate's edge as seen from the camera,
    # a little above the plate's middle: the top of the back wall hides the
    # plate's lowest tenth.
    digit_size = round((plate[1] - 2 * DIGIT_MARGIN) / DIGIT_HEIGHT, 3)
    sign = obj("marquee", [0, y, z], components=[mesh("rounded_bar", colours["cabinet"], [width, height, 0.3], shininess=64, still=True)],
               children=[obj("plate", [0, 0, 0.16], components=[
                   mesh("rounded_bar", (0.12, 0.08, 0.16), plate + [0.04], emissive=0.3, still=True)]),
                   obj("number", [0, 0.05, 0.2], components=[
                       mesh("box", (1.0, 0.97, 0.85), [0.5, 0.9, 0.1], model=f"digit_{stage}",
                            model_size=[digit_size] * 3, emissive=1.0, shadow="none", still=True)])])
    rows = bulbs("bulb_top_", y + height / 2 - 0.12, z + 0.2, width / 2 - 0.2, 13 if big else 11, (1.0, 0.95, 0.7))
    rows += bulbs("bulb_low_", y - height / 2 + 0.12, z + 0.2, width / 2 - 0.2, 13 if big else 11, colours["trim"])
    return [sign] + rows


def cabinet_looks(stage):
    """What a machine looks like beyond its gimmick: side cabinets, a front
    panel and a back wall in its colours, trim along the glass, the tray,
    the skin on the shared pusher, and the marquee. Drawn only; the
    shared cabinet holds the colliders, whose sizes never change."""
    c = scheme(stage)
    big = stage == 9  # the big machine: broader side towers and sign
    side_w = 1.1 if big else 0.7
    depth = FIELD_Z[1] - FIELD_Z[0]
    zc = (FIELD_Z[0] + FIELD_Z[1]) / 2
    parts = marquee(stage, c, big)
    for side, sign in (("left", -1), ("right", 1)):
        x = sign * (WIDTH / 2 + 0.5 + side_w / 2)
        parts.append(obj(f"side_{side}", [x, 0.15, zc - 0.3], components=[
            mesh("rounded_bar", c["cabinet"], [side_w, 6.3 if big else 5.7, depth + 1.2], shininess=48, still=True)]))
        parts.append(obj(f"trim_{side}", [sign * (WIDTH / 2 + 0.25), 2.35, zc],
                         components=[mesh("rounded_bar", c["trim"], [0.62, 0.12, depth + 0.1], shininess=96, still=True)]))
    parts.append(obj("front_panel", [0, -1.75, FIELD_Z[1] + 0.95], components=[
        mesh("rounded_bar", c["cabinet"], [WIDTH + 1.0 + 2 * side_w, 2.6, 0.3], shininess=48, still=True)]))
    parts.append(obj("back_face", [0, 1.4, FIELD_Z[0] - 0.25],
                     components=[mesh("box", c["back"], [WIDTH + 1.0, 3.4, 0.5], shininess=16, still=True)]))
    parts.append(obj("tray_basin", [0, -1.0, FIELD_Z[1] + 0.45],
                     components=[mesh("cup", c["tray"], [2 * TRAY_HALF, 0.5, 1.3], shininess=64, still=True)]))
    parts.append(obj("pusher_skin", components=[
        mesh("rounded_bar", c["pusher"], [WIDTH - 0.1, 0.5, 2.4], shininess=96, drawn_at="machine/pusher"),
        ]))
    parts.append(obj("pusher_stripe", components=[
        mesh("box", c["trim"], [WIDTH - 0.06, 0.12, 0.04], offset=[0, 0.05, 1.2], emissive=0.2,
             drawn_at="machine/pusher")]))
    return parts


BAGS = {1: ("butu,1,2,3", (0.85, 0.55, 0.35), [1.6, 0.3 + BED_LIFT, 0.6]),
        5: ("butu,25,26,27", (0.75, 0.55, 0.95), [-1.8, 0.3 + BED_LIFT, 0.2]),
        7: ("butu,37,38,39", (0.95, 0.45, 0.35), [1.7, 0.3 + BED_LIFT, 0.5])}


def candy_bag(name, colour, position):
    """A bag of candy: counted as one of each prize its name lists; drawn as
    the bag of its first prize ("bag_1" holds 1, 2 and 3)."""
    return obj(name, position, tag="kasi", note="A bag of candy: one of each prize in its name.",
               components=[body(0.5, friction=0.6), box([0.7, 0.45, 0.5]),
                           drawn_as("bag_" + name.split(",")[1], mesh("rounded_bar", colour, [0.7, 0.45, 0.5]))])


GUTTER_X = (WIDTH / 2 + TRAY_HALF) / 2   # the middle of each gutter, either side
SHOCK = "effect"                          # the effect clip of the machines' gimmicks


def stage3_lift(trim):
    """Stage 3: the lock waits on a lift high at the back right. The weight
    "omori1" is pushed over the ledge on the left: landing on the scale pan
    over the left gutter (or falling into the tray) it starts the lift, which
    carries the lock down and tips it onto the coin bed."""
    top, low = [2.6, 2.6, -1.2], [1.9, 0.62, 1.1]
    lift = obj("lift", top, tag="MoveStage",
               note="A platform the lock rides on (aaaa); \"otita\" lowers it, tips it and takes it back up.",
               components=[box([1.4, 0.15, 1.2]), mesh("box", STEEL, [1.4, 0.15, 1.2], shininess=96),
                           {"type": "animator", "clips": [clip("lower", 6.0, [
                               ("", "position", [[0, *top], [2.5, *low], [3.0, *low], [6.0, *top]]),
                               ("", "rotation", [[0, 0, 0, 0], [3.0, 0, 0, 0], [3.8, 0, 0, 35], [4.6, 0, 0, 35],
                                                 [5.4, 0, 0, 0]])],
                               events=[(0, "", "koukaon.wa")], trigger="otita")]},
                           {"type": "koukaon", "tore3": SHOCK}],
               children=[obj("lip", [0.66, 0.12, 0], components=[mesh("box", trim, [0.08, 0.1, 1.2])])])
    pulley = obj("pulley", [top[0], 3.7, top[2]], note="The lift's cable runs from here.",
                 components=[mesh("cylinder", STEEL, [0.3, 0.2, 0.3]),
                             {"type": "line_renderer", "from_object": "stages/stage3/pulley",
                              "to_object": "stages/stage3/lift", "width": 0.04, "colour": [0.2, 0.2, 0.22, 1]}])
    lock = lock_object(3, [top[0] - 0.2, top[1] + 0.35, top[2]])
    lock["components"].append({"type": "aaaa"})
    pan = obj("landing_pan", [-GUTTER_X, -0.85, FIELD_Z[1] + 0.55],
              note="The weight's landing place over the left gutter: a trigger, so what else falls goes on to the drain.",
              components=[box([1.4, 0.2, 1.1], trigger=True), {"type": "omori", "ita": "stages/stage3/lift"},
                          mesh("cup", trim, [1.3, 0.2, 1.0])])
    return [weight_block("weight", "omori1", -2.6, 1.4, trim), pan, lift, pulley, lock]


def stage4_hook(trim):
    """Stage 4: a claw on the left wall holds the lock over the field. The
    weight "omori3" falling into the tray makes it let go (the tray's
    reaction), and the lock drops onto the coin bed."""
    at = [-0.9, 2.0, 0.3]  # the claw stays below the top of the wall, so nothing slides off it out of the machine
    lock = lock_object(4, at, kinematic=True)
    lock["//"] = "Held (kinematic) until the weight falls into the tray."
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
    chain = obj("LineRendererObject", note="The chain between the two weights, kept by Line.",
                components=[{"type": "line_renderer", "width": 0.06, "colour": rgba(GOLD)},
                            {"type": "Line", "omori1": "stages/stage5/weight_left",
                             "omori2": "stages/stage5/weight_right"}])
    name, colour, _ = BAGS[5]
    return ([left, right, chain] + tipping_shelf("shelf_left", -2.9, -1, lock_object(5, [0, 0, 0]))
            + tipping_shelf("shelf_right", 2.9, 1, candy_bag(name, colour, [0, 0, 0])))


GUARD_LINE = ((WIDTH / 2, 1.0), (TRAY_HALF - 0.3, FIELD_Z[1] - 0.05))   # from the side wall to the ledge


def corner_guards(trim, left=True, right=True):
    """Rails across the front corners, above the coin bed: coins and flat
    prizes pass under them into the gutters, while a tall body pushed along
    a side wall (a toppled tower's lock, a weight) is steered in towards the
    tray instead of being lost."""
    start, end = GUARD_LINE
    dx, dz = start[0] - end[0], end[1] - start[1]
    length, angle = math.hypot(dx, dz), round(math.degrees(math.atan2(dz, dx)), 2)
    size = [round(length, 3), 0.3, 0.12]
    rails = []
    for side, sign, wanted in (("left", -1, left), ("right", 1, right)):
        if wanted:
            rails.append(obj(f"guard_{side}", [sign * (start[0] + end[0]) / 2, 0.37 + BED_LIFT, (start[1] + end[1]) / 2],
                             rotation=[0, sign * angle, 0],
                             # A body that never moves, for its smooth face: what it stops slides along it.
                             components=[{"type": "rigid_body", "kinematic": True, "friction": 0.05}, box(size),
                                         mesh("rounded_bar", trim, size, shininess=64, still=True)]))
    return rails


# The tray's reactions to the weights (bbbb.anime1 to anime4): each weight
# tag belongs to one machine.
WEIGHT_REACTIONS = {"anime1": "stages/stage3/lift", "anime2": "stages/stage5/shelf_left",
                    "anime3": f"stages/stage4/{LOCK_NAMES[4]}", "anime4": "stages/stage5/shelf_right"}


def stage_group(stage):
    trim, light = STAGE_LOOKS[stage]
    parts = cabinet_looks(stage)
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
        parts.append(candy_bag("butu,4,5,6", (0.95, 0.75, 0.3), [-1.4, 1.4 + BED_LIFT, 1.2]))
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
    parts += field_prizes(stage, parts)
    return obj(f"stage{stage}", active=False, children=parts)


# Prizes the regular feeder drops in each stage (the feeder's own lists).
FEEDER_PRIZES = {1: [1, 2, 3, 4, 5, 6, 49, 50, 51, 40, 41, 42], 2: list(range(7, 19)) + [25, 26, 27],
                 3: list(range(13, 19)) + list(range(25, 31)), 4: list(range(31, 37)) + list(range(19, 25)),
                 5: list(range(25, 31)) + [1, 2, 3, 49, 50, 51], 6: list(range(13, 25)),
                 7: list(range(37, 43)) + list(range(1, 7)), 8: [7, 8, 9, 34, 35, 36, 49, 50, 51],
                 9: list(range(1, 43)) + [49, 50, 51]}
# Where a machine's starting prizes may lie: rows across the front of the
# field (the first just behind the ledge, the tray's width), then further
# back, wherever the machine's own parts leave room.
PRIZE_ROWS = ((2.7, (-2.0, -1.0, 0.0, 1.0, 2.0)), (1.85, (-2.5, -1.5, -0.5, 0.5, 1.5, 2.5)),
              (1.1, (-3.0, -2.0, -1.0, 0.0, 1.0, 2.0, 3.0)), (0.3, (-2.5, -1.5, -0.5, 0.5, 1.5, 2.5)))
PRIZE_ROOM = 0.4    # clearance from a part's footprint


def footprints(parts):
    """(x, z, half width, half depth) of each part lying on the bed (not the
    belts above it, nor the corner guards: see beyond_guard)."""
    out = []
    for p in parts:
        pos = p.get("position")
        size = next((c["size"] for c in p.get("components", []) if c["type"] == "box_collider"), None)
        if pos and size and -0.5 < pos[1] < 1.0 and not p["name"].startswith("guard_"):
            out.append((pos[0], pos[2], size[0] / 2, size[2] / 2))
    return out


def beyond_guard(x, z):
    """In the front corner a corner guard closes off (or too close to it)."""
    (x0, z0), (x1, z1) = GUARD_LINE
    if not z0 <= z <= z1:
        return False
    return abs(x) + PRIZE_ROOM > x0 + (z - z0) * (x1 - x0) / (z1 - z0)


def half_height(template):
    """How high a prize's centre rests above what it lies on, as its template
    lies (from its colliders; a turned child lies on its side)."""
    def of(o, turned):
        h = 0.0
        for c in o.get("components", []):
            t = c["type"]
            if t == "box_collider":
                h = max(h, c["size"][1] / 2)
            elif t in ("sphere_collider", "capsule_collider") and (turned or t == "sphere_collider"):
                h = max(h, c["radius"])
            elif t == "capsule_collider":
                h = max(h, c["height"] / 2)
            elif t == "cylinder_collider":
                h = max(h, c["height"] / 2)
        for ch in o.get("children", []):
            h = max(h, abs(ch.get("position", [0, 0, 0])[1]) + of(ch, turned or bool(ch.get("rotation"))))
        return h
    return of(template, False)


_PRIZE_LOOKS = []


def prize_half_height(n):
    if not _PRIZE_LOOKS:
        _PRIZE_LOOKS.append(read_prize_looks())
    return half_height(prize_template(n, _PRIZE_LOOKS[0][n]))


def field_prizes(stage, parts):
    """The prizes a machine starts with, lying on the bed towards the ledge,
    so the first catches come soon after paying: the rows further back, and
    a row on the brink of the ledge (field_prizes_brink), which the
    settling lays on last and catches as it comes to a stop there, so that
    the first pushes after paying tip it over. They are dropped from a
    little above the bed; the machine is settled with them when the game
    is built (settled_start)."""
    taken = footprints(parts)
    names = FEEDER_PRIZES[stage]
    bed_top = BED_LAYERS * COIN_HEIGHT - 0.02   # the played-in bed is a little lower than laid out
    groups, i = [], 0
    for name, rows in (("field_prizes", PRIZE_ROWS[1:]), ("field_prizes_brink", PRIZE_ROWS[:1])):
        spots = [(x, z) for z, xs in rows for x in xs if not beyond_guard(x, z)
                 and all(abs(x - px) > hx + PRIZE_ROOM or abs(z - pz) > hz + PRIZE_ROOM for px, pz, hx, hz in taken)]
        prizes = []
        for x, z in spots:
            n = names[(i * 7 + stage) % len(names)]
            prizes.append({"template": str(n), "position": [x, round(bed_top + prize_half_height(n) + 0.03, 3), z],
                           "rotation": [0, (i * 67) % 360, 0]})
            i += 1
        groups.append(obj(name, active=False, children=prizes,
                          note=f"{len(prizes)} prizes the machine starts with; settled_start puts those that came to rest."))
    return groups


def coin_layer(y, x_shift, z_from, z_to):
    """Coins laid flat edge to edge, rows staggered, from z_from to z_to."""
    r = COIN_RADIUS + 0.01
    coins, row, z = [], 0, z_from
    while z <= z_to:
        x = -WIDTH / 2 + r + 0.05 + (r if row % 2 else 0.0) + x_shift
        while x < WIDTH / 2 - r - 0.05:
            coins.append({"template": "coin", "position": [round(x, 3), round(y, 3), round(z, 3)]})
            x += 2 * r
        z += r * math.sqrt(3)
        row += 1
    return coins


def coin_bed():
    """The coin bed, BED_LAYERS coins deep from just beyond the pusher's
    reach to the ledge, and a row on the pusher plate, with the hopper that
    keeps it full: coins that leave the machine come back onto the plate.
    The scene lays the coins out flat; the settled machine (settled_start)
    is this bed played in and come to rest."""
    plate_front = PUSHER["at"][2] + PUSHER["stroke"] + PUSHER["size"][2] / 2
    plate_top = PUSHER["at"][1] + PUSHER["size"][1] / 2
    z_from, z_to = plate_front + COIN_RADIUS + 0.1, FIELD_Z[1] - COIN_RADIUS - 0.1
    coins = []
    for layer in range(BED_LAYERS):
        coins += coin_layer(COIN_HEIGHT / 2 + 0.005 + layer * (COIN_HEIGHT + 0.004), (layer % 2) * 0.2,
                            z_from + (layer % 3) * 0.2, z_to - (layer % 3) * 0.15)
    on_plate_z = (SCRAPER_FRONT + plate_front - 2 * PUSHER["stroke"]) / 2
    coins += coin_layer(plate_top + COIN_HEIGHT / 2 + 0.01, 0.0, on_plate_z, on_plate_z)
    hopper_full = len(coins)
    drop_z = (SCRAPER_FRONT + COIN_RADIUS + 0.05, plate_front - 2 * PUSHER["stroke"] - COIN_RADIUS - 0.1)
    hopper = {"type": "coin_hopper", "coin": "coin", "drop_min": [-WIDTH / 2 + 0.5, plate_top + 0.35, drop_z[0]],
              "drop_max": [WIDTH / 2 - 0.5, plate_top + 0.45, drop_z[1]], "interval": 0.25, "seed": 7,
              "full": hopper_full}
    return obj("coins", children=coins, components=[hopper],
               note=f"The coin bed: {len(coins)} coins, {BED_LAYERS} deep in front of the pusher and a row on it, "
                     "kept full by the hopper.")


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
               note="The unlock animation \"ike\": a star rises over the ledge to a fanfare.")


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
                 components=[mesh("box", STEEL, [0.2, post_height, 0.2], still=True)])
             for side, x in (("left", -WIDTH / 2 - 0.25), ("right", WIDTH / 2 + 0.25))]
    axle = obj("arm_axle", ARM_HINGE, rotation=[0, 0, 90], components=[mesh("cylinder", STEEL, [0.14, WIDTH + 0.5, 0.14], still=True)])
    return [swinging, axle] + posts


def feed_pipe(x, z, lean=0.0):
    """The pipe a hopper hangs from, running back into the cabinet over the
    field (relative to its feeder), `lean` units to the right by the time it
    reaches the back: from the front it would otherwise run up the middle
    of the marquee and hide its number."""
    length = z - FIELD_Z[0] + 0.2
    if lean:
        turn, run, middle = round(-math.degrees(math.atan2(lean, length)), 2), round(math.hypot(lean, length), 3), lean / 2
    else:
        turn, run, middle = 0, length, 0
    return obj("pipe", [middle, 0.82, -length / 2], rotation=[90, turn, 0],
               components=[mesh("cylinder", STEEL, [0.16, run, 0.16], shininess=96, still=True)])


COIN_CLINKS = ["coin_drop1", "coin_drop2", "coin_drop3"]


def tray_glow():
    """A glow over the tray's mouth that flashes when a catch is counted
    ("flash", fired by catch_cards); clear the rest of the time."""
    size = [2 * TRAY_HALF, 0.06, 1.3]
    flash = clip("flash", 0.6, [("", "colour", [[0, 1.0, 0.95, 0.6, 0.0], [0.08, 1.0, 0.95, 0.6, 0.85],
                                                 [0.6, 1.0, 0.95, 0.6, 0.0]])])
    return obj("tray_glow", [0, -0.6, FIELD_Z[1] + 0.45], note="Flashes when a catch is counted.",
               components=[mesh("box", (1.0, 0.95, 0.6, 0.0), size, emissive=1.0, shadow="none"),
                           {"type": "animator", "clips": [flash]}])


def scraper():
    back = FIELD_Z[0]
    size = [WIDTH, 1.0, SCRAPER_FRONT - back]
    bottom = PUSHER["at"][1] + PUSHER["size"][1] / 2 + 0.02
    return obj("scraper", [0, bottom + size[1] / 2, (SCRAPER_FRONT + back) / 2], tag="machine",
               note="Over the back of the pusher plate, which slides under it: it holds back the coins on the plate.",
               components=[box(size), mesh("box", STEEL, size, shininess=64, still=True)],
               children=[obj("slot", [0, -0.25, size[2] / 2 + 0.01], note="Where the hopper's coins come out.",
                             components=[mesh("box", (0.15, 0.15, 0.18), [WIDTH - 1.0, 0.12, 0.02], still=True)])])


def drain(name, position, size, colour=None, clink=False):
    """Whatever falls here leaves the machine (del); where coins land from
    the ledge, they clink."""
    parts = [box(size, trigger=True), {"type": "del"}]
    if clink:
        parts += [{"type": "sound_source", "volume": 0.5}, {"type": "coin_chime", "clips": COIN_CLINKS, "tama": name}]
    if colour:
        parts.append(mesh("box", colour, [size[0], 0.1, size[2]], still=True))
    return obj(name, position, components=parts)


TRAY_ZONE = {"y": -1.6, "height": 1.2, "z": FIELD_Z[1] + 1.0, "depth": 1.6}   # the tray's trigger box


def tray_front():
    """The tray's front wall, from the tray's floor to the top of the side
    glass and across the whole cabinet, where the basin's front rim is
    drawn. A prize that leaves the ledge fast, or topples off a tower near
    it, strikes it and drops into the tray (or, beside the tray, into its
    gutter) instead of flying on past the tray's zone to the kill height.
    See-through: only the basin and the front panel are drawn there."""
    inner = TRAY_ZONE["z"] + 0.1   # the basin's front rim, well inside the zone: what it stops falls into the zone
    bottom, top, thick = TRAY_ZONE["y"] - TRAY_ZONE["height"] / 2, 2.3, 0.3
    return obj("tray_front", [0, (bottom + top) / 2, inner + thick / 2], tag="machine",
               note="The tray's front wall: stops what leaves the ledge fast, so it falls into the tray or its gutter.",
               components=[box([WIDTH + 1.0, top - bottom, thick])])


def cabinet(ui):
    depth = FIELD_Z[1] - FIELD_Z[0]
    zc = (FIELD_Z[0] + FIELD_Z[1]) / 2
    parts = [
        obj("settings", components=[{"type": "physics_settings", "kill_height": -8}]),
        camera_rig(ui),
        obj("KOUKA", note="The machine's one effect source: every effect player (koukaon) plays through it.",
            components=[{"type": "sound_source", "volume": 0.7}]),
        obj("sun", note="The key light from above the player's left shoulder casts the shadows; a cooler fill from the right.",
            components=[{"type": "light", "direction": [-0.35, -1, -0.45], "intensity": 0.8, "colour": [1, 0.96, 0.9],
                         "ambient": [0.36, 0.35, 0.4], "fill_direction": [0.7, -0.35, -0.6],
                         "fill_colour": [0.22, 0.25, 0.34]}]),
        obj("room", note="The arcade the machine stands in: a warm wall behind it and a carpet under it.",
            components=[{"type": "backdrop", "top": [0.16, 0.1, 0.26], "bottom": [0.42, 0.2, 0.34]}],
            children=[obj("carpet", [0, -3.1, -1.0], components=[
                mesh("box", (0.28, 0.14, 0.3), [40, 0.2, 40], shininess=4, shadow="none", still=True)])]),
        wall("field", [0, -0.25, zc], [WIDTH + 1.0, 0.5, depth], (0.92, 0.9, 0.86), still=True, tag="machine"),
        # Glass: see-through, so the side view shows the field.
        wall("wall_left", [-WIDTH / 2 - 0.25, 1.0, zc], [0.5, 2.6, depth], GLASS + (0.18,), still=True, tag="machine"),
        wall("wall_right", [WIDTH / 2 + 0.25, 1.0, zc], [0.5, 2.6, depth], GLASS + (0.18,), still=True, tag="machine"),
        obj("wall_back", [0, 1.4, FIELD_Z[0] - 0.25], tag="machine", note="Each machine draws its own face on it.",
            components=[box([WIDTH + 1.0, 3.4, 0.5])]),
        obj("pusher", PUSHER["at"], tag="machine", note="Slides 0.5 either way of here on its sine stroke; each machine draws its own skin on it.",
            components=[{"type": "rigid_body", "mass": 20, "kinematic": True, "friction": 0.3},
                        box(PUSHER["size"]), {"type": "PusherScript"}]),
        scraper(),
        obj("ledge", [0, -0.02, FIELD_Z[1] - 0.05], components=[mesh("box", (0.85, 0.7, 0.3), [WIDTH + 1.0, 0.08, 0.12], shininess=96, still=True)]),
        obj("tray", [0, TRAY_ZONE["y"], TRAY_ZONE["z"]], tag="tray",
            note="Counts what falls over the ledge between the gutters.",
            components=[box([2 * TRAY_HALF, TRAY_ZONE["height"], TRAY_ZONE["depth"]], trigger=True), {"type": "sound_source", "volume": 0.8},
                        {"type": "coin_chime", "clips": COIN_CLINKS, "tama": "tray"},
                        {"type": "bbbb", "tore": "catch", "tore2": "coin", "tore3": "effect", "tama": "tray",
                         "playerScript": "stage/data", "playerScript2": "stage/screen", "anime": "unlock_fx",
                         "cards": "Canvas/safe/feedback", **WEIGHT_REACTIONS}],
            ),
        tray_front(),
        drain("gutter_left", [-GUTTER_X, -1.2, FIELD_Z[1] + 0.9], [WIDTH / 2 - TRAY_HALF, 0.5, 1.8], (0.3, 0.3, 0.35), clink=True),
        drain("gutter_right", [GUTTER_X, -1.2, FIELD_Z[1] + 0.9], [WIDTH / 2 - TRAY_HALF, 0.5, 1.8], (0.3, 0.3, 0.35), clink=True),
        tray_glow(),
        drain("tray_drain", [0, -2.9, FIELD_Z[1] + 1.0], [2 * TRAY_HALF, 0.4, 1.8]),
        obj("feeder", [0.3, 3.0, -0.6], note="The regular feeder: a hopper fed by a pipe from the back of the cabinet.",
            components=[{"type": "test"}, mesh("cup", (0.85, 0.9, 1.0), [0.6, 0.4, 0.6], offset=[0, 0.55, 0], model="hopper",
                                               model_size=[0.8, 0.8, 0.8], shininess=96, still=True)],
            children=[feed_pipe(0.3, -0.6, lean=1.0)]),
        obj("special_feeder", [-1.6, 3.0, -0.8], note="The special feeder: a gold hopper fed the same way.",
            components=[{"type": "test1"}, mesh("cup", GOLD, [0.5, 0.35, 0.5], offset=[0, 0.5, 0], model="hopper",
                                                model_size=[0.65, 0.65, 0.65], shininess=96, still=True)],
            children=[feed_pipe(-1.6, -0.8)]),
        unlock_fx(),
        *arm(ui),
        coin_bed(),
        obj("stages", note="Each machine's own parts; the stage screen shows only its stage's.",
            children=[stage_group(s) for s in range(1, 10)]),
    ]
    return obj("machine", children=parts, components=[{"type": "settled_start"}],
               note="The cabinet every stage machine is built on; it starts at rest (settled_start).")
