"""Small builders of scene objects and components, as the scene files write them."""
import json

from .looks import rgba


def obj(name, position=None, children=None, components=None, note=None, **extra):
    """An object entry; a note is written under "//", which the loader skips."""
    o = {"name": name}
    if note is not None:
        o["//"] = note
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


def wall(name, position, size, colour, still=False, **extra):
    """A box that collides and is drawn; `still`: it never moves (mesh_renderer.still)."""
    drawn = mesh("box", colour, size, still=True) if still else mesh("box", colour, size)
    return obj(name, position, components=[box(size), drawn], **extra)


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
