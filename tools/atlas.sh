#!/usr/bin/env bash
# Renders every stage from the game camera in a virtual X display (Mesa's software GL) and lays
# the pictures out in docs/stages-atlas.png: three designs (a, b, c) a row, then the bosses.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
size=${ATLAS_CELL:-216x384}
if [ "${1:-}" != "--inside" ]; then
  export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
  exec xvfb-run -a -s "-screen 0 1400x1400x24" bash "$0" --inside
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
stages=()
for d in $(seq 0 17); do for l in a b c; do stages+=("World$d$l"); done; done
for b in $(seq 0 19); do stages+=("Boss$b"); done
for s in "${stages[@]}"; do
  printf 'wait until screens.consent.shown == true within 20s\nclick consentPlay\nwait 1 frame\nstage %s 1\nwait 0.3s\nscreenshot\n' "$s" > "$tmp/$s.plk"
  timeout 120 "$root/build/plinkra" --window "$size" --seed 1 --fresh --data-dir "$tmp/$s" --windowed \
    --script "$tmp/$s.plk" --screenshot "$tmp/$s.png" >"$tmp/$s.out" 2>&1 || { echo "atlas: $s FAILED" >&2; tail -5 "$tmp/$s.out" >&2; exit 1; }
done
python3 "$root/tools/atlas.py" "$root/docs/stages-atlas.png" 9 "${stages[@]/#/$tmp/}"
echo "atlas: docs/stages-atlas.png"
