#!/usr/bin/env bash
# Instructions a replayed frame costs, counted by callgrind: the steady
# figure on a machine whose timings drift (docs/performance.md, "Real
# play"). Replays FRAMES frames of a recording at one level once and twice
# in a row (the second pass finds every shader variant compiled) and prints
# the difference per frame, split by where the instructions ran: llvmpipe's
# generated shader code ("shaders", on the rasteriser threads), its driver
# code (triangle setup, binning, rasterising), LLVM (compiling, which
# should be about 0) and the rest (the game's code, libc).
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
for levels in "$level" "$level,$level"; do
  "${run[@]}" valgrind --tool=callgrind --callgrind-out-file="$out/$levels.out" "$replay" "$folder" \
    --levels="$levels" --frames="$frames" "$@" > "$out/$levels.log" 2>&1 &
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
join <(by_place "$out/$level.out") <(by_place "$out/$level,$level.out") |
  awk -v n="$frames" '{d = ($3 - $2) / n; t += d; printf "%s %.1fM, ", $1, d / 1e6}
                      END {printf "all %.1fM instructions a frame\n", t / 1e6}'
