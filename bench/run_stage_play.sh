#!/usr/bin/env bash
# Plays every stage headless with several seeds side by side and prints one
# line per run, with the run's peak memory (docs/performance.md).
#   bench/run_stage_play.sh [GAME_MINUTES] [SEEDS...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=${PELMO_BUILD_DIR:-$top/build}/bench/stage_play
minutes=${1:-10}
shift || true
seeds=${*:-1 2 3}
out=$(mktemp -d)
for stage in 1 2 3 4 5 6 7 8 9; do
  for seed in $seeds; do
    ( /usr/bin/time -f "peak %M KiB" "$bin" "$stage" "$seed" "$minutes" > "$out/$stage-$seed" 2>&1 ) &
  done
done
wait
for stage in 1 2 3 4 5 6 7 8 9; do
  for seed in $seeds; do
    tr '\n' ' ' < "$out/$stage-$seed"; echo
  done
done
rm -rf "$out"
