#!/usr/bin/env bash
# The Debian package end to end: built by scripts/package, installed with apt-get, the
# installed show run offline for two seconds from an empty folder (it must find
# /usr/share/mode13/data), then removed, also when a step fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
installed=0
finish() {
  status=$?
  if [ "$installed" = 1 ]; then "${sudo_cmd[@]}" apt-get remove -y -qq mode13 >/dev/null || status=1; fi
  rm -rf "$work"
  [ "$status" = 0 ] && echo "package test: passed" || echo "package test: FAILED" >&2
  exit "$status"
}
trap finish EXIT

if dpkg-query -W -f='${Status}' mode13 2>/dev/null | grep -q "install ok installed"; then
  echo "package test: mode13 is installed already; it would be removed at the end" >&2
  exit 1
fi
deb=$("$root/scripts/package" "$work/out" | tail -n 1)
case "$(basename "$deb")" in
  mode13_[0-9]*_*.deb) ;;
  *) echo "package test: unexpected package name $deb" >&2; exit 1 ;;
esac
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2' || { echo "package test: no libsdl2 in Depends" >&2; exit 1; }

installed=1
"${sudo_cmd[@]}" apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }
for f in /usr/bin/mode13 /usr/bin/mode13-capture /usr/bin/mode13-data /usr/share/mode13/data/raw5.xm \
  /usr/share/man/man6/mode13.6 /usr/share/applications/io.github.mode13.desktop \
  /usr/share/icons/hicolor/256x256/apps/io.github.mode13.png /usr/share/metainfo/io.github.mode13.metainfo.xml; do
  [ -f "$f" ] || { echo "package test: $f not installed" >&2; exit 1; }
done

mkdir "$work/empty"
show_status=0
(cd "$work/empty" && MODE13_BACKEND=offline MODE13_ESC_AT_TICK=140 MODE13_RECORD="$work/record.txt" \
  timeout 60 /usr/bin/mode13 a b </dev/null >"$work/show.out" 2>"$work/show.err") || show_status=$?
if [ "$show_status" != 0 ]; then
  echo "package test: /usr/bin/mode13 ended with status $show_status" >&2
  cat "$work/show.out" "$work/show.err" >&2
  exit 1
fi
grep -q '^effect 1 ' "$work/record.txt" || { echo "package test: the show did not start its first effect" >&2; exit 1; }
