#!/usr/bin/env bash
# tests/web/run_browser_test.sh [SITE_DIR] [DATA_DIR]: the page on damaged copies of the
# site, each fault named in one line; then the web page's ?offline frames in a headless
# Chromium against the native offline record: up to tick 2000 from the start, and a
# stretch of effect 9; then the page in normal mode, its ticks on the music's clock and
# its canvas against the native pictures; and, in normal mode, effect 9's flashes against
# its W rows by the music heard; and each filter's picture against the capture's.
# MODE13_WEB_SHOTS=PREFIX keeps its screenshots.
# Needs the site (scripts/web) and the native build (build/mode13).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
site=$(realpath "${1:-$root/build/site}")
data=$(realpath "${2:-$root/build/data}")
record=$(mktemp)
frames=$(mktemp -d)
trap 'rm -rf "$record" "$frames"' EXIT

# compare LAST_TICK [KEYS]: the frames up to LAST_TICK, with the viewer keys KEYS pressed.
compare() {
  (cd "$data" && MODE13_BACKEND=offline MODE13_RECORD="$record" MODE13_ESC_AT_TICK=$(($1 + 70)) \
    MODE13_KEYS="${2:-}" "$root/build/mode13" a b >/dev/null)
  node --experimental-websocket "$root/tests/web/offline_frames.mjs" "$site" "$record" "$1" "${2:-}"
}

# A missing or damaged file, a bad address: the page names it and does not start.
node --experimental-websocket "$root/tests/web/damaged_site.mjs" "$site"
compare 2000
# A stretch of effect 9, jumped to at tick 100 (the music starts again at its position).
compare 1500 100:9
# Normal mode: the click to start, then the ticks on the audio clock and the effects they
# say, against every 4th native picture of the first two effects.
(cd "$data" && MODE13_BACKEND=offline MODE13_RECORD="$record" MODE13_ESC_AT_TICK=1400 \
  MODE13_FRAMES_DIR="$frames" MODE13_FRAMES_EVERY=4 "$root/build/mode13" a b >/dev/null)
node --experimental-websocket "$root/tests/web/normal_mode.mjs" "$site" "$record" "$frames" ${MODE13_WEB_SHOTS:-}
# Each filter in the page as in the capture: a frame of effect 7's still start at 960x720.
(cd "$data" && MODE13_BACKEND=offline MODE13_RECORD="$record" MODE13_START_EFFECT=7 MODE13_ESC_AT_TICK=20 \
  "$root/build/mode13" a b >/dev/null)
crc=$(sed -n 's/^frame [0-9]* tick 15 crc \([0-9a-f]*\)$/\1/p' "$record")
for filter in smooth sharp crt; do
  MODE13_ESC_AT_TICK=20 "$root/build/mode13-capture" --from-effect 7 --to-effect 7 --lossless --size 960x720 \
    --filter $filter --no-progress "$data" "$frames/$filter.mkv" >/dev/null 2>&1
  ffmpeg -v error -i "$frames/$filter.mkv" -vf 'select=eq(n\,14)' -frames:v 1 "$frames/$filter.png"
done
node --experimental-websocket "$root/tests/web/filters_alike.mjs" "$site" "$frames" "$crc"
# Flash to beat: the page jumps to effect 9 with the music playing and its flashes are
# timed against its W rows; the native record says where effect 9's music starts.
(cd "$data" && MODE13_BACKEND=offline MODE13_RECORD="$record" MODE13_START_EFFECT=9 MODE13_ESC_AT_TICK=10 \
  "$root/build/mode13" a b >/dev/null)
node --experimental-websocket "$root/tests/web/flash_to_beat.mjs" "$site" "$record"
