"""The stage screen: its UI canvas (top bar, camera bar, panels), the ad
buttons and the safe area, and the controller that binds them."""
from .build import calls, find_path, obj
from .looks import rgba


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


def shrinking(lab):
    """A label on one line drawn smaller when its text outgrows its box: the
    coin balance, which runs to fifteen digits."""
    text = lab["components"][1]
    text["wrap"] = False
    text["shrink_to_fit"] = True
    return lab


def image(name, amin, amax, pos, size, sprite="", colour=(1, 1, 1), alpha=1.0, children=None, raycast=True):
    c = [rect(amin, amax, pos, size), {"type": "image", "sprite": sprite, "colour": rgba(colour, alpha)}]
    if not raycast:
        c[1]["raycast_target"] = False
    return obj(name, components=c, children=children)


def button(name, amin, amax, pos, size, calls, sprite="atlas:button", colour=(1, 1, 1), children=None, keys=None):
    """`keys`: the keys that press it as a pointer would (Escape for a close or back button)."""
    widget = {"type": "button", "on_click": [{"object": "stage/screen", "call": "gui." + c} for c in calls]}
    if keys:
        widget["keys"] = list(keys)
    return obj(name, components=[rect(amin, amax, pos, size), {"type": "image", "sprite": sprite, "colour": rgba(colour)},
                                 widget],
               children=children)


ESCAPE = ("Escape",)
# The smallest touch target: 48 dp of a 360 dp wide screen, in reference pixels.
FINGER = 144
# Buttons carry white labels on strong colours (the silver button picture
# times the tint), each at least 4.5:1 against its label.
GO = (0.1, 0.45, 0.25)      # buy, yes: green
ON = (0.15, 0.32, 0.62)     # next: blue
BACK = (0.36, 0.33, 0.42)   # no: slate


FULL = ((0, 0), (1, 1))
CENTRE = ((0.5, 0.5), (0.5, 0.5))
WHITE = (1, 1, 1)


def panel(name, height, children):
    return obj(name, components=[rect(*FULL), {"type": "image", "colour": [0, 0, 0, 0.45]}], children=[
        image("card", *CENTRE, (0, 0), (960, height), sprite="atlas:panel", children=children)])


CAMERA = "machine/camera_rig"
ARM = "machine/arm"


def hold_button(name, amin, amax, pos, size, start, stop, sprite=None, keys=None):
    """A control that acts while it is held: `start` on press, `stop` on release
    (and while one of `keys` is held down)."""
    c = [rect(amin, amax, pos, size)]
    if sprite is not None:
        c.append({"type": "image", "sprite": sprite, "colour": [1, 1, 1, 1]})
    widget = {"type": "button", "on_press": calls((CAMERA, start)), "on_release": calls((CAMERA, stop))}
    if keys:
        widget["keys"] = list(keys)
    c.append(widget)
    return obj(name, components=c)


def camera_controls():
    """The bar at the bottom: the camera help with its two turn arrows (hold
    to turn), Front and Side, the Right turn button, and the arm's Drop
    button with its swing counter. The localised pictures come from gui;
    each keeps its picture's shape, and every control is a finger wide."""
    right = (1, 0.5)
    help_panel = image("camera_help", (0, 0.5), (0, 0.5), (256, 0), (472, 200), raycast=False, children=[
        hold_button("turn_left", (0, 0.5), (0, 0.5), (75, 0), (150, 150), "un.kaim", "un.kaan", keys=["Left"]),
        hold_button("turn_right", (1, 0.5), (1, 0.5), (-75, 0), (150, 150), "un.kaim2", "un.kaan2",
                    keys=["Right"])])
    front = obj("front_button", components=[rect(right, right, (-414, 0), (150, 150)), {"type": "image", "sprite": ""},
                                            {"type": "button", "on_click": calls((CAMERA, "un.syou"),
                                                                                 ("stage/screen", "gui.suberu"))}])
    side = obj("side_button", components=[rect(right, right, (-252, 0), (150, 150)), {"type": "image", "sprite": ""},
                                          {"type": "button", "on_click": calls((CAMERA, "un.yoko"),
                                                                               ("stage/screen", "gui.suberu"))}])
    turn = hold_button("turn_button", right, right, (-90, 0), (150, 150), "un.kaim2", "un.kaan2", sprite="",
                       keys=["Right"])
    drop = obj("drop_button", components=[rect(right, right, (-440, 190), (350, FINGER)), {"type": "image", "sprite": ""},
                                          {"type": "button", "on_click": calls((ARM, "anime.go1"))}])
    busy = image("drop_busy", right, right, (-440, 190), (350, FINGER), sprite="atlas:button",
                 colour=(0.55, 0.55, 0.6), alpha=0.7)
    busy["active"] = False
    busy["//"] = "Stands in for the Drop button while the arm swings."
    tally = image("drop_tally", right, right, (-190, 190), (110, 110), sprite="atlas:button", colour=(0.62, 0.25, 0.02),
                  raycast=False, children=[label("drop_count", *FULL, (0, 0), (0, 0), font=48, colour=WHITE,
                                                 text="0")])
    tally["//"] = "How many times the arm has swung in this play."
    return obj("camera_bar", components=[rect((0, 0), (1, 0), (0, 130), (0, 260))],
               children=[help_panel, front, side, turn, drop, busy, tally])


INK = (0.15, 0.12, 0.18)


def picture_button(name, pos, size, picture_size, calls, sprite, children=None):
    """A button on the right of the top bar whose touch area is larger than
    its picture, which keeps its own shape."""
    b = button(name, (1, 0.5), (1, 0.5), pos, size, calls, sprite="", children=[
        image("picture", *CENTRE, (0, 0), picture_size, sprite=sprite, raycast=False)] + (children or []))
    b["components"][1]["colour"] = [1, 1, 1, 0]
    return b


def catch_card(k):
    """One card of a catch: the prize's picture (a bag fans out up to three),
    its name, how many are owned now, and "New!" for a first catch."""
    pictures = [image(f"picture{i + 1}", *CENTRE, (-300 + 30 * i, 0), (120, 120), sprite="atlas:hatena", raycast=False)
                for i in range(3)]
    card = image(f"card{k}", (0.5, 0), (0.5, 0), (0, 700), (760, 150), sprite="atlas:panel", raycast=False,
                 children=list(reversed(pictures)) + [
                     label("name", *CENTRE, (85, 22), (570, 60), font=40, colour=INK, align="middle left"),
                     label("count", *CENTRE, (85, -38), (570, 50), font=32, colour=(0.3, 0.25, 0.35),
                           align="middle left"),
                     label("fresh", *CENTRE, (270, 48), (200, 46), font=32, colour=(0.62, 0.05, 0.15))])
    for c in card["children"]:
        if c["name"] in ("name", "count", "fresh"):
            c["components"][1]["raycast_target"] = False
    return card


def catch_feedback():
    """What shows a catch: three cards that rise over the tray one after
    another, and the banner that names the stage a lock opened
    (catch_cards); the count on the Prizes button is made with the top bar."""
    banner = image("unlock_banner", (0.5, 0.7), (0.5, 0.7), (0, 0), (920, 360), sprite="atlas:panel",
                   colour=(1.0, 0.9, 0.6), raycast=False, children=[
                       label("title", *CENTRE, (0, 110), (860, 90), font=48, colour=INK),
                       image("picture", *CENTRE, (-280, -50), (160, 200), sprite="atlas:stage2", raycast=False),
                       label("text", *CENTRE, (90, -50), (560, 80), font=38, colour=(0.3, 0.2, 0.1))])
    for c in banner["children"]:
        if c["name"] != "picture":
            c["components"][1]["raycast_target"] = False
    cards = [catch_card(k) for k in range(3)]
    return obj("feedback", components=[rect(*FULL)], children=cards + [banner])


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

    # Prizes and Coins are finger-high touch areas holding their pictures
    # at the pictures' own shape (320x130).
    # Opaque, so the renderer leaves the 3D pass out beneath it: the colour
    # the bar showed when it let a tenth of the room's dark backdrop through.
    top = image("top_bar", (0, 1), (1, 1), (0, 0), (0, 180), colour=(0.286, 0.208, 0.404), children=[
        shrinking(label("coins", (0, 0), (0, 1), (30, 0), (310, 0), font=50, colour=WHITE, align="middle left",
                        pivot=(0, 0.5))),
        picture_button("prizes_button", (-594, 0), (270, 150), (270, 110), ["kei"], "atlas:main_kei_en",
                       children=[image("caught_badge", (1, 1), (1, 1), (-6, -10), (84, 56), sprite="atlas:button",
                                       colour=(0.72, 0.1, 0.2), raycast=False, children=[
                                           label("count", *FULL, (0, 0), (0, 0), font=34, colour=WHITE, text="0")])]),
        picture_button("shop_button", (-312, 0), (270, 150), (270, 110), ["tuika"], "atlas:main_kane_en"),
        button("menu_button", (1, 0.5), (1, 0.5), (-90, 0), (150, 150), ["maji"], sprite="atlas:arrow_left",
               keys=ESCAPE),
    ])
    # Pivot on the top edge so the bar hangs from the top.
    top["components"][0]["pivot"] = [0.5, 1]

    badge = image("unlock_badge", (0.5, 1), (0.5, 1), (0, -260), (580, 130), raycast=False)
    camera_bar = camera_controls()
    feedback = catch_feedback()

    first = obj("first", components=[rect(*FULL), {"type": "image", "colour": [0, 0, 0, 0.35]}], children=[
        button("start_button", *CENTRE, (0, 0), (560, 204), ["kesi"], sprite=""),
        lab(0, *CENTRE, (0, -230), (700, 90), font=60, colour=WHITE),
    ])

    shop_rows = []
    for i in range(4):
        y = 440 - i * 160
        shop_rows += [lab(9 + i, *CENTRE, (-220, y), (400, 90), font=48, align="middle left"),
                      lab(22 + i, *CENTRE, (80, y), (200, 90), font=44),
                      button(f"buy{i + 1}", *CENTRE, (320, y), (240, FINGER), [f"kakin{i + 1}"], colour=GO,
                             children=[lab(13 + i, *FULL, (0, 0), (0, 0), font=44, colour=WHITE)])]
    # Label 21 ("　　　　　無料コイン") lies over label 18 ("広告視聴で　　　　　GET!!"):
    # both start at the same left edge, so its word fills the other's gap.
    shop = panel("shop", 1400, [
        lab(8, (0.5, 1), (0.5, 1), (0, -90), (700, 100), font=64),
        *shop_rows,
        lab(18, *CENTRE, (-120, -210), (620, 90), font=40, align="middle left"),
        lab(21, *CENTRE, (-120, -210), (620, 90), font=40, colour=(0.7, 0.1, 0.1), align="middle left"),
        obj("reward_button", components=[rect(*CENTRE, (320, -210), (240, FINGER)),
                                          {"type": "image", "sprite": "atlas:button", "colour": [1, 0.82, 0.35, 1]},
                                          {"type": "button"}],
            children=[lab(17, *FULL, (0, 0), (0, 0), font=40, colour=INK)]),
        lab(19, *CENTRE, (0, -340), (880, 60), font=32),
        lab(20, *CENTRE, (0, -450), (880, 110), font=32),
        button("shop_close", (1, 1), (1, 1), (-80, -80), (FINGER, FINGER), ["tuikatoji"], sprite="atlas:close",
               keys=ESCAPE),
    ])

    keihin = panel("keihin", 1150, [
        lab(1, (0.5, 1), (0.5, 1), (0, -80), (800, 100), font=64),
        label("prize_name", *CENTRE, (0, 330), (860, 100), font=54),
        image("prize_picture", *CENTRE, (0, 40), (440, 440), sprite="atlas:hatena"),
        label("prize_price", *CENTRE, (0, -240), (860, 80), font=46),
        label("prize_owned", *CENTRE, (0, -320), (860, 80), font=46),
        button("next_prize", *CENTRE, (0, -440), (420, FINGER), ["koukan", "suberu"], colour=ON,
               children=[lab(2, *FULL, (0, 0), (0, 0), font=48, colour=WHITE)]),
        button("keihin_close", (1, 1), (1, 1), (-80, -80), (FINGER, FINGER), ["keitoji"], sprite="atlas:close",
               keys=ESCAPE),
    ])

    honto = panel("honto", 760, [
        lab(3, (0.5, 1), (0.5, 1), (0, -80), (800, 100), font=64),
        lab(4, *CENTRE, (0, 120), (860, 160), font=48),
        lab(5, *CENTRE, (0, -20), (860, 100), font=38),
        button("yes_button", *CENTRE, (-200, -220), (300, FINGER), ["yameru"], colour=GO,
               children=[lab(6, *FULL, (0, 0), (0, 0), font=48, colour=WHITE)]),
        button("no_button", *CENTRE, (200, -220), (300, FINGER), ["yameta"], keys=ESCAPE, colour=BACK,
               children=[lab(7, *FULL, (0, 0), (0, 0), font=48, colour=WHITE)]),
    ])

    canvas = obj("Canvas", components=[{"type": "canvas"}],
                 children=[top, badge, camera_bar, feedback, first, shop, keihin, honto, *sabun_markers()])
    add_ads_and_safe_area(canvas)

    labels = [find_path(canvas, f"label{k}") for k in range(26)]
    assert all(labels), "every one of the 26 labels must be on the screen"
    images = [find_path(canvas, n) for n in ("camera_help", "front_button", "side_button", "turn_button",
                                              "drop_button", "start_button")]
    images += [find_path(canvas, n) + "/picture" for n in ("prizes_button", "shop_button")]
    images += [find_path(canvas, "unlock_badge")]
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
    feedback["components"].append({
        "type": "catch_cards", "cards": [find_path(canvas, f"card{k}") for k in range(3)],
        "banner": find_path(canvas, "unlock_banner"), "badge": find_path(canvas, "caught_badge"),
        "flash": "machine/tray_glow", "screen": "stage/screen", "holder": "stage/data"})
    controller = obj("stage", note="The stage screen's controller and the stage's data holder; the UI is stage_ui.",
                     children=[obj("data", components=[{"type": "ransu"}]), screen,
                               obj("music", note="The stages' music loop, under the effects.",
                                   components=[{"type": "background_music", "clip": "music_stage", "volume": 0.3}])])
    canvas["//"] = "The stage screen's UI; a canvas is the root of its tree."
    return controller, canvas


# ---------------------------------------------------------------- ads and the safe area

def add_ads_and_safe_area(canvas):
    """The ad buttons and covers of the stage screen (bound by AD_GUI) and the
    panels kept inside the safe area (SAFE); each scene adds the advertising
    object "AD" (templates/ad.json)."""
    parts = {c["name"]: c for c in canvas["children"]}
    card = parts["shop"]["children"][0]
    reward = next(c for c in card["children"] if c["name"] == "reward_button")
    # While the ad loads its button says so, and a padlock on its corner
    # (the cover) shows it cannot be pressed yet; the text stays readable.
    card["children"].insert(card["children"].index(reward) + 1,
                            image("lock1", *CENTRE, (205, -165), (70, 70), sprite="atlas:lock", raycast=False))
    card["children"].append(obj("inter_button", components=[
        rect(*CENTRE, (0, -595), (260, FINGER)),
        {"type": "image", "sprite": "atlas:button", "colour": [0.36, 0.33, 0.42, 1]},
        {"type": "button"}], children=[label("label", *FULL, (0, 0), (0, 0), font=40, colour=WHITE, text="AD")]))
    canvas["components"].append({"type": "AD_GUI"})
    # The bars hang from the safe area's edges; the camera bar sits above
    # the banner (56 dp of a 360 dp wide screen: 168 reference pixels).
    # The top bar lies over the start panel, so that before a play is paid
    # the player can still look at the prizes, buy coins or go back.
    bars = [parts["unlock_badge"], parts["camera_bar"], parts["feedback"]]
    parts["camera_bar"]["components"][0]["anchored_position"][1] += 170
    safe = obj("safe", components=[rect(*FULL), {"type": "SAFE"}], children=bars)
    safe_top = obj("safe_top", components=[rect(*FULL), {"type": "SAFE"}], children=[parts["top_bar"]])
    rest = [c for c in canvas["children"] if c not in bars and c is not parts["top_bar"]]
    first = rest.index(parts["first"])
    canvas["children"] = [safe] + rest[:first + 1] + [safe_top] + rest[first + 1:]
    for name in ("first", "shop", "keihin", "honto"):
        parts[name]["components"].insert(1, {"type": "SAFE"})
