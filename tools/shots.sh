#!/usr/bin/env bash
# Renders the visual review set into docs/shots/ in a virtual X display with Mesa's software GL.
# One shot a line below: NAME WIDTHxHEIGHT then plinkra options. A shot with --script runs the
# script in the window; the script's `screenshot` command takes the picture. Moments of play and
# the short collection scripts pass --fixed-frames: a busy machine's slow frames then still show
# what 60 frames a second would, and the random draws (the chests' prizes) fall the same each run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

SHOTS=(
  "demo-phone                 540x960   --scene demo --screenshot-at 1.5"
  "demo-tablet                900x1200  --scene demo --screenshot-at 1.5"
  "consent-phone              540x960   --script tools/shots/consent.plk"
  "consent-tablet             900x1200  --script tools/shots/consent.plk"
  "consent-info-phone         540x960   --script tools/shots/consent-info.plk"
  "consent-info-tablet        900x1200  --script tools/shots/consent-info.plk"
  "consent-options-phone      540x960   --script tools/shots/consent-options.plk"
  "consent-options-tablet     900x1200  --script tools/shots/consent-options.plk"
  "consent-warning-phone      540x960   --script tools/shots/consent-warning.plk"
  "consent-warning-tablet     900x1200  --script tools/shots/consent-warning.plk"
  "consent-japanese           540x960   --script tools/shots/japanese.plk"
  "consent-japanese-tablet    900x1200  --script tools/shots/japanese.plk"
  "consent-chinese            540x960   --script tools/shots/chinese.plk"
  "consent-korean             540x960   --script tools/shots/korean.plk"
  "consent-info-german        540x960   --script tools/shots/consent-info-german.plk"
  "consent-options-russian    540x960   --script tools/shots/consent-options-russian.plk"
  "loader-phone               540x960   --screenshot-at 0.2 --fixed-frames"
  "loader-tablet              900x1200  --screenshot-at 0.2 --fixed-frames"
  "start-phone                540x960   --script tools/shots/start.plk --fixed-frames"
  "start-tablet               900x1200  --script tools/shots/start.plk --fixed-frames"
  "start-small-phone          480x854   --script tools/shots/start.plk --fixed-frames"
  "start-big-phone            1440x2560 --script tools/shots/start.plk --fixed-frames"
  "start-returning-phone      540x960   --script tools/shots/start-returning.plk --fixed-frames"
  "start-returning-tablet     900x1200  --script tools/shots/start-returning.plk --fixed-frames"
  "settings-phone             540x960   --script tools/shots/settings.plk"
  "settings-tablet            900x1200  --script tools/shots/settings.plk"
  "settings-german              540x960   --script tools/shots/settings-german.plk"
  "start-german                 540x960   --script tools/shots/start-german.plk --fixed-frames"
  "level-complete-german        540x960   --script tools/shots/level-complete-german.plk --fixed-frames"
  "settings-russian             540x960   --script tools/shots/settings-russian.plk"
  "start-russian                540x960   --script tools/shots/start-russian.plk --fixed-frames"
  "level-complete-russian       540x960   --script tools/shots/level-complete-russian.plk --fixed-frames"
  "settings-japanese            540x960   --script tools/shots/settings-japanese.plk"
  "start-japanese               540x960   --script tools/shots/start-japanese.plk --fixed-frames"
  "level-complete-japanese      540x960   --script tools/shots/level-complete-japanese.plk --fixed-frames"
  "settings-german-tablet      900x1200  --script tools/shots/settings-german.plk"
  "start-german-tablet         900x1200  --script tools/shots/start-german.plk --fixed-frames"
  "level-complete-german-tablet 900x1200 --script tools/shots/level-complete-german.plk --fixed-frames"
  "settings-russian-tablet      900x1200  --script tools/shots/settings-russian.plk"
  "start-russian-tablet         900x1200  --script tools/shots/start-russian.plk --fixed-frames"
  "level-complete-russian-tablet 900x1200 --script tools/shots/level-complete-russian.plk --fixed-frames"
  "settings-japanese-tablet      900x1200  --script tools/shots/settings-japanese.plk"
  "start-japanese-tablet         900x1200  --script tools/shots/start-japanese.plk --fixed-frames"
  "level-complete-japanese-tablet 900x1200 --script tools/shots/level-complete-japanese.plk --fixed-frames"
  "debug-menu-phone           540x960   --script tools/shots/debug-menu.plk --debug"
  "debug-menu-tablet          900x1200  --script tools/shots/debug-menu.plk --debug"
  "purchase-phone             540x960   --script tools/shots/purchase.plk"
  "purchase-tablet            900x1200  --script tools/shots/purchase.plk"
  "processing-phone           540x960   --script tools/shots/processing.plk"
  "processing-tablet          900x1200  --script tools/shots/processing.plk"
  "skip-level-phone           540x960   --script tools/shots/skip-level.plk"
  "skip-level-tablet          900x1200  --script tools/shots/skip-level.plk"
  "level-complete-phone       540x960   --script tools/shots/level-complete.plk"
  "level-complete-tablet      900x1200  --script tools/shots/level-complete.plk"
  "out-of-balls-phone         540x960   --script tools/shots/out-of-balls.plk"
  "out-of-balls-tablet        900x1200  --script tools/shots/out-of-balls.plk"
  "present-phone              540x960   --script tools/shots/present.plk"
  "present-tablet             900x1200  --script tools/shots/present.plk"
  "present-open-phone         540x960   --script tools/shots/present-open.plk"
  "present-open-tablet        900x1200  --script tools/shots/present-open.plk"
  "double-multipliers-phone   540x960   --script tools/shots/double-multipliers.plk"
  "double-multipliers-tablet  900x1200  --script tools/shots/double-multipliers.plk"
  "remove-ads-popup-phone     540x960   --script tools/shots/remove-ads-popup.plk --nbsdk-settings tools/shots/fixtures/settings.json --config-answers tools/shots/fixtures/remove-ads.json"
  "remove-ads-popup-tablet    900x1200  --script tools/shots/remove-ads-popup.plk --nbsdk-settings tools/shots/fixtures/settings.json --config-answers tools/shots/fixtures/remove-ads.json"
  "collection-basic-phone     540x960   --script tools/shots/collection-basic.plk --fixed-frames"
  "collection-basic-tablet    900x1200  --script tools/shots/collection-basic.plk --fixed-frames"
  "collection-fancy-phone     540x960   --script tools/shots/collection-fancy.plk --fixed-frames"
  "collection-fancy-tablet    900x1200  --script tools/shots/collection-fancy.plk --fixed-frames"
  "collection-reward-phone    540x960   --script tools/shots/collection-reward.plk --fixed-frames"
  "collection-reward-tablet   900x1200  --script tools/shots/collection-reward.plk --fixed-frames"
  "collection-chests-phone    540x960   --script tools/shots/collection-chests.plk --fixed-frames"
  "collection-chests-tablet   900x1200  --script tools/shots/collection-chests.plk --fixed-frames"
  "need-gold-phone            540x960   --script tools/shots/need-gold.plk --fixed-frames"
  "need-gold-tablet           900x1200  --script tools/shots/need-gold.plk --fixed-frames"
  "roulette-phone             540x960   --script tools/shots/roulette.plk --fixed-frames"
  "roulette-tablet            900x1200  --script tools/shots/roulette.plk --fixed-frames"
  "chestroom-before-phone     540x960   --script tools/shots/chestroom-before.plk --fixed-frames"
  "chestroom-before-tablet    900x1200  --script tools/shots/chestroom-before.plk --fixed-frames"
  "chestroom-after-phone      540x960   --script tools/shots/chestroom-after.plk --fixed-frames"
  "chestroom-after-tablet     900x1200  --script tools/shots/chestroom-after.plk --fixed-frames"
  "new-ball-phone             540x960   --script tools/shots/new-ball.plk --fixed-frames"
  "new-ball-tablet            900x1200  --script tools/shots/new-ball.plk --fixed-frames"
  "play-few                   540x960   --script tools/shots/play-few.plk --fixed-frames"
  "play-few-tablet            900x1200  --script tools/shots/play-few.plk --fixed-frames"
  "play-many                  540x960   --script tools/shots/play-many.plk --fixed-frames"
  "play-many-tablet           900x1200  --script tools/shots/play-many.plk --fixed-frames"
  "play-normal                540x960   --script tools/shots/play-normal.plk --fixed-frames"
  "play-normal-tablet         900x1200  --script tools/shots/play-normal.plk --fixed-frames"
  "play-mechanisms            540x960   --script tools/shots/play-mechanisms.plk --fixed-frames"
  "play-movers                540x960   --script tools/shots/play-movers.plk --fixed-frames"
  "bowl                       540x960   --script tools/shots/bowl.plk --fixed-frames"
  "bowl-tablet                900x1200  --script tools/shots/bowl.plk --fixed-frames"
  "entry                      540x960   --script tools/shots/entry.plk --fixed-frames"
  "entry-tablet               900x1200  --script tools/shots/entry.plk --fixed-frames"
  "bowl-complete              540x960   --script tools/shots/bowl-complete.plk --fixed-frames"
  "bowl-complete-tablet       900x1200  --script tools/shots/bowl-complete.plk --fixed-frames"
  "play-boss                  540x960   --script tools/shots/play-boss.plk --fixed-frames"
  "play-tablet                900x1200  --script tools/shots/play-boss.plk --fixed-frames"
  "play-small-phone           480x854   --script tools/shots/play-boss.plk --fixed-frames"
  "play-big-phone             1440x2560 --script tools/shots/play-boss.plk --fixed-frames"
  "ad-interstitial-phone      540x960   --script tools/shots/interstitial.plk"
  "ad-interstitial-tablet     900x1200  --script tools/shots/interstitial.plk"
  "ad-rewarded-phone          540x960   --script tools/shots/rewarded.plk"
  "ad-rewarded-tablet         900x1200  --script tools/shots/rewarded.plk"
  "ad-rewarded-close-phone    540x960   --script tools/shots/rewarded-close.plk"
  "ad-rewarded-close-tablet   900x1200  --script tools/shots/rewarded-close.plk"
)

# Every screen again in German, Russian and Japanese: the phone script with the language switched
# right after the consent popup, written to build/shot-scripts/ when the shots run.
LOCALISED=(
  "out-of-balls        --script tools/shots/out-of-balls.plk"
  "double-multipliers  --script tools/shots/double-multipliers.plk"
  "present             --script tools/shots/present.plk"
  "present-open        --script tools/shots/present-open.plk"
  "collection-basic    --script tools/shots/collection-basic.plk --fixed-frames"
  "chestroom-before    --script tools/shots/chestroom-before.plk --fixed-frames"
  "new-ball            --script tools/shots/new-ball.plk --fixed-frames"
  "need-gold           --script tools/shots/need-gold.plk --fixed-frames"
  "skip-level          --script tools/shots/skip-level.plk"
  "remove-ads-popup    --script tools/shots/remove-ads-popup.plk --nbsdk-settings tools/shots/fixtures/settings.json --config-answers tools/shots/fixtures/remove-ads.json"
)
scripts="$root/build/shot-scripts"
for line in "${LOCALISED[@]}"; do
  read -r base opts <<<"$line"
  for pair in german:de russian:ru japanese:ja; do
    SHOTS+=("$base-${pair%%:*} 540x960 ${opts/tools\/shots\/$base.plk/$scripts/$base-${pair%%:*}.plk}")
  done
done

# Writes the localised scripts: each base script with `language CODE` after its consent click.
write_localised() {
  mkdir -p "$scripts"
  for line in "${LOCALISED[@]}"; do
    read -r base _ <<<"$line"
    for pair in german:de russian:ru japanese:ja; do
      sed "0,/^click consentPlay/s//click consentPlay\nlanguage ${pair##*:}/" "tools/shots/$base.plk" \
        >"$scripts/$base-${pair%%:*}.plk"
    done
  done
}

only=("$@")  # names (or parts of them): render just the shots that match one
out="$root/docs/shots"
mkdir -p "$out"

render_one() {
  local name=$1 size=$2 opts=$3 extra=()
  [[ " $opts " == *" --script "* ]] && extra+=(--windowed)
  # The picture lands in docs/shots/ only from a run that passed: a failed script keeps the last good one.
  # shellcheck disable=SC2086
  if timeout 420 "$root/build/plinkra" --window "$size" --seed 1 --fresh --data-dir "$tmp/$name" \
       --screenshot "$tmp/$name.png" "${extra[@]}" $opts >"$tmp/$name.out" 2>&1 && [ -s "$tmp/$name.png" ]; then
    mv "$tmp/$name.png" "$out/$name.png"
    echo "shots: $name ($size)"
  else
    echo "shots: $name FAILED; its output:" >&2
    tail -20 "$tmp/$name.out" >&2
    return 1
  fi
}

# Shots run side by side in the one display (SHOTS_JOBS at a time); each reads its own frames back.
render_all() {
  local failed=0 running=0 jobs=${SHOTS_JOBS:-4}
  for line in "${SHOTS[@]}"; do
    read -r name size opts <<<"$line"
    if [ ${#only[@]} -gt 0 ]; then
      local hit=0
      for o in "${only[@]}"; do if [[ "$name" == *"$o"* ]]; then hit=1; fi; done
      [ $hit -eq 1 ] || continue
    fi
    if [ "$running" -ge "$jobs" ]; then
      wait -n || failed=1
      running=$((running - 1))
    fi
    render_one "$name" "$size" "$opts" &
    running=$((running + 1))
  done
  while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
  done
  return $failed
}

if [ "${1:-}" = "--inside" ]; then
  shift
  only=("$@")
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  write_localised
  render_all
  exit $?
fi
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
exec xvfb-run -a -s "-screen 0 1600x2700x24" bash "$0" --inside "${only[@]}"
