#!/usr/bin/env bash
# The game's own frames in a window: plays a machine as bench/run_real_play.sh
# does (pay, watch, the Drop arm now and then), in a 540x960 window of an X
# display at the default quality, on two cores with llvmpipe's two rasteriser
# threads, and prints the frame times of each game minute (the automation's
# `frame-times`) and the run's peak memory (docs/performance.md).
#   bench/run_windowed_play.sh [GAME_MINUTES] [STAGES...]
# $PELMO_BINARY plays another build's game (to measure a change side by side;
# PELMO_FRAME_TIMES=no for a build older than `frame-times`, whose minutes
# are then told by the run's wall time alone); $PELMO_CORES picks the two
# cores (default 0,1). Without a display the run goes under xvfb-run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=${PELMO_BINARY:-${PELMO_BUILD_DIR:-$top/build}/app/pelmo}
minutes=${1:-5}
shift || true
stages=${*:-6}
cores=${PELMO_CORES:-0,1}

times=frame-times
if [[ ${PELMO_FRAME_TIMES:-yes} == no ]]; then times='# no frame-times'; fi

play_script() {
  local stage=$1
  printf 'load saisyo\nframes 2\nload stage%s\nframes 2\ncall gui.kesi\n%s\n' "$stage" "$times"
  for ((m = 1; m <= minutes; m++)); do
    printf 'seconds 40\nclick drop_button\nseconds 20\n%s\n' "$times"
  done
}

run=("$bin")
if [[ -z ${DISPLAY:-} ]]; then
  run=(xvfb-run -a -s "-screen 0 540x960x24" "${run[@]}")
fi
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
for stage in $stages; do
  data=$(mktemp -d)
  script=$(mktemp)
  play_script "$stage" > "$script"
  echo "## stage $stage"
  # The first frame-times answer covers start-up and loading; the rest are
  # one game minute each.
  /usr/bin/time -f "peak %M KiB, %e s wall" taskset -c "$cores" "${run[@]}" --seed "$stage" \
      --data-dir "$data" --script "$script" 2>&1 |
    grep -E '^frames |^peak |^error' | awk '{ if ($1 == "frames") print "minute " (n++) ": " $0; else print }'
  rm -rf "$data" "$script"
done
