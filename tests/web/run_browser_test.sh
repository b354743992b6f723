#!/usr/bin/env bash
# tests/web/run_browser_test.sh [SITE_DIR] [DATA_DIR]: the web page's ?offline frames in
# a headless Chromium against the native offline record, up to tick 2000.
# Needs the site (scripts/web) and the native build (build/mode13).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
site=$(realpath "${1:-$root/build/site}")
data=$(realpath "${2:-$root/build/data}")
last_tick=2000
record=$(mktemp)
trap 'rm -f "$record"' EXIT
(cd "$data" && MODE13_BACKEND=offline MODE13_RECORD="$record" MODE13_ESC_AT_TICK=$((last_tick + 70)) \
  "$root/build/mode13" a b >/dev/null)
node --experimental-websocket "$root/tests/web/offline_frames.mjs" "$site" "$record" "$last_tick"
