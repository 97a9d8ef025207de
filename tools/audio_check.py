#!/usr/bin/env python3
"""Checks a capture of the game's sound from SDL's disk audio driver (raw 32-bit float stereo).

    tools/audio_capture.sh OUT.raw [SECONDS]   # autoplay in a virtual display, sound to OUT.raw
    tools/audio_check.py OUT.raw [--rate 48000] [--skip SECONDS]

Prints the figures and exits non-zero when a check fails:
  stereo  the two channels differ (RMS of L-R against RMS of L+R)
  music   every 1 s window holds low notes (energy under 250 Hz, where no effect sits)
  silence no run of digital silence (|x| < 2^-15) longer than 0.5 s
  peak    at most -1 dBFS
"""
import argparse
import array
import math
import sys


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("raw")
    ap.add_argument("--rate", type=int, default=48000)
    ap.add_argument("--skip", type=float, default=0.0, help="seconds at the start to leave out")
    a = ap.parse_args()

    data = array.array("f")
    with open(a.raw, "rb") as f:
        data.frombytes(f.read())
    skip = int(a.skip * a.rate) * 2
    left, right = data[skip::2], data[skip + 1::2]
    n = min(len(left), len(right))
    if n < a.rate:
        print("audio_check: less than a second of sound", file=sys.stderr)
        return 2
    seconds = n / a.rate

    peak = max(max(abs(x) for x in left), max(abs(x) for x in right))
    peak_db = 20 * math.log10(peak) if peak > 0 else -math.inf

    side = mid = 0.0
    for l, r in zip(left, right):
        side += (l - r) ** 2
        mid += (l + r) ** 2
    side_ratio_db = 10 * math.log10(side / mid) if side > 0 and mid > 0 else -math.inf

    # Longest run of digital silence on both channels at once.
    quiet = 1.0 / 32768
    run = longest = 0
    for l, r in zip(left, right):
        if abs(l) < quiet and abs(r) < quiet:
            run += 1
            longest = max(longest, run)
        else:
            run = 0
    longest_s = longest / a.rate

    # Low band: a two-pole low-pass at 250 Hz of the mid signal, RMS per 1 s window.
    k = 1 - math.exp(-2 * math.pi * 250 / a.rate)
    y1 = y2 = 0.0
    window, acc, count, lows = a.rate, 0.0, 0, []
    for l, r in zip(left, right):
        y1 += k * ((l + r) * 0.5 - y1)
        y2 += k * (y1 - y2)
        acc += y2 * y2
        count += 1
        if count == window:
            lows.append(math.sqrt(acc / count))
            acc, count = 0.0, 0
    low_db = [20 * math.log10(v) if v > 0 else -math.inf for v in lows]
    quietest_low = min(low_db)
    total_rms = math.sqrt(sum(x * x for x in left[:n]) / n)

    checks = [
        ("stereo", side_ratio_db > -40, f"side/mid {side_ratio_db:.1f} dB"),
        ("music", quietest_low > -50, f"low band (<250 Hz) in every second, quietest {quietest_low:.1f} dBFS RMS"),
        ("silence", longest_s <= 0.5, f"longest digital silence {longest_s:.3f} s"),
        ("peak", peak_db <= -1.0, f"peak {peak_db:.2f} dBFS"),
    ]
    print(f"audio_check: {seconds:.1f} s at {a.rate} Hz, left RMS {20 * math.log10(max(total_rms, 1e-12)):.1f} dBFS")
    failed = 0
    for name, ok, text in checks:
        print(f"  {name:8s} {'ok  ' if ok else 'FAIL'} {text}")
        failed += not ok
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
