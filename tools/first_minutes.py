#!/usr/bin/env python3
"""A new player's first ten minutes, headless, written to docs/first-ten-minutes.md.

    tools/first_minutes.py [--exe build/plinkra] [--minutes 10] [--seed 1]
                           [--config-answers FILE [--nbsdk-settings FILE]] [--out docs/first-ten-minutes.md]

Two plays from a first start (consent accepted): one with `autoplay all`, a player who goes on
through every screen and takes the ads offered as the bot does, and one with `autoplay noads`, the
same player declining every rewarded ad. Each play dumps the game's state every two seconds of
game time; the tool reads from the dumps the stages won, the balls scored (the level's score just
before it resets), gold, skins owned, the screens and popups opened, and from the ad SDK's record
every interstitial and rewarded ad with its seconds on screen. With --config-answers the
configuration service's answers come from FILE (docs/scenarios.md), so a tuning's effect can be
read before it is published.
"""
import argparse
import json
import os
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STEP = 2  # seconds of game time between dumps
TUNING_SHOWN = ("I_AD_FREQUENCY_SECONDS", "I_INTERSTITIAL_AFTER_FIRST_LEVEL", "I_OPEN_GAME_AD_WAIT", "I_BOSS_FREQUENCY",
                "I_KEY_FREQUENCY", "I_AMAZING_POPUP_FREQUENCY", "I_RETRIES_BEFORE_ADS", "S_PRESENT_REWARD", "S_CHEST_GOLD")
POPUPS = [("startScreen", "start screen"), ("levelComplete", "level complete"), ("chestRoom", "chest room"),
          ("present", "present"), ("doubleMultipliers", "double-multiplier offer"), ("outOfBalls", "out of balls"),
          ("newBall", "new ball"), ("removeAds", "remove-ads offer"), ("needGold", "need gold"),
          ("ballMenu", "ball collection")]


def play(exe, mode, minutes, seed, answers, settings, work):
    dumps = os.path.join(work, mode)
    os.makedirs(dumps, exist_ok=True)
    steps = int(minutes * 60 / STEP)
    lines = ["click consentPlay", "wait 1 frame", f"autoplay {mode}"]
    for i in range(steps):
        lines += [f"wait {STEP}s", f"dump {dumps}/{i:04d}.json"]
    script = os.path.join(work, mode + ".plk")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    cmd = [exe, "--headless", "--fresh", "--data-dir", os.path.join(work, mode + "-data"), "--seed", str(seed),
           "--script", script]
    if answers:
        # The fetch needs a service to ask: a host of our own unless the caller names settings.
        if not settings:
            settings = os.path.join(work, "settings.json")
            with open(settings, "w") as f:
                json.dump({"hostAddress": "config.plinkra.test", "androidAppID": "com.plinkra.game",
                           "iOSAppID": "com.plinkra.game.ios", "attributionKey": ""}, f)
        cmd += ["--nbsdk-settings", settings, "--config-answers", answers]
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    states = []
    for i in range(steps):
        try:
            with open(os.path.join(dumps, f"{i:04d}.json")) as f:
                states.append(json.load(f))
        except (OSError, ValueError):
            break
    return states


def ads_on_screen(history, kind, closing):
    """(count, seconds each) of the ads of `kind` shown, each from its show to its close."""
    shown, spans = None, []
    for e in history:
        if e["what"] == f"{kind} shown":
            shown = e["t"]
        elif e["what"] == f"{kind} {closing}" and shown is not None:
            spans.append(e["t"] - shown)
            shown = None
    return spans


def summarise(states):
    last = states[-1]
    save = last["save"]
    scored, prev = 0, 0
    for s in states:
        score = s["gv"]["score"]
        if score < prev:
            scored += prev
        prev = score
    scored += prev
    events = last["analytics"]["events"]
    starts = [e for e in events if e.get("type") == "progression" and e.get("status") == "start"]
    skins = sum(sum(save[k]) for k in ("basicBalls", "fancyBalls", "keyBalls", "rewardBalls"))
    history = last["ads"]["history"]
    return {
        "minutes": last["time"]["time"] / 60 if isinstance(last.get("time"), dict) else len(states) * STEP / 60,
        "stagesWon": save["rawLevel"],
        "stagesStarted": len(starts),
        "levels": save["currentLevel"],
        "bosses": last["autoplay"]["visits"]["levelComplete"] - save["currentLevel"],
        "scored": scored,
        "gold": save["gold"],
        "keys": save["keys"],
        "skins": skins,
        "visits": last["autoplay"]["visits"],
        "interstitials": ads_on_screen(history, "interstitial", "dismissed"),
        "rewarded": ads_on_screen(history, "rewarded", "closed"),
        "presses": last["autoplay"]["presses"],
        "tuning": last["tuning"]["variables"],
    }


def secs(spans):
    return f"{len(spans)} ({sum(spans):.0f} s" + (f"; {', '.join(f'{s:.0f}' for s in spans)} s each)" if spans else ")")


def markdown(runs, minutes, seed, answers):
    out = ["# A new player's first ten minutes", "",
           f"Written by `tools/first_minutes.py` (seed {seed}, {minutes:g} minutes of game time from a first start, "
           f"consent accepted; tuning: {'answers from ' + os.path.basename(answers) if answers else 'the defaults'}). "
           "Two players: one goes on through every screen as `autoplay all` does (it takes the ads it is offered on "
           "every second or third visit), one declines every rewarded ad (`autoplay noads`). Both steer with the "
           "bot. Scored: balls that reached the goal, summed over the levels; ads: from the ad SDK's record, each "
           "from shown to closed. Interstitials are not a choice: the placement policy offers them by time played "
           "between levels, so the player who skips the 31 s rewarded ads plays more levels and meets more of them.", "",
           "| | takes ads | declines every ad |", "|---|---|---|"]
    a, n = runs["all"], runs["noads"]
    rows = [("Stages won", "stagesWon"), ("Normal levels completed", "levels"), ("Boss levels completed", "bosses"),
            ("Balls scored", "scored"), ("Gold at the end", "gold"), ("Keys held at the end", "keys"),
            ("Skins owned", "skins")]
    for label, k in rows:
        out.append(f"| {label} | {a[k]:,} | {n[k]:,} |")
    out.append(f"| Interstitial ads | {secs(a['interstitials'])} | {secs(n['interstitials'])} |")
    out.append(f"| Rewarded ads | {secs(a['rewarded'])} | {secs(n['rewarded'])} |")
    for key, label in POPUPS:
        out.append(f"| Shown: {label} | {a['visits'].get(key, 0)} | {n['visits'].get(key, 0)} |")
    out.append(f"| Button presses by the player | {a['presses']} | {n['presses']} |")
    out.append("")
    t = a["tuning"]
    out.append("Tuning in effect (read back from the game): " + ", ".join(
        f"`{k}` {t[k]}" for k in TUNING_SHOWN if k in t) + ".")
    out.append("")
    return "\n".join(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", default=os.path.join(ROOT, "build", "plinkra"))
    ap.add_argument("--minutes", type=float, default=10)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--config-answers")
    ap.add_argument("--nbsdk-settings", help="the configuration service's settings to use with --config-answers")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "first-ten-minutes.md"))
    a = ap.parse_args()
    answers = os.path.abspath(a.config_answers) if a.config_answers else None
    with tempfile.TemporaryDirectory(prefix="plinkra-first-minutes-") as work:
        runs = {}
        for mode in ("all", "noads"):
            states = play(a.exe, mode, a.minutes, a.seed, answers,
                          os.path.abspath(a.nbsdk_settings) if a.nbsdk_settings else None, work)
            if not states:
                raise SystemExit(f"first_minutes: the {mode} play wrote no state")
            runs[mode] = summarise(states)
    with open(a.out, "w") as f:
        f.write(markdown(runs, a.minutes, a.seed, answers))
    print(f"first_minutes: written to {a.out}")


if __name__ == "__main__":
    main()
