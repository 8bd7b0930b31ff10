"""The prize templates 1..66 and the coin: each kind of candy's body, colliders
and meshes. What is drawn is the prize's generated model (the asset tool's
"prize_N", made from the same colours as its picture); the plain meshes
stand in where no models are loaded. The colliders are only these simple
shapes, whatever the model looks like."""
from .build import body, box, mesh, obj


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


def drawn_as(model, stand_in, shininess=64):
    """The one mesh of a body that has a model: the model in its own colours
    (so the mesh is white), with the stand-in shape's size kept for runs
    without models. It casts a shadow and has a contact shadow under it."""
    m = dict(stand_in)
    m.update({"colour": [1, 1, 1, 1], "model": model, "shadow": "contact", "shininess": shininess})
    return m


def without_meshes(children):
    for c in children:
        c["components"] = [part for part in c.get("components", []) if part["type"] != "mesh_renderer"]
        if not c["components"]:
            del c["components"]
    return [c for c in children if "components" in c or "children" in c]


def prize_template(n, look):
    kind, main, accent = look
    mass, colliders, meshes, children = prize_parts(kind, main, accent)
    stand_in = meshes[0] if meshes else next(p for c in children for p in c["components"] if p["type"] == "mesh_renderer")
    return obj(str(n), tag="kasi", components=[body(mass)] + colliders + [drawn_as(f"prize_{n}", stand_in)],
               children=without_meshes(children) or None,
               note=f"Prize {n}, a {kind.replace('_', ' ')}; the catch tray counts it by its name.")


COIN = obj("coin", tag="coin", note="A coin of the coin bed: thin, so it is swept against tunnelling.",
           components=[body(0.3, friction=0.5, linear_damping=0.05, angular_damping=0.5),
                       {"type": "cylinder_collider", "radius": 0.35, "height": 0.06},
                       drawn_as("coin", mesh("cylinder", (0.95, 0.78, 0.25), [0.7, 0.06, 0.7]), shininess=96)])
