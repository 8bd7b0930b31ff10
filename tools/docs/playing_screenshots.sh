#!/usr/bin/env bash
# Makes the screenshots of docs/playing.md from a real play: stage 1 with
# seed 1, paid from the start screen, in a 540x960 window under Xvfb. A
# headless run of the same play first finds the half second at which the
# first catch card and the lock's banner show; the windowed runs shoot
# there, and png_cut.py halves or cuts the pictures to keep them small.
#   tools/docs/playing_screenshots.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$top/build}/app/pelmo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cut="python3 $top/tools/docs/png_cut.py"

start=$'load stage1\nframes 10\ncall gui.kesi\n'
{ printf '%s' "$start"
  for _ in $(seq 1 240); do
    echo "seconds 0.5"
    echo "find Canvas/safe/feedback/card1"
    echo "find Canvas/safe/feedback/unlock_banner"
  done; } > "$work/probe.txt"
"$game" --headless --data-dir "$work/probe" --lang en --seed 1 --script "$work/probe.txt" 2>/dev/null > "$work/probe.out"
# The half seconds after paying at which each first shows.
first_half() { grep -E "^$1 " "$work/probe.out" | grep -n " active " | head -1 | cut -d: -f1; }
card=$(first_half card1)
lock=$(first_half unlock_banner)
[ -n "$card" ] && [ -n "$lock" ] || { echo "no catch card or lock banner within 2 minutes" >&2; exit 1; }

for lang in en ja; do
  { printf '%s' "$start"
    echo "seconds $((card / 2)).$((card % 2 * 5))"
    echo "frames 20"
    echo "screenshot $work/catch-$lang.png"
    echo "seconds $(((lock - card) / 2)).$(((lock - card) % 2 * 5))"
    echo "frames 20"
    echo "screenshot $work/lock-$lang.png"; } > "$work/play-$lang.txt"
  xvfb-run -a -s "-screen 0 540x960x24" "$game" --data-dir "$work/$lang" --lang "$lang" --seed 1 \
    --script "$work/play-$lang.txt" > "$work/$lang.log" 2>&1
done
$cut "$work/catch-en.png" "$top/docs/playing-catch-en.png" --half
$cut "$work/lock-ja.png" "$top/docs/playing-lock-ja.png" --half
$cut "$work/catch-ja.png" "$top/docs/playing-card-ja.png" 0 380 540 380
echo "first card after $card half seconds, the lock's banner after $lock"
