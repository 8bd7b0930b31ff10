#!/usr/bin/env bash
# Records a headless play of each machine (a frame every game second, the
# automation's `record`) and replays it through the renderer on two cores
# with llvmpipe's two rasteriser threads (docs/performance.md, "Real play").
#   bench/run_real_play.sh [GAME_MINUTES] [STAGES...]
# The plays are recorded side by side into $PELMO_REAL_PLAY_DIR (default
# /tmp/pelmo-real-play/STAGE; kept, and reused when PELMO_REUSE_PLAY=1),
# then replayed one after another under `taskset -c 0,1`, in a window of an
# X display (xvfb-run when there is no display; PELMO_REPLAY_VIDEO=offscreen
# uses SDL's offscreen driver instead). Extra options for render_replay go
# in $PELMO_REPLAY_ARGS (for example --levels=2).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${PELMO_BUILD_DIR:-$top/build}
minutes=${1:-30}
shift || true
stages=${*:-1 2 3 4 5 6 7 8 9}
dir=${PELMO_REAL_PLAY_DIR:-/tmp/pelmo-real-play}
mkdir -p "$dir"

# A player's play: pay, watch, swing the Drop arm now and then and turn the
# camera round the machine every five minutes, then back to the front.
play_script() {
  local stage=$1 folder=$2
  printf 'load saisyo\nframes 2\nload stage%s\nframes 2\ncall gui.kesi\nrecord %s\n' "$stage" "$folder"
  for ((m = 1; m <= minutes; m++)); do
    printf 'seconds 40\nclick drop_button\nseconds 12\n'
    if ((m % 5 == 0)); then
      printf 'press turn_button\nseconds 3\nrelease turn_button\nseconds 4\nclick front_button\nseconds 1\n'
    else
      printf 'seconds 8\n'
    fi
  done
}

for stage in $stages; do
  folder=$dir/stage$stage
  if [[ ${PELMO_REUSE_PLAY:-0} == 1 && -s $folder/frames.bin ]]; then continue; fi
  rm -rf "$folder"
  data=$(mktemp -d)
  ( play_script "$stage" "$folder" | "$build/app/pelmo" --headless --seed "$stage" --data-dir "$data" --script - \
      > "$dir/stage$stage.log" 2>&1; rm -rf "$data" ) &
done
wait

replay=("$build/bench/render_replay")
if [[ ${PELMO_REPLAY_VIDEO:-} == offscreen ]]; then
  export SDL_VIDEODRIVER=offscreen
  unset DISPLAY
elif [[ -z ${DISPLAY:-} ]] && command -v xvfb-run >/dev/null; then
  replay=(xvfb-run -a -s "-screen 0 540x960x24" "${replay[@]}")
fi
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
for stage in $stages; do
  echo "## stage $stage"
  # shellcheck disable=SC2086
  taskset -c 0,1 "${replay[@]}" "$dir/stage$stage" ${PELMO_REPLAY_ARGS:-}
  echo
done
