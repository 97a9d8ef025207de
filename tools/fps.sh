#!/usr/bin/env bash
# Frame rate in a 540 x 960 window under Xvfb with Mesa's software GL, as docs/performance.md
# reports it: each case (a script of tools/fps/, or `demo`) run RUNS times (3 by default), the
# presenter's figures per run and their medians. tools/fps.sh [CASE...]; BIN=other/plinkra
# measures another build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${BIN:-$root/build/plinkra}
runs=${RUNS:-3}
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(start play dozens stream bowl complete demo)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
for c in "${cases[@]}"; do
  : >"$tmp/$c"
  for ((i = 0; i < runs; ++i)); do
    load=$(cut -d' ' -f1 /proc/loadavg)
    rc=0
    what=(--windowed --script "$root/tools/fps/$c.plk")
    [ "$c" = demo ] && what=(--scene demo --seconds 6)  # the engine's demo stage: 240 balls, effects
    xvfb-run -a -s "-screen 0 1400x1400x24" "$bin" --window 540x960 --seed 1 --fresh --data-dir "$tmp/data" \
      "${what[@]}" >"$tmp/out" 2>&1 || rc=$?
    [ $rc -eq 0 ] || echo "$c run $((i + 1)): the script failed (status $rc): $(grep -m1 "plinkra:" "$tmp/out" || true)" >&2
    line=$(grep -m1 "Presenter:" "$tmp/out" || true)
    fps=$(sed -n 's/.*(\([0-9.]*\) fps).*/\1/p' <<<"$line")
    frame=$(sed -n 's/.*frame ms median \([0-9.]*\).*/\1/p' <<<"$line")
    cpu=$(sed -n 's/.*CPU of all threads \([0-9.]*\).*/\1/p' <<<"$line")
    p95=$(sed -n 's/.*p95 \([0-9.]*\).*/\1/p' <<<"$line")
    passes=$(sed -n 's/.*; passes CPU ms \(.*\)/; passes CPU ms \1/p' <<<"$line")
    echo "$c run $((i + 1)): load $load, ${fps:-?} fps, frame median ${frame:-?} ms, p95 ${p95:-?} ms, CPU ${cpu:-?} ms a frame$passes"
    [ -n "$fps" ] && echo "$fps $frame $cpu $load" >>"$tmp/$c"
  done
  echo "$c medians: $(cut -d' ' -f1 "$tmp/$c" | median) fps, frame $(cut -d' ' -f2 "$tmp/$c" | median) ms," \
       "CPU $(cut -d' ' -f3 "$tmp/$c" | median) ms a frame, load $(cut -d' ' -f4 "$tmp/$c" | median)"
done
