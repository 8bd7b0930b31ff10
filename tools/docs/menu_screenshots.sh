#!/usr/bin/env bash
# Makes docs/menu-en.png and docs/menu-ja.png: the title screen, the stage
# select and the collection side by side, from a 540x960 window under Xvfb
# with a few prizes of stage 1 collected, halved by png_cut.py.
#   tools/docs/menu_screenshots.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$top/build}/app/pelmo
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prize numbers 1 to 9 caught (counts by prize number; -1: never caught).
progress="-1,2,1,0,3,1,-1,1,1,1$(printf ',%s' $(seq 10 199 | sed 's/.*/-1/'))"
for lang in en ja; do
  cat > "$work/$lang.txt" <<SCRIPT
pref-set A text $progress
load saisyo
frames 20
call senden.koukoku_close
frames 30
screenshot $work/$lang-title.png
call ikerude.daiopen
frames 60
screenshot $work/$lang-select.png
call ikerude.daiclose
frames 30
call ikerude.coleopen
frames 60
screenshot $work/$lang-collection.png
SCRIPT
  xvfb-run -a -s "-screen 0 540x960x24" "$game" --data-dir "$work/data-$lang" --lang "$lang" \
    --script "$work/$lang.txt" > "$work/$lang.log" 2>&1
  python3 "$top/tools/docs/png_cut.py" --join "$top/docs/menu-$lang.png" \
    "$work/$lang-title.png" "$work/$lang-select.png" "$work/$lang-collection.png" --half
done
