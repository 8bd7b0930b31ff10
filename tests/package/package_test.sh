#!/usr/bin/env bash
# The Debian package, built and unpacked as a player's machine would have it.
#
#   package_test.sh build BUILD_DIR ROOT     cpack the build, check the package, dpkg -x it into ROOT
#   package_test.sh play SOURCE_DIR ROOT     the installed game plays its demo from ROOT's layout
#   package_test.sh serve SOURCE_DIR ROOT    the installed server hands the installed game its promotion
#   package_test.sh validate ROOT            the menu entry, metainfo and manual pages pass their checkers
#
# `build` is the fixture the others need (tests/CMakeLists.txt).
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The installed layout only: nothing points the game at the source tree.
unset PELMO_ASSETS_DIR PELMO_GENERATED_DIR PELMO_SOURCE_DIR
export SDL_AUDIODRIVER=dummy

step=$1
shift
case "$step" in
build)
  build=$1 root=$2
  rm -rf "$root" && mkdir -p "$root/out"
  (cd "$build" && cpack -G DEB -B "$root/out" >"$root/out/cpack.log" 2>&1) || { cat "$root/out/cpack.log" >&2; fail "cpack"; }
  debs=("$root"/out/pelmo_*.deb)
  [ -f "${debs[0]}" ] || fail "no pelmo_*.deb in $root/out"
  deb=${debs[0]}
  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Package)" = pelmo ] || fail "package name $(field Package)"
  [ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture $(field Architecture)"
  depends=$(field Depends)
  # What the programs link (found by dpkg-shlibdeps) and what they open by name.
  for needed in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libcurl4 libsqlite3-0 libepoxy0 libnotify4 \
                libssl3 fonts-noto-cjk libgl1 xdg-utils; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
  done
  grep -q "libbullet" <<<"$depends" || fail "Depends lacks Bullet: $depends"
  app_id=$(dpkg-deb -c "$deb" | sed -n 's|.*/usr/share/applications/\(.*\)\.desktop$|\1|p')
  [ -n "$app_id" ] || fail "no menu entry in the package"
  contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
  for path in ./usr/bin/pelmo ./usr/bin/pelmo-server ./usr/share/pelmo/scenes/saisyo.json \
              ./usr/share/pelmo/scenes/stage9.json ./usr/share/pelmo/templates/66.json \
              ./usr/share/pelmo/generated/atlas.png ./usr/share/pelmo/generated/sounds/catch.wav \
              ./usr/share/pelmo/server/app/pelmo.png ./usr/share/pelmo/server/app/pelmo.txt \
              "./usr/share/metainfo/$app_id.metainfo.xml" ./usr/share/man/man6/pelmo.6.gz \
              ./usr/share/man/man1/pelmo-server.1.gz; do
    grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
  done
  for size in 16 24 32 48 64 128 256 512; do
    icon=./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    grep -qxF "$icon" <<<"$contents" || fail "the package lacks $icon"
  done
  # Nothing of the build machine travels along.
  if grep -q "CMakeFiles\|\.a$\|/include/" <<<"$contents"; then fail "build files in the package"; fi
  dpkg -x "$deb" "$root"
  echo "$deb: $(field Version), $(du -k "$deb" | cut -f1) KiB"
  ;;

play)
  source=$1 root=$2
  data=$(mktemp -d) && trap 'rm -rf "$data"' EXIT
  game=$root/usr/bin/pelmo
  [ "$("$game" --version | head -1)" = "pelmo $(dpkg-deb -f "$root"/out/pelmo_*.deb Version)" ] ||
    fail "--version says $("$game" --version)"
  # From another folder, with the source tree out of reach of its name.
  out=$(cd / && "$game" --headless --data-dir "$data/d" --script "$source/scripts/demo.txt" 2>"$data/err") ||
    { cat "$data/err" >&2; fail "the demo failed"; }
  grep -qx "stage1" <<<"$out" || fail "the demo did not reach stage1: $out"
  # It is the installed copy that is read: a machine taken out of it is gone.
  cp -a "$root/usr" "$data/usr"
  rm "$data/usr/share/pelmo/scenes/stage4.json"
  if printf 'load stage4\n' | "$data/usr/bin/pelmo" --headless --data-dir "$data/d2" --script - >/dev/null 2>"$data/err"; then
    fail "stage4 loaded though the installed copy has none"
  fi
  grep -q "$data/usr/share/pelmo/scenes/stage4.json" "$data/err" || { cat "$data/err" >&2; fail "not read from the installed copy"; }
  printf 'load stage5\nscene\n' | "$data/usr/bin/pelmo" --headless --data-dir "$data/d3" --script - 2>/dev/null |
    grep -qx stage5 || fail "the copied layout does not play"
  ;;

serve)
  source=$1 root=$2
  work=$(mktemp -d)
  server_pid=
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj '/CN=test CA' \
    -keyout "$work/ca.key" -out "$work/ca.pem" 2>/dev/null
  openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj '/CN=localhost' \
    -keyout "$work/server.key" -out "$work/server.csr" 2>/dev/null
  printf 'subjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n' >"$work/ext"
  openssl x509 -req -days 2 -in "$work/server.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" -CAcreateserial \
    -extfile "$work/ext" -out "$work/server.pem" 2>/dev/null
  "$root/usr/bin/pelmo-server" --port 0 --cert "$work/server.pem" --key "$work/server.key" \
    --content "$root/usr/share/pelmo/server" >"$work/server.log" 2>&1 &
  server_pid=$!
  port=
  for _ in $(seq 1 100); do
    port=$(sed -n 's/^listening on \([0-9]*\)$/\1/p' "$work/server.log")
    [ -n "$port" ] && break
    sleep 0.05
  done
  [ -n "$port" ] || { cat "$work/server.log" >&2; fail "the installed server did not start"; }
  out=$(printf 'net-wait\nget senden.hairetu\n' |
        "$root/usr/bin/pelmo" --headless --data-dir "$work/d" --server "https://127.0.0.1:$port" --ca "$work/ca.pem" \
          --script - 2>"$work/err") || { cat "$work/err" >&2; fail "the game's run failed"; }
  expected=$(cut -d, -f1 "$root/usr/share/pelmo/server/app/pelmo.txt")
  grep -q "^$expected," <<<"$out" || fail "the promotion's address is not the installed one: $out"
  grep -q "GET /app/pelmo.png 200" "$work/server.log" || fail "the picture was not served: $(cat "$work/server.log")"
  ;;

validate)
  root=$1
  desktop=("$root"/usr/share/applications/*.desktop)
  desktop-file-validate "${desktop[0]}" || fail "desktop-file-validate"
  # Its program and icon are the package's own.
  exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "${desktop[0]}")
  [ -x "$root/usr/bin/$exec_name" ] || fail "Exec=$exec_name is not an installed program"
  icon=$(sed -n 's/^Icon=//p' "${desktop[0]}")
  [ -f "$root/usr/share/icons/hicolor/48x48/apps/$icon.png" ] || fail "Icon=$icon is not installed"
  metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
  # --no-net: the screenshot's address is not fetched here.
  appstreamcli validate --no-net "${metainfo[0]}" || fail "appstreamcli validate"
  grep -q "<launchable type=\"desktop-id\">$(basename "${desktop[0]}")</launchable>" "${metainfo[0]}" ||
    fail "the metainfo does not launch $(basename "${desktop[0]}")"
  for page in "$root"/usr/share/man/man6/pelmo.6.gz "$root"/usr/share/man/man1/pelmo-server.1.gz; do
    warnings=$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1) || fail "$page does not render"
    [ -z "$warnings" ] || fail "$page: $warnings"
  done
  # Every option the game's help names is in its manual page.
  help=$("$root/usr/bin/pelmo" --help)
  page=$(zcat "$root/usr/share/man/man6/pelmo.6.gz" | sed 's/\\-/-/g')
  for option in $(grep -o -- '--[a-z-]*' <<<"$help" | sort -u); do
    grep -q -- "$option" <<<"$page" || fail "pelmo(6) does not mention $option"
  done
  ;;

*) fail "unknown step $step" ;;
esac
