"""The 20 boss stages: each a function returning (idea, width, length, pieces).

A boss ends in its dish and has one big shower: a chain the tilt must find, from a first gate off
the drop line to a big gate low on the board that pours for many seconds.
"""
from common import (bar, block, bumper, divider, gate, group, lock, mirror_ab, peg, peg_field, portal, portal_exit,
                    wall, wall_ab, wind)
from designs import lanes, tier


def b0():
    p = mirror_ab("guide", 0.65, 0.6, 0.3, 0.95)
    p += tier("entry", 0.6, [(-0.3, 0.34, 10), (0.3, 0.34, 2)])
    p += lanes("div", [-0.22, 0.22], 0.3, -0.2)
    p += tier("lane", 0.05, [(-0.43, 0.36, 5), (0, 0.36, 2), (0.43, 0.36, 3)])
    p += tier("shower", -0.6, [(-0.2, 0.75, 50)])
    return "The first shower: x10 on the left, its lane's x5, and the x50 pours for the rest of the stage.", 1.3, 2.1, p


def b1():
    p = peg_field("peg", -0.5, 0.5, 0.45, -0.05, 4, 8)
    p += tier("entry", 0.7, [(0.3, 0.34, 5)])
    p += tier("mid", -0.25, [(-0.3, 0.4, 10), (0.35, 0.3, 2)])
    p += tier("shower", -0.7, [(0.1, 0.7, 100)])
    return "Pegs before the shower: x5 on the right, gather the scattered stream into the x10, then x100.", 1.3, 2.1, p


def b2():
    slider = [gate("slideGate", 0, 0, 0.5, 100, mover="boss2")]
    p = [group("slider", -0.215, -0.2, slider)]
    p += tier("entry", 0.65, [(-0.3, 0.34, 10)])
    p += tier("mid", 0.3, [(0.25, 0.45, 4), (-0.35, 0.2, 2)])
    p += tier("low", -0.6, [(0, 0.8, 2)])
    return "A sliding x100: x10, the x4 on the right, then meet the slider as it passes; the x2 for all.", 1.2, 2.1, p


def b3():
    p = mirror_ab("hour", 0.65, 0.15, 0.4, -0.27) + mirror_ab("hourLow", 0.4, -0.27, 0.65, -0.62)
    p += tier("entry", 0.65, [(0.3, 0.34, 10)])
    p += tier("mid", 0.35, [(-0.25, 0.45, 5)])
    # One gate fills the waist from wall to wall, so the whole stream pours through it in turn.
    p.append(gate("waist", 0, -0.2, 0.86, 60))
    p += tier("low", -0.75, [(0.3, 0.36, 2)])
    return "The hourglass: x10, x5, and everything squeezes through the one x60 across the waist.", 1.3, 2.1, p


def b4():
    p = []
    for i, x in enumerate([-0.35, 0, 0.35]):
        p.append(group(f"piston{i}", x, 0.0, [block(f"pistonBlock{i}", 0, 0, 0.14, 0.06, 20, mover="boss4")]))
    p += tier("entry", 0.65, [(-0.3, 0.34, 10)])
    p += tier("mid", 0.3, [(0.2, 0.5, 5)])
    p += tier("shower", -0.55, [(-0.15, 0.66, 100), (0.45, 0.26, 3)])
    return "Pistons bob out of step in front of the big gates: x10, x5, and past them to the x100.", 1.3, 2.1, p


def b5():
    p = [wind("wind", 0, 0.15, 1.26, 0.3, "horizontal", 80)]
    p += tier("entry", 0.65, [(-0.3, 0.34, 5)])
    p += tier("mid", -0.15, [(0.35, 0.34, 10)])
    p += tier("shower", -0.6, [(0.2, 0.6, 100), (-0.4, 0.3, 2)])
    return "The wind blows right: x5 on the left, ride the wind to the x10, and hold right for the x100.", 1.3, 2.1, p


def b6():
    p = [lock("lock", 0, 0.15, 1.26, 6)]
    p += tier("entry", 0.7, [(0.3, 0.34, 10), (-0.3, 0.3, 2)])
    p += tier("mid", -0.15, [(-0.3, 0.4, 5)])
    p += tier("shower", -0.6, [(0, 0.7, 100)])
    return "A lock of 6 across the board: only the x10's stream opens it; then x5 and the x100.", 1.3, 2.0, p


def b7():
    wheel = [bar("spokeA", 0, 0, 0.5, 0), bar("spokeB", 0, 0, 0.5, 90)]
    p = [group("wheel", 0, 0.1, wheel, mover="boss7a")]
    p += [bar("freeL", -0.4, -0.25, 0.2, mover="boss7"), bar("freeR", 0.4, -0.25, 0.2, mover="boss7")]
    p += tier("entry", 0.7, [(-0.3, 0.34, 10)])
    p += tier("mid", -0.1, [(0.25, 0.5, 5)])
    p += tier("shower", -0.6, [(-0.05, 0.66, 100)])
    return "A great wheel turns a full circle, free wheels spin: x10, x5 past them, and the x100.", 1.3, 2.1, p


def b8():
    p = [bar(f"paddle{i}", x, z, 0.22, mover="boss8") for i, (x, z) in
         enumerate([(-0.3, 0.35), (0.3, 0.35), (0, 0.0), (-0.35, -0.3), (0.35, -0.3)])]
    p += tier("entry", 0.7, [(0.3, 0.34, 10)])
    p += tier("mid", 0.15, [(-0.35, 0.3, 5)])
    p += tier("shower", -0.62, [(0.1, 0.7, 100)])
    return "Free paddles that the balls knock round: x10, x5 between them, then the x100.", 1.3, 2.1, p


def b9():
    p = divider("spine", 0.05, 0.5, -0.4)
    p.append(portal("cross", -0.35, 0.3, "crossOut"))
    p.append(portal_exit("crossOut", 0.35, 0.2))
    p += tier("entry", 0.7, [(-0.3, 0.34, 10)])
    p += tier("right", 0.0, [(0.35, 0.44, 5)])
    p += tier("left", 0.0, [(-0.32, 0.4, 2)])
    p += tier("shower", -0.6, [(0.15, 0.7, 100)])
    return "Two halves: x10 on the left, the portal into the right half's x5, then the x100.", 1.3, 2.1, p


def b10():
    p = [group("carrier", 0, 0.0, [gate("roundGate", 0, 0, 0.3, 5, mover="boss10")])]
    p += tier("entry", 0.75, [(0.3, 0.34, 10)])
    p += tier("shower", -0.75, [(-0.2, 0.6, 100), (0.4, 0.3, 2)])
    p += [peg("pegL", -0.5, 0.3), peg("pegR", 0.5, 0.3)]
    return "A x5 carried round a rectangle: x10, catch the carrier, then the x100.", 1.3, 2.1, p


def b11():
    p = mirror_ab("vee", 0.65, 0.3, 0.1, -0.3)
    p += tier("entry", 0.7, [(-0.3, 0.34, 10)])
    p += tier("mid", 0.05, [(0.05, 0.5, 5)])
    p += tier("shower", -0.6, [(0, 0.8, 100)])
    return "A V of walls gathers everything to its point: x10, x5, and the x100 below the point.", 1.3, 2.0, p


def b12():
    p = []
    for i, z in enumerate([0.45, 0.0, -0.45]):
        side = -1 if i % 2 == 0 else 1
        p.append(wall_ab(f"shelf{i}", side * 0.65, z, side * 0.05, z - 0.25))
    p += tier("entry", 0.75, [(0.3, 0.34, 10)])
    p += tier("mid", 0.2, [(0.35, 0.3, 5)])
    p += tier("shower", -0.75, [(0.2, 0.6, 50)])
    return "Shelves switch the stream left and right: x10, x5, and the x50 at the bottom.", 1.3, 2.1, p


def b13():
    p = [bumper(f"bump{i}", x, z) for i, (x, z) in enumerate([(-0.3, 0.35), (0.3, 0.35), (0, 0.1), (-0.4, -0.15),
                                                               (0.4, -0.15)])]
    p += tier("entry", 0.7, [(-0.3, 0.34, 10)])
    p += tier("mid", -0.4, [(0.15, 0.6, 5)])
    p += tier("shower", -0.7, [(0, 0.7, 100)])
    return "A bumper field: x10, bounce through to the x5, and the x100 gathers all.", 1.3, 2.1, p


def b14():
    p = [wind("headwind", 0, 0.0, 1.26, 0.3, "vertical", 45)]
    p += tier("entry", 0.7, [(0.3, 0.34, 10)])
    p += tier("mid", 0.35, [(-0.2, 0.5, 5)])
    p += tier("shower", -0.6, [(0, 0.7, 100)])
    return "Head wind slows the stream before the x100: x10, x5, and the wind spreads the shower.", 1.3, 2.1, p


def b15():
    p = lanes("lane", [-0.16, 0.16], -0.3, -0.9)
    p += tier("entry", 0.7, [(-0.3, 0.34, 10)])
    p += tier("mid", 0.3, [(0.15, 0.66, 15)])
    p += tier("shower", -0.55, [(-0.4, 0.36, 50), (0, 0.2, 3), (0.4, 0.36, 50)])
    return "Three lanes at the bottom: x10, x15, and lean the flood into both x50 lanes, never the x3.", 1.3, 2.1, p


def b16():
    p = [portal("lift", 0.02, 0.42, "liftOut", 0.14), portal_exit("liftOut", -0.3, 0.88)]
    p += tier("entry", 0.7, [(-0.3, 0.34, 10)])
    p += tier("mid", 0.1, [(0.2, 0.55, 5)])
    p += tier("shower", -0.5, [(-0.27, 0.4, 100), (0.27, 0.4, 100)])
    return "The lift: a ball that misses the x10 is carried back above it; then x5 and the twin x100s.", 1.3, 2.1, p


def b17():
    p = peg_field("peg", -0.5, 0.5, 0.1, -0.3, 3, 8)
    p += tier("entry", 0.75, [(-0.3, 0.34, 10)])
    p += tier("mid", 0.45, [(-0.3, 0.34, 4), (0.3, 0.3, 2)])
    p += tier("shower", -0.62, [(-0.3, 0.5, 100), (0.3, 0.5, 100)])
    return "Twin showers: x10, the x4 below it, the pegs, and two x100s side by side.", 1.3, 2.1, p


def b18():
    p = mirror_ab("diamondTop", 0.2, 0.95, 0.65, 0.5) + mirror_ab("diamondLow", 0.65, -0.3, 0.35, -0.8)
    p += tier("entry", 0.55, [(0.25, 0.3, 10)])
    p += tier("mid", 0.2, [(-0.2, 0.62, 8)])
    p += tier("shower", -0.5, [(-0.22, 0.33, 80), (0.22, 0.33, 80)])
    return "The diamond: x10, then the x8 across from it, and the twin x80s at its foot.", 1.3, 2.1, p


def b19():
    arms = [bar("spinA", 0, 0, 0.44, 0), bar("spinB", 0, 0, 0.44, 60), bar("spinC", 0, 0, 0.44, 120)]
    p = [group("spinner", 0.3, 0.3, arms, rot=25)]
    p += tier("entry", 0.75, [(0.3, 0.34, 10)])
    p += tier("mid", -0.05, [(-0.2, 0.55, 10)])
    p += tier("shower", -0.6, [(-0.3, 0.45, 50), (0.3, 0.45, 50)])
    return "The grand finale: x10, round the star to the second x10, and the twin x50s pour.", 1.3, 2.1, p


BOSSES = [b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15, b16, b17, b18, b19]
