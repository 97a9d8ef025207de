"""Keeps gates clear of the solids around them.

A gate's copies are born anywhere across its width, resting on its base; where a gate reaches into
a wall, a block or a bar, some would be born inside it and thrown out wherever the solid likes.
Each still gate is cut back to the stretch of its width where a ball fits, or split in two where a
solid crosses it (side by side, the parts are alternatives: the chain's value stays the same).
"""
import math

from common import r

BALL = 0.025
MARGIN = 0.005
MIN_GATE = 0.12  # narrower than this is no gate to aim at
STEP = 0.002
SOLIDS = ("wall", "block", "bar")


def _rotate(x, z, degrees):
    """A local (x, z) turned by `degrees` about y, as the game turns a piece."""
    t = math.radians(degrees)
    return x * math.cos(t) + z * math.sin(t), -x * math.sin(t) + z * math.cos(t)


def _yaw(p):
    rot = p.get("rot", 0)
    return rot[1] if isinstance(rot, list) else rot


def _placed(pieces, ox=0.0, oz=0.0, turn=0.0, moving=False):
    """Every piece with its centre and turn in stage space, and whether a mover carries it."""
    for p in pieces:
        at = p.get("at", [0, 0])
        x, z = at[0], at[-1]
        dx, dz = _rotate(x, z, turn)
        cx, cz, yaw = ox + dx, oz + dz, turn + _yaw(p)
        carried = moving or "mover" in p
        yield p, cx, cz, yaw, carried
        yield from _placed(p.get("children", []), cx, cz, yaw, carried)


def _board_walls(width, length, thickness=0.03):
    hx, hz = width / 2 + thickness / 2, length / 2 + thickness / 2
    return [(-hx, 0, 0, thickness, length), (hx, 0, 0, thickness, length), (0, hz, 0, width + 2 * thickness, thickness)]


def _distance(px, pz, solid):
    cx, cz, yaw, sx, sz = solid
    lx, lz = _rotate(px - cx, pz - cz, -yaw)
    return math.hypot(max(abs(lx) - sx / 2, 0), max(abs(lz) - sz / 2, 0))


def clear_gates(pieces, width, length):
    """The pieces with every still gate kept clear of the still solids; edits the gates in place."""
    solids = _board_walls(width, length)
    gates = []
    for p, cx, cz, yaw, carried in _placed(pieces):
        if carried:
            continue
        if p["kind"] in SOLIDS:
            sx, _, sz = p.get("size", [0.03, 0.1, 0.3])
            solids.append((cx, cz, yaw, sx, sz))
        elif p["kind"] == "gate":
            gates.append((p, cx, cz, yaw))
    parts = {}
    for g, cx, cz, yaw in gates:
        w = g["size"][0]
        ax, az = _rotate(1, 0, yaw)
        free, run = [], None
        steps = int(round((w - 2 * BALL) / STEP))
        for i in range(steps + 1):
            t = -w / 2 + BALL + i * STEP
            ok = all(_distance(cx + t * ax, cz + t * az, s) >= BALL + MARGIN for s in solids)
            if ok and run is None:
                run = [t, t]
            elif ok:
                run[1] = t
            elif run is not None:
                free.append(run)
                run = None
        if run is not None:
            free.append(run)
        spans = [(a - BALL, b + BALL) for a, b in free if b - a + 2 * BALL >= MIN_GATE]
        if len(spans) == 1 and abs(spans[0][0] + w / 2) < 1e-6 and abs(spans[0][1] - w / 2) < STEP:
            continue  # already clear
        parts[id(g)] = spans
    return _rebuild(pieces, parts)


def _rebuild(pieces, parts):
    out = []
    for p in pieces:
        if "children" in p:
            p = dict(p, children=_rebuild(p["children"], parts))
        spans = parts.get(id(p))
        if spans is None:
            out.append(p)
            continue
        for k, (lo, hi) in enumerate(spans):
            g = dict(p, size=[r(hi - lo)] + p["size"][1:])
            if len(spans) > 1:
                g["name"] = p["name"] + "abcd"[k]
            lx, lz = _rotate((lo + hi) / 2, 0, _yaw(p))
            at = p.get("at", [0, 0])
            g["at"] = [r(at[0] + lx), r(at[-1] + lz)] if len(at) == 2 else [r(at[0] + lx), at[1], r(at[2] + lz)]
            out.append(g)
    return out
