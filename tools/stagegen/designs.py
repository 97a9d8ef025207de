"""The 18 normal designs: each a function of the variant letter returning (idea, width, length, pieces).

The board is centred on (0, 0); its far edge is at z = length / 2, where balls drop at x = 0.
A line of gates that the tilt picks out multiplies a ball many times; the straight line down the
middle, which a ball takes with no input, meets little.
"""
from common import (bar, block, bumper, divider, gate, group, ice, key, lock, mirror_ab, peg, peg_field, portal,
                    portal_exit, wall, wall_ab, wind)


WIDEN = 1.35
FIRST_TIERS = ("top", "entry")
DROP_CLEARANCE = 0.09  # stage units between the drop line and a first gate's inner edge
LANE_CLEARANCE = 0.035  # and a later gate's: just wider than a ball, so the flood barely notices


def tier(prefix, z, gates, widen=None):
    """Gates side by side at one depth, each (x, width, value); widened so a fanned stream meets them."""
    out = []
    for i, (x, w, v) in enumerate(gates):
        if prefix not in FIRST_TIERS:
            w = min(w * (widen or WIDEN), 0.9)
        # Gates keep clear of the drop line: a ball left alone runs down it past them all, and only
        # a lean makes the line. A gate across it is split in two, either side of the lane.
        clear = DROP_CLEARANCE if prefix in FIRST_TIERS else LANE_CLEARANCE
        lo, hi = x - w / 2, x + w / 2
        if hi <= -clear + 1e-6 or lo >= clear - 1e-6:
            out.append(gate(f"{prefix}{i}", x, z, w, v))
            continue
        kept = [(side, a, b) for side, (a, b) in (("L", (lo, -clear)), ("R", (clear, hi))) if b - a >= 0.12]
        for side, a, b in kept:
            out.append(gate(f"{prefix}{i}{side if len(kept) > 1 else ''}", (a + b) / 2, z, b - a, v))
    return out


def lanes(prefix, xs, ztop, zbot):
    out = []
    for i, x in enumerate(xs):
        out += divider(f"{prefix}{i}", x, ztop, zbot)
    return out


# 0: the Galton board. Pegs scatter the stream; the tilt gathers it onto the gates.
def d0(v):
    L, W = 1.8, 1.1
    # The middle column is left out: a ball left alone runs straight down between the pegs.
    p = [q for q in peg_field("peg", -0.42, 0.42, 0.3, -0.25, 5, 7) if abs(q["at"][0]) > 0.05]
    p += tier("top", 0.55, [(-0.28, 0.32, 3)])
    if v == "a":
        p += tier("low", -0.55, [(-0.22, 0.56, 5), (0.3, 0.36, 2)])
        idea = "Lean left through the x3, let the pegs scatter the balls, and gather them into the wide x5."
    elif v == "b":
        p += tier("mid", 0.05, [(-0.28, 0.3, 2)])
        p += tier("low", -0.55, [(0.32, 0.3, 5)])
        idea = "Two leans: x3 and x2 down the left through the pegs, then hard right for the x5."
    else:
        p += tier("mid", -0.38, [(0.25, 0.5, 3), (-0.3, 0.36, 2)])
        p += tier("low", -0.62, [(-0.2, 0.6, 4), (0.36, 0.28, 2)])
        idea = "Three gates in a row through the pegs: x3, then x3 on the right, then the wide x4 on the left."
    return idea, W, L, p


# 1: the deflecting bar. Slanted bars throw the stream to one side; aim around or along them.
def d1(v):
    L, W = 1.7, 0.95
    p = mirror_ab("taper", 0.475, -0.45, 0.33, -0.82)
    p += [bar("barL", -0.2, 0.3, 0.36, -20), bar("barR", 0.22, -0.05, 0.36, 20)]
    p += tier("top", 0.55, [(0.22, 0.3, 3)])
    p.append(key(-0.36, -0.1))  # under the x3 on the left, not behind its label
    if v == "a":
        p += tier("mid", 0.15, [(-0.25, 0.34, 3)])
        p += tier("low", -0.5, [(0, 0.56, 4)])
        idea = "Bars that deflect: the x3 on the right, round the bar to the x3, then the stream into the x4."
    elif v == "b":
        p += tier("mid", 0.15, [(-0.25, 0.34, 3)])
        p += tier("low", -0.45, [(-0.12, 0.4, 4), (0.25, 0.2, 2)])
        p.append(bar("barLow", 0.18, -0.28, 0.26, -25))
        idea = "A third bar guards the x4: ride the bars left, x3 then x3, and slip past the low bar."
    else:
        p[2] = bar("barL", -0.2, 0.3, 0.36, -20, mover="1c")
        p += tier("mid", 0.15, [(-0.25, 0.34, 3)])
        p += tier("low", -0.5, [(0, 0.56, 5)])
        idea = "The upper bar swings: time the lean so the x3 stream passes it into the second x3 and the x5."
    return idea, W, L, p


# 2: the windmill. A cross of bars in the middle of an octagon splits the stream four ways.
def d2(v):
    L, W = 1.7, 1.1
    p = mirror_ab("cornerTop", 0.55, 0.55, 0.38, 0.85) + mirror_ab("cornerLow", 0.55, -0.5, 0.36, -0.85)
    cross = [bar("armA", 0, 0, 0.36, 0), bar("armB", 0, 0, 0.36, 90)]
    p.append(group("mill", 0.24, 0.05, cross, **({"mover": "2c"} if v == "c" else {"rot": 45 if v == "a" else 20})))
    p += tier("top", 0.5, [(-0.24, 0.3, 2), (0.24, 0.3, 3)])
    p.append(key(0.4, 0.2))
    if v == "a":
        p += tier("low", -0.45, [(-0.28, 0.34, 5), (0.28, 0.34, 2)])
        idea = "The windmill standing still: x3 on the right, round the cross on the left, into the x5."
    elif v == "b":
        p += tier("mid", -0.3, [(0.3, 0.3, 2)])
        p += tier("low", -0.55, [(-0.25, 0.4, 4), (0.3, 0.3, 3)])
        idea = "The cross turned askew: x3, then the x2 under the right arm, and the stream across to the x4."
    else:
        p += tier("mid", -0.3, [(-0.3, 0.3, 3)])
        p += tier("low", -0.55, [(0.05, 0.6, 4)])
        idea = "The windmill spins and scatters; x3 into x3 on the left, and the wide x4 gathers the spray."
    return idea, W, L, p


# 3: the stairs. Side walls step in like a staircase; blocks are the steps' edges, a pusher in c.
def d3(v):
    L, W = 1.7, 1.1
    p = []
    for i, z in enumerate([0.45, 0.05, -0.35]):
        inset = 0.12 + 0.07 * i
        p += mirror_ab(f"step{i}", 0.55, z, 0.55 - inset, z - 0.16)
    p += tier("top", 0.55, [(-0.22, 0.3, 3)])
    p += tier("mid", 0.2, [(0.2, 0.34, 3)])
    p += [block("stepA", -0.05, 0.38, 0.12, 0.08, 20), block("stepB", 0.08, -0.05, 0.12, 0.08, -20)]
    p.append(key(0.3, 0.4))
    if v == "a":
        p += tier("mid2", -0.2, [(-0.15, 0.4, 3)])
        p += tier("low", -0.6, [(0, 0.62, 5)])
        idea = "Down the stairs: x3 left, x3 right, x3 left again, and every step pours into the x5."
    elif v == "b":
        p += tier("mid2", -0.2, [(-0.15, 0.4, 4)])
        p += tier("low", -0.6, [(0.05, 0.6, 5)])
        p.append(block("stepC", 0.3, -0.38, 0.12, 0.08, 20))
        idea = "Steeper stairs: the third step is an x4 and a block guards the right of the last landing."
    else:
        p += tier("mid2", -0.2, [(-0.15, 0.4, 3)])
        p += tier("low", -0.62, [(0, 0.62, 5)])
        p.append(group("pushRow", 0.22, -1.15, [block("pusher", 0, 0, 0.2, 0.08, 15, mover="3c")]))
        idea = "A pusher punches up and down the last landing: x3, x3, x3 and slip past it to the x5."
    return idea, W, L, p


# 4: the turntable. A diamond-walled board around a slowly turning disc that carries a gate.
def d4(v):
    L, W = 1.7, 1.1
    p = mirror_ab("diaTop", 0.2, 0.85, 0.55, 0.45) + mirror_ab("diaLow", 0.55, -0.45, 0.3, -0.85)
    disc = [wall("rimA", -0.17, 0, 0.22), wall("rimB", 0.17, 0, 0.22), gate("discGate", 0, 0, 0.3, 3)]
    motion = {"mover": "4c"} if v == "c" else {"rot": 30 if v == "b" else 0}
    p.append(group("turntable", 0, 0.1, disc, **motion))
    p += tier("top", 0.55, [(-0.2, 0.26, 2), (0.2, 0.26, 3)])
    p.append(key(-0.4, 0.05))
    if v == "a":
        p += tier("low", -0.45, [(-0.24, 0.36, 5), (0.26, 0.3, 2)])
        idea = "The turntable still: x3 at the top right, through the disc's x3, and left into the x5."
    elif v == "b":
        p += tier("mid", -0.25, [(0.28, 0.3, 3)])
        p += tier("low", -0.52, [(-0.2, 0.44, 5)])
        idea = "The disc stands askew: its x3 only takes a stream from the right, then x3 and the x5."
    else:
        p += tier("mid", -0.25, [(0.28, 0.3, 3), (-0.28, 0.3, 2)])
        p += tier("low", -0.52, [(0, 0.5, 5)])
        idea = "The turntable turns: catch its x3 when it faces you, then x3 or x2 and the x5 for all."
    return idea, W, L, p


# 5: the side wind. An asymmetric board: one long slanted wall, a wind band that carries balls.
def d5(v):
    L, W = 1.7, 1.1
    p = [wall_ab("slant", 0.55, -0.2, 0.25, -0.85)]
    p.append(wind("wind", 0, 0.2, 1.06, 0.28, "horizontal", -70 if v != "c" else 80))
    p += tier("top", 0.55, [(0.25, 0.3, 3)])
    p.append(key(-0.4, 0.45))
    if v == "a":
        p += tier("mid", -0.05, [(0.3, 0.36, 3)])
        p += tier("low", -0.5, [(0.2, 0.4, 5)])
        idea = "Side wind: it blows left; take the x3 on the right and lean against the wind for the x3 and x5."
    elif v == "b":
        p.append(wind("wind2", 0, -0.3, 1.06, 0.18, "horizontal", 70))
        p += tier("mid", -0.05, [(0.3, 0.36, 3)])
        p += tier("low", -0.55, [(0.05, 0.4, 5)])
        idea = "Two winds crossing: hold right against the first for the x3, then against the second for the x5."
    else:
        p += tier("mid", -0.05, [(0.3, 0.36, 4)])
        p += tier("low", -0.5, [(-0.1, 0.5, 5)])
        idea = "The wind turns right: lean against it for the first x3, ride it to the x4, then the x5."
    return idea, W, L, p


# 6: feed the lock. An hourglass: the waist is a lock that opens only for a stream.
def d6(v):
    L, W = 1.7, 1.1
    p = mirror_ab("waistTop", 0.55, 0.2, 0.36, -0.1) + mirror_ab("waistLow", 0.36, -0.3, 0.55, -0.5)
    p += [wall("waistL", -0.36, -0.2, 0.2), wall("waistR", 0.36, -0.2, 0.2)]
    amount = {"a": 3, "b": 4, "c": 5}[v]
    p.append(lock("lock", 0, -0.2, 0.69, amount))
    p += tier("top", 0.55, [(-0.25, 0.3, 3), (0.25, 0.3, 2)])
    p += tier("mid", 0.3, [(0.25, 0.3, 3)])
    p.append(key(0.48, 0.4))  # between the tiers: just over the x2 its label would hide it
    if v == "a":
        p += tier("low", -0.6, [(-0.15, 0.6, 5)])
        idea = "Feed the lock: the waist holds 3 balls; make them at the x3 before it, then the x5 below."
    elif v == "b":
        p += tier("low", -0.6, [(0.1, 0.6, 5)])
        p.append(gate("mid2", -0.3, 0.3, 0.3, 2))
        idea = "A lock of 4: x3 then x3 on the right (or x2 on the left) so enough reach it, then the x5."
    else:
        p += tier("mid2", 0.05, [(-0.2, 0.3, 2)])
        p += tier("low", -0.62, [(0, 0.7, 5)])
        idea = "A lock of 5: only a chain of gates before it feeds it - x3, x3, x2 - and it opens onto the x5."
    return idea, W, L, p


# 7: portals. Two chambers side by side; pads carry balls across the long wall.
def d7(v):
    L, W = 1.7, 1.1
    p = divider("spine", 0.06, 0.5, -0.55)
    p.append(portal("in", -0.3, 0.35, "out", d=0.18))
    p.append(portal_exit("out", 0.3, 0.1))
    p += tier("top", 0.6, [(-0.3, 0.3, 2)])
    p += tier("right", -0.1, [(0.27, 0.38, 3)])
    p.append(key(-0.35, -0.05) if v == "b" else key(-0.35, 0.08))  # up from a and c's left gate and its label
    if v == "a":
        p += tier("low", -0.7, [(0, 0.8, 5)])
        p += tier("left", -0.1, [(-0.27, 0.3, 2)])
        idea = "Portals: the pad on the left lifts balls into the right chamber and its x3; both end in the x5."
    elif v == "b":
        p.append(portal("in2", 0.3, -0.32, "out2"))
        p.append(portal_exit("out2", -0.3, -0.25))
        p += tier("left", -0.4, [(-0.27, 0.34, 4)])
        idea = "Two portals: left to right for the x3, then right to left for the x4, and the mouth pours for all."
    else:
        p += tier("right2", -0.35, [(0.27, 0.38, 2)])
        p += tier("left", -0.1, [(-0.27, 0.3, 3)])
        idea = "The right chamber holds a chain, x3 into x2; reach it by the portal, and the mouth gathers all."
    return idea, W, L, p


# 8: pinball. A round-topped table with bumpers and ramps over low walls.
def d8(v):
    L, W = 1.7, 1.1
    p = mirror_ab("archA", 0.55, 0.55, 0.32, 0.85) + mirror_ab("flip", 0.55, -0.4, 0.2, -0.62)
    p += [bumper("bumpL", -0.22, 0.3), bumper("bumpR", 0.24, 0.25), bumper("bumpM", 0.08, -0.12, 0.07)]
    p += tier("top", 0.55, [(0.2, 0.28, 3)])
    p += tier("mid", 0.0, [(-0.32, 0.3, 3)])
    p.append(key(0.38, -0.05) if v != "c" else key(0.45, -0.22))  # clear of c's right x3 and its label
    if v == "a":
        p += tier("low", -0.3, [(-0.15, 0.36, 5)])
        idea = "Pinball: x3 off the right bumper, x3 down the left side, and the x5 between the flippers."
    elif v == "b":
        p.append({"kind": "ramp", "name": "rampL", "at": [-0.3, 0.4], "size": [0.22, 0.05, 0.16], "rot": 180})
        p += tier("mid2", -0.2, [(0.3, 0.3, 2)])
        idea = "A ramp kicks balls over the left side: x3, x3 and across to the x2 before the mouth."
    else:
        p += [bumper("bumpL2", -0.35, -0.28, 0.06), bumper("bumpR2", 0.35, -0.28, 0.06)]
        p += tier("mid2", 0.0, [(0.3, 0.3, 3)])
        p += tier("low", -0.35, [(0, 0.36, 5)])
        idea = "A full table: four bumpers, the x3 off the right one, an x3 down either side, the x5 between the flippers."
    return idea, W, L, p


# 9: portals back up. A long narrow board: exits high on the board lift balls to gates again.
def d9(v):
    L, W = 1.8, 0.85
    p = mirror_ab("neck", 0.425, -0.5, 0.3, -0.9)
    p += tier("top", 0.55, [(-0.2, 0.34, 3)])
    p += tier("mid", 0.2, [(0.18, 0.38, 5)])
    p += tier("low", -0.3, [(-0.2, 0.3, 5)])
    p.append(key(0.3, 0.6))
    if v == "a":
        p.append(portal("up", 0.3, -0.45, "upOut"))
        p.append(portal_exit("upOut", 0.25, 0.4))
        idea = "Portals back up: a pad low on the right sends balls back above the x5 they passed."
    elif v == "b":
        p.append(portal("up", 0.3, -0.45, "upOut"))
        p.append(portal_exit("upOut", -0.25, 0.7))
        idea = "The lift goes to the very top: x3, x5, x5, then the pad takes them back to do it again."
    else:
        p.append(portal("up", -0.3, -0.5, "upOut"))
        p.append(portal_exit("upOut", 0.25, 0.35))
        idea = "The fallback stage: three gates and a lift on the left back above the x5."
    return idea, W, L, p


# 10: ice and big balls. A short, wide rink; a gate swells balls too big for the narrow gap.
def d10(v):
    L, W = 1.6, 1.1
    p = [ice("rink", 0, 0.1, 1.0, 0.7)]
    p += divider("gapL", -0.12, -0.15, -0.45) + divider("gapR", 0.12, -0.15, -0.45)
    if v != "c":
        p += tier("top", 0.55, [(0.25, 0.3, 3)])
    p += tier("mid", 0.15, [(-0.28, 0.36, 5 if v == "a" else 10)])
    p.append(key(-0.4, 0.55))
    if v == "a":
        p += tier("low", -0.6, [(-0.3, 0.4, 5), (0.3, 0.4, 3)])
        idea = "Ice: balls slide where the tilt sends them - x3, x5 across the rink, then the x5 at the bottom."
    elif v == "b":
        p.append(gate("swell", 0.15, 0.45, 0.16, 2, doubler={"value": 2, "forceSize": 0.12}))
        idea = "A swelling x2 in the middle makes balls too big for the gap; go round it for x3 and x10."
    else:
        p.append(gate("swell", 0.15, 0.45, 0.16, 2, doubler={"value": 2, "forceSize": 0.12}))
        p += tier("low", -0.6, [(0, 1.0, 4)])
        idea = "Ice and a swelling gate by the drop: x10 across the rink, then the wide x4; big balls take the gap."
    return idea, W, L, p


# 11: the wiper. A Y-shaped board: a bar sweeps the fork to and fro.
def d11(v):
    L, W = 1.7, 1.1
    p = divider("fork", 0.05, -0.1, -0.65) + mirror_ab("yArm", 0.55, -0.2, 0.35, -0.85)
    wiper = {"mover": "11b"} if v == "b" else {"rot": 15}
    p.append(bar("wiper", -0.15, 0.15, 0.34, **wiper))
    p += tier("top", 0.55, [(-0.25, 0.32, 3)])
    p += tier("mid", 0.3, [(0.25, 0.32, 5)])
    p.append(key(-0.4, 0.2))
    if v == "a":
        p += tier("low", -0.3, [(-0.17, 0.26, 5), (0.17, 0.26, 2)])
        idea = "The Y: x3, x5, then choose the fork - x5 on the left, x2 on the right."
    elif v == "b":
        p += tier("low", -0.3, [(-0.17, 0.26, 2), (0.17, 0.26, 5)])
        p += tier("low2", -0.1, [(0.3, 0.2, 2)])
        idea = "The wiper sweeps 30 degrees over the middle: slip past for x3, x5 and the right fork's x5."
    else:
        p += tier("low", -0.3, [(-0.17, 0.26, 5), (0.17, 0.26, 5)])
        idea = "Both forks pay x5: the chain is x3, x5, then past the wiper into either fork."
    return idea, W, L, p


# 12: the moving gate. Zig-zag side walls; a gate slides across the board.
def d12(v):
    L, W = 1.7, 1.1
    p = []
    for i, z in enumerate([0.5, 0.0, -0.5]):
        side = 1 if i % 2 == 0 else -1
        p.append(wall_ab(f"zig{i}", side * 0.55, z + 0.1, side * 0.38, z - 0.1))
    p += tier("top", 0.6, [(0.22, 0.3, 3 if v == "a" else 2)])
    # Still, the x5 is a lean to the left; sliding, it is the last gate before the mouth, so a ball
    # left alone that meets it as it crosses the middle gets little more than the mouth.
    slider = [gate("slideGate", 0, 0, 0.32, 5, **({"mover": "12c"} if v == "c" else {}))]
    p.append(group("slider", -0.235 if v == "c" else -0.2, -0.52 if v == "c" else 0.25, slider))
    p.append(key(0.4, 0.3))
    if v == "a":
        p += tier("low", -0.3, [(0.2, 0.4, 5)])
        idea = "Zig-zag walls: x3 on the right, the x5 in the middle left, then across again to the x5."
    elif v == "b":
        p += tier("mid", -0.1, [(0.25, 0.3, 2)])
        p += tier("low", -0.55, [(-0.15, 0.5, 5)])
        idea = "Four gates between the zig-zags: x2, x5, x2, x5, each a lean the other way."
    else:
        p += tier("mid", -0.1, [(0.25, 0.3, 2)])
        p += tier("low", -0.3, [(-0.1, 0.56, 5)])
        idea = "x2, x2 and x5, then meet the x5 sliding across in front of the mouth."
    return idea, W, L, p


# 13: head wind. A long board; up-slope wind holds balls over a lock.
def d13(v):
    L, W = 1.8, 1.0
    p = mirror_ab("shoulder", 0.5, 0.2, 0.4, 0.0)
    p.append(wind("headwind", 0, -0.05, 0.96, 0.25, "vertical", 70))
    amount = {"a": 3, "b": 4, "c": 5}[v]
    p.append(lock("lock", 0, -0.3, 0.96, amount))
    p += tier("top", 0.6, [(0.22, 0.3, 3)])
    p += tier("mid", 0.3, [(-0.22, 0.34, 5)])
    p.append(key(-0.35, 0.6))
    if v == "a":
        p += tier("low", -0.62, [(0, 0.7, 5)])
        idea = "Head wind: it slows the stream over the lock of 3; x3 and x5 make enough, then the x5."
    elif v == "b":
        p += tier("low", -0.62, [(0.1, 0.6, 5)])
        idea = "A lock of 4 behind the wind: x3 and x5 before it, the x5 after."
    else:
        p.append(wind("sidewind", 0, 0.15, 0.96, 0.15, "horizontal", 60))
        p += tier("low", -0.62, [(0, 0.7, 5)])
        idea = "Storm: side wind then head wind over a lock of 5; only a chain of x3 and x5 opens it."
    return idea, W, L, p


# 14: twin pushers. Two lanes side by side, blocks punching sideways in turn.
def d14(v):
    L, W = 1.7, 1.1
    p = divider("spine", 0.06, 0.35, -0.55)
    p += tier("top", 0.6, [(-0.25, 0.32, 3), (0.25, 0.32, 2)])
    p += tier("lanes", 0.1, [(-0.27, 0.4, 5), (0.27, 0.4, 3)])
    p.append(key(0.38, -0.3))
    if v == "a":
        p += [block("pushL", -0.3, -0.2, 0.16, 0.08, 15), block("pushR", 0.3, -0.2, 0.16, 0.08, -15)]
        p += tier("low", -0.72, [(0, 0.8, 5)])
        idea = "Two lanes: x3 into the left lane's x5, past the still blocks, and the x5 for everyone."
    elif v == "b":
        p.append(group("pushers", 0, -0.2, [block("pushL", -0.3, 0, 0.16, 0.08, 15, mover="14b0"),
                                            block("pushR", 0.3, 0, 0.16, 0.08, -15, mover="14b1")]))
        p += tier("low", -0.72, [(0, 0.8, 5)])
        idea = "The blocks punch in turn: x3 and x5 in the left lane, then the x5 below the pushers."
    else:
        p += [block("pushL", -0.3, -0.2, 0.16, 0.08, 15), block("pushR", 0.3, -0.2, 0.16, 0.08, -15)]
        p += tier("lanes2", -0.4, [(-0.27, 0.4, 2), (0.27, 0.4, 2)])
        idea = "Switch lanes: x3 then x5 on the left, past the blocks to an x2 in either lane, and the mouth for all."
    return idea, W, L, p


# 15: the half turn. A round arena; a long arm turns through half a circle.
def d15(v):
    L, W = 1.7, 1.1
    p = mirror_ab("roundA", 0.55, 0.5, 0.35, 0.85) + mirror_ab("roundB", 0.55, -0.35, 0.35, -0.7)
    arm = {"mover": "15b"} if v == "b" else {"rot": 30 if v == "a" else -30}
    p.append(bar("arm", 0, 0.05, 0.5, **arm))
    p += tier("top", 0.55, [(-0.24, 0.3, 3)])
    p += tier("mid", 0.25, [(0.26, 0.34, 5)])
    p.append(key(0.4, 0.5))
    if v == "a":
        p += tier("low", -0.3, [(-0.25, 0.4, 5)])
        idea = "The arena: x3, x5 past the arm's low end, then the x5 on the left."
    elif v == "b":
        p += tier("low", -0.3, [(-0.25, 0.4, 5), (0.25, 0.3, 2)])
        idea = "The arm turns half a circle and back: through x3 and x5 before it sweeps, then the x5."
    else:
        p += tier("low", -0.3, [(0.25, 0.4, 5)])
        idea = "The arm leans the other way: x3, x5, and round it to the right's x5."
    return idea, W, L, p


# 16: the gauntlet. A serpentine of lanes with a lock, a portal and wind.
def d16(v):
    L, W = 1.7, 1.1
    p = [wall_ab("serpA", -0.55, 0.3, 0.15, 0.2), wall_ab("serpB", 0.55, -0.15, -0.15, -0.25)]
    p += tier("top", 0.6, [(-0.25, 0.3, 3)])
    p += tier("mid", 0.45, [(0.25, 0.3, 5)])
    amount = {"a": 3, "b": 4, "c": 5}[v]
    p.append(lock("lock", 0.35, 0.05, 0.36, amount))
    p.append(key(-0.4, -0.05))
    p += tier("low", -0.55, [(0, 0.8, 5)])
    if v == "a":
        idea = "The gauntlet: x3, x5, then the lock of 3 at the first bend, and the x5 at the end."
    elif v == "b":
        p.append(wind("wind", 0, -0.4, 1.06, 0.15, "horizontal", -60))
        idea = "A lock of 4 and wind at the second bend: x3, x5, the lock, and the x5 for all."
    else:
        p.append(portal("short", -0.4, 0.45, "shortOut"))
        p.append(portal_exit("shortOut", 0.4, -0.05))
        idea = "Everything at once: a portal past the lock of 5, x3, x5 and the x5 at the end."
    return idea, W, L, p


# 17: the finale. The widest board; a slow spinner over a field of lanes.
def d17(v):
    L, W = 1.8, 1.1
    arms = [bar("spinA", 0, 0, 0.44, 0), bar("spinB", 0, 0, 0.44, 60), bar("spinC", 0, 0, 0.44, 120)]
    spin = {"mover": "17a"} if v == "a" else {"rot": 10 if v == "b" else 40}
    p = [group("spinner", 0.25, 0.15, arms, **spin)]
    p += lanes("lane", [-0.2, 0.2], -0.3, -0.75)
    p += tier("top", 0.65, [(0.25, 0.3, 3)])
    p += tier("mid", -0.15, [(-0.3, 0.4, 5)])
    p.append(key(-0.4, 0.6))
    if v == "a":
        p += tier("low", -0.55, [(-0.37, 0.3, 10), (0, 0.34, 2), (0.37, 0.3, 3)])
        idea = "The finale: the slow spinner, x3 and x5, and the one x10 in the left lane."
    elif v == "b":
        p += tier("low", -0.55, [(-0.37, 0.3, 10), (0, 0.34, 3), (0.37, 0.3, 5)])
        idea = "The spinner still: x3, then x5, and the x10 lane on the left."
    else:
        p += tier("low", -0.55, [(-0.37, 0.3, 5), (0, 0.34, 2), (0.37, 0.3, 10)])
        idea = "The last test: x3, x5 on the left, then all the way across to the x10 on the right."
    return idea, W, L, p


# The mouth of every board: a last gate as wide as the board is there, so a stream made higher
# up arrives as a flood. Its value grows with the design's band; its width follows the walls.
MOUTH = {d: (40 if d in (7, 15) else 20, w) for d, w in enumerate([1.0, 0.62, 0.7, 1.0, 0.58, 0.6, 1.0, 1.0, 0.5, 0.6, 1.0, 0.72, 1.0, 0.9,
                                             1.0, 0.7, 1.0, 1.0])}


# Stages whose mouth pours more than their design's: their chain above it is short.
MOUTH_VALUE = {"World10b": 30, "World2a": 30, "World7b": 80, "World7c": 100, "World8b": 60, "World9a": 40, "World9b": 40, "World9c": 40}


def mouth(design, length, name=None):
    value, width = MOUTH[design]
    value = MOUTH_VALUE.get(name, value)
    return gate("mouth", 0, -length / 2 + 0.08, width, value)


DESIGNS = [d0, d1, d2, d3, d4, d5, d6, d7, d8, d9, d10, d11, d12, d13, d14, d15, d16, d17]
