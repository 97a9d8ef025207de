#!/usr/bin/env bash
# Captures the game's sound while the bot plays: SDL's disk audio driver writes raw 32-bit float
# stereo at 48 kHz to OUT; the game runs in a virtual display with Mesa's software GL.
#   tools/audio_capture.sh OUT.raw [SECONDS]   then   tools/audio_check.py OUT.raw
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:?usage: audio_capture.sh OUT.raw [SECONDS]}")
seconds=${2:-35}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
rm -f "$out"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out"
xvfb-run -a -s "-screen 0 600x1000x24" \
  "$root/build/plinkra" --autoplay --fresh --data-dir "$data" --seconds "$seconds" --window 540x960 >/dev/null
echo "audio_capture: $(($(stat -c %s "$out") / 8)) frames in $out"
