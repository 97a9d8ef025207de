"""Pieces for the stage generator, in stage space (see docs/stages.md): x right, z up the slope.

Every helper returns plain dicts ready for the JSON file. Lengths in stage units, angles in
degrees about y.
"""
import math

# Gate colours come from the game's table; these are the panels a designer sees in the file.
GATE_H = 0.12
GATE_D = 0.04


def r(v):
    return round(v, 3)


def gate(name, x, z, w, value, **extra):
    p = {"kind": "gate", "name": name, "at": [r(x), r(z)], "size": [r(w), GATE_H, GATE_D],
         "doubler": {"value": value}}
    p.update(extra)
    return p


def wall(name, x, z, length, rot=0, height=0.1, **extra):
    p = {"kind": "wall", "name": name, "at": [r(x), r(z)], "size": [0.03, height, r(length)]}
    if rot:
        p["rot"] = r(rot)
    p.update(extra)
    return p


def wall_ab(name, ax, az, bx, bz, height=0.1, **extra):
    """A wall from (ax, az) to (bx, bz)."""
    dx, dz = bx - ax, bz - az
    return wall(name, (ax + bx) / 2, (az + bz) / 2, math.hypot(dx, dz), math.degrees(math.atan2(dx, dz)),
                height, **extra)


def mirror_ab(name, ax, az, bx, bz, **extra):
    """A wall and its mirror image across x = 0: name.l on the left, name.r on the right."""
    return [wall_ab(name + "L", -ax, az, -bx, bz, **extra), wall_ab(name + "R", ax, az, bx, bz, **extra)]


def divider(name, x, ztop, zbot, **extra):
    """A lane divider along the slope, capped by a peg at its top so no ball rests on its end."""
    return [wall(name, x, (ztop + zbot) / 2, ztop - zbot, **extra),
            {"kind": "peg", "name": name + "Cap", "at": [r(x), r(ztop + 0.012)], "size": [0.036, 0.1, 0.036]}]


def peg(name, x, z, d=0.024):
    p = {"kind": "peg", "name": name, "at": [r(x), r(z)]}
    if d != 0.024:
        p["size"] = [r(d), 0.08, r(d)]
    return p


def peg_field(name, x0, x1, ztop, zbot, rows, cols, d=0.024):
    """A staggered field of pegs, a Galton board: odd rows shifted by half a step."""
    out = []
    step = (x1 - x0) / max(1, cols - 1)
    for i in range(rows):
        z = ztop - (ztop - zbot) * i / max(1, rows - 1)
        shift = step / 2 if i % 2 else 0
        n = cols - 1 if i % 2 else cols
        for k in range(n):
            out.append(peg(f"{name}{i}_{k}", x0 + shift + k * step, z, d))
    return out


def bumper(name, x, z, d=0.08):
    return {"kind": "bumper", "name": name, "at": [r(x), r(z)], "size": [r(d), 0.06, r(d)]}


def block(name, x, z, w=0.1, d=0.1, rot=0, **extra):
    p = {"kind": "block", "name": name, "at": [r(x), r(z)], "size": [r(w), 0.06, r(d)]}
    if rot:
        p["rot"] = r(rot)
    p.update(extra)
    return p


def bar(name, x, z, length, rot=0, **extra):
    p = {"kind": "bar", "name": name, "at": [r(x), r(z)], "size": [r(length), 0.05, 0.03]}
    if rot:
        p["rot"] = r(rot)
    p.update(extra)
    return p


def wind(name, x, z, w, d, direction, amount, arrows=3):
    return {"kind": "zone", "name": name, "at": [r(x), r(z)], "size": [r(w), 0.02, r(d)],
            "force": {"direction": direction, "amount": amount, "arrows": arrows}}


def ice(name, x, z, w, d):
    return {"kind": "zone", "name": name, "at": [r(x), r(z)], "size": [r(w), 0.02, r(d)], "finish": "ice",
            "color": "D8F4FF"}


def lock(name, x, z, w, amount, d=0.1):
    return {"kind": "zone", "name": name, "at": [r(x), r(z)], "size": [r(w), 0.02, r(d)], "color": "FF9F0A",
            "lockZone": {"amount": amount}}


def portal(name, x, z, to, d=0.1):
    return {"kind": "pad", "name": name, "at": [r(x), r(z)], "size": [r(d), 0.02, r(d)], "teleporter": {"to": to}}


def portal_exit(name, x, z, d=0.1):
    return {"kind": "pad", "name": name, "at": [r(x), r(z)], "size": [r(d), 0.02, r(d)], "color": "5AC8FA",
            "teleporter": {}}


def key(x, z):
    return {"kind": "key", "name": "key", "at": [r(x), r(z)]}


def group(name, x, z, children, **extra):
    p = {"kind": "group", "name": name, "at": [r(x), r(z)], "children": children}
    p.update(extra)
    return p


def board(w, l, color=None, wall_height=0.1):
    p = {"kind": "board", "name": "board", "size": [r(w), 0.04, r(l)], "walls": {"height": wall_height}}
    if color:
        p["color"] = color
    return p


def goals(w, l, boss=False):
    """The funnel and the dish under the board's near edge, wide enough for the whole board."""
    z = -l / 2 - (0.27 if boss else 0.3)
    radius = max(0.5, 0.58 * w)
    if boss:
        return [{"kind": "dish", "name": "dish", "at": [0, -0.16, r(z)], "dish": {"radius": r(radius + 0.1), "depth": 0.16}}]
    return [{"kind": "funnel", "name": "funnel", "at": [0, -0.14, r(z)],
             "funnel": {"topRadius": r(radius + 0.05), "bottomRadius": 0.1}},
            {"kind": "dish", "name": "dish", "at": [0, -0.14, r(z)], "dish": {"radius": r(radius)}}]
