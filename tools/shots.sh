#!/usr/bin/env bash
# Renders the visual review set into docs/shots/ in a virtual X display with Mesa's software GL.
# One shot a line below: NAME WIDTHxHEIGHT then plinkra options. A shot with --script runs the
# script in the window; the script's `screenshot` command takes the picture.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

SHOTS=(
  "demo-phone        540x960   --scene demo --screenshot-at 1.5"
  "demo-tablet       900x1200  --scene demo --screenshot-at 1.5"
  "consent-phone     540x960   --screenshot-at 1.5"
  "consent-tablet    900x1200  --screenshot-at 1.5"
  "start-phone       540x960   --script tools/shots/start.plk"
  "start-tablet      900x1200  --script tools/shots/start.plk"
  "start-returning-phone    540x960  --script tools/shots/start-returning.plk"
  "level-complete-phone      540x960   --script tools/shots/level-complete.plk"
  "level-complete-tablet     900x1200  --script tools/shots/level-complete.plk"
  "out-of-balls-phone        540x960   --script tools/shots/out-of-balls.plk"
  "out-of-balls-tablet       900x1200  --script tools/shots/out-of-balls.plk"
  "present-phone             540x960   --script tools/shots/present.plk"
  "present-tablet            900x1200  --script tools/shots/present.plk"
  "double-multipliers-phone  540x960   --script tools/shots/double-multipliers.plk"
  "double-multipliers-tablet 900x1200  --script tools/shots/double-multipliers.plk"
  "consent-japanese  540x960   --script tools/shots/japanese.plk"
  "consent-chinese   540x960   --script tools/shots/chinese.plk"
  "consent-korean    540x960   --script tools/shots/korean.plk"
  "loader-phone      540x960   --screenshot-at 0.3"
  "collection-basic-phone   540x960  --script tools/shots/collection-basic.plk"
  "collection-fancy-phone   540x960  --script tools/shots/collection-fancy.plk"
  "collection-reward-phone  540x960  --script tools/shots/collection-reward.plk"
  "collection-chests-phone  540x960  --script tools/shots/collection-chests.plk"
  "collection-basic-tablet  900x1200 --script tools/shots/collection-basic.plk"
  "roulette-phone           540x960  --script tools/shots/roulette.plk"
  "chestroom-before-phone   540x960  --script tools/shots/chestroom-before.plk"
  "chestroom-after-phone    540x960  --script tools/shots/chestroom-after.plk"
  "chestroom-before-tablet  900x1200 --script tools/shots/chestroom-before.plk"
  "settings-phone           540x960  --script tools/shots/settings.plk"
  "play-few          540x960   --script tools/shots/play-few.plk"
  "play-boss         540x960   --script tools/shots/play-boss.plk"
  "play-many         540x960   --script tools/shots/play-many.plk"
  "bowl              540x960   --script tools/shots/bowl.plk"
  "entry             540x960   --script tools/shots/entry.plk"
  "bowl-complete     540x960   --script tools/shots/bowl-complete.plk"
  "play-tablet       900x1200  --script tools/shots/play-boss.plk"
  "ad-interstitial-phone    540x960  --script tools/shots/interstitial.plk"
  "ad-rewarded-phone        540x960  --script tools/shots/rewarded.plk"
  "ad-rewarded-close-phone  540x960  --script tools/shots/rewarded-close.plk"
)

only=${1:-}  # a name (or part of one) renders just the matching shots
out="$root/docs/shots"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

render_all() {
  local failed=0
  for line in "${SHOTS[@]}"; do
    read -r name size opts <<<"$line"
    [ -n "$only" ] && [[ "$name" != *"$only"* ]] && continue
    local extra=()
    [[ " $opts " == *" --script "* ]] && extra+=(--windowed)
    # shellcheck disable=SC2086
    if timeout 120 "$root/build/plinkra" --window "$size" --seed 1 --fresh --data-dir "$tmp/$name" \
         --screenshot "$out/$name.png" "${extra[@]}" $opts >"$tmp/$name.out" 2>&1 && [ -s "$out/$name.png" ]; then
      echo "shots: $name ($size)"
    else
      echo "shots: $name FAILED; its output:" >&2
      tail -20 "$tmp/$name.out" >&2
      failed=1
    fi
  done
  return $failed
}

if [ "${1:-}" = "--inside" ]; then
  only=${2:-}
  render_all
  exit $?
fi
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
exec xvfb-run -a -s "-screen 0 1400x1400x24" bash "$0" --inside "$only"
