#!/usr/bin/env bash
# Instructions a replayed frame costs, counted by callgrind: the steady
# figure on a machine whose timings drift (docs/performance.md, "Real
# play"). Replays a recording at one level twice in a row, once for the
# first frame alone and once for it and the FRAMES frames after it, and
# prints the difference per frame (of 2 x FRAMES), split by where the
# instructions ran. Both runs start alike, so the first frame's work cancels
# out: making every texture shown before it and drawing the still parts'
# picture, which a frame in play does only when they change (counting one
# run of FRAMES frames against two, as this once did, left a first frame's
# work in the figure: about 45M a frame of ten). Split: llvmpipe's
# generated shader code ("shaders", on the rasteriser threads), its driver
# code (triangle setup, binning, rasterising), LLVM (compiling, which
# should be about 0; a shader variant first met after the first frame is
# compiled in one run only, so the figure is also given without it) and the
# rest (the game's code, libc).
#   bench/run_replay_instructions.sh FOLDER [FRAMES] [render_replay options...]
# RENDER_REPLAY names another build's binary, for A/B; both runs go side
# by side, each under valgrind on one core.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
folder=$1
frames=${2:-10}
shift 2 || shift $#
replay=${RENDER_REPLAY:-$top/build/bench/render_replay}
level=${PELMO_REPLAY_LEVEL:-2}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
run=()
[[ -z ${DISPLAY:-} ]] && run=(xvfb-run -a -s "-screen 0 540x960x24")
for count in 1 $((frames + 1)); do
  "${run[@]}" valgrind --tool=callgrind --callgrind-out-file="$out/$count.out" "$replay" "$folder" \
    --levels="$level,$level" --frames="$count" "$@" > "$out/$count.log" 2>&1 &
done
wait
# Functions only: with its sources at hand, callgrind_annotate also prints
# their lines with counts, which would be summed again.
by_place() {
  callgrind_annotate --threshold=100 --auto=no "$1" | sed -n '/file:function/,$p' | sed -n '3,$p' | grep -v '=>' |
    awk '{v = $1; gsub(",", "", v); o = $NF;
          if (o ~ /swrast/) p = "driver"; else if (o ~ /^\[\?\?\?\]$/) p = "shaders";
          else if (o ~ /LLVM/) p = "llvm"; else p = "rest";
          s[p] += v} END {for (k in s) printf "%s %.0f\n", k, s[k]}' | sort
}
join <(by_place "$out/1.out") <(by_place "$out/$((frames + 1)).out") |
  awk -v n="$((2 * frames))" '{d = ($3 - $2) / n; t += d; if ($1 != "llvm") w += d; printf "%s %.1fM, ", $1, d / 1e6}
                      END {printf "all %.1fM instructions a frame (%.1fM without LLVM)\n", t / 1e6, w / 1e6}'
