#!/usr/bin/env bash
# Runs a program on a virtual X display of its own and, once its window is up, plays a
# script of actions on it through XTest, as a person at the keyboard would:
#   drive_window.sh 'sleep 1.5; key F12; await stdout.txt loading; key space' program args...
# (await: until the file holds the text, at most 60 s; close: the window manager's
# request to close the window, as a click on its close button sends it; title FILE: the
# window's title into FILE; record PREFIX SECONDS: for that long, the window (best small:
# 320x200) grabbed 250 times a second, each grab's time on the wall clock and mean brightness into
# PREFIX.video, and where PULSE_SERVER is set, the sound server's mix (its sink "mode13")
# into PREFIX.raw, 16-bit stereo at 44100 Hz, with each block's wall-clock time in
# PREFIX.sound); move X Y: the pointer to (X, Y) in the window; pointer FILE: "hidden"
# into FILE when the pointer shows no pixel, else "shown"; replace SOURCE FILE: a copy of
# SOURCE written beside FILE and renamed over it, as an editor saves). The window is looked up again
# for every action.
# Exits with the program's status; 124 when its window never appeared, 125 when the
# display did not start, 126 when an await timed out or the program did not end within
# DRIVE_WINDOW_TIMEOUT seconds (default 120) after the last action; each with a line on
# stderr saying so.
set -u
actions=$1
shift

# The server picks a free display number itself and tells it: no two runs share one. It
# stays up between clients (a reset as the last one leaves refuses the next for a moment).
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$number_file" 2>/dev/null &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$number_file"' EXIT
for _ in $(seq 600); do
  [ -s "$number_file" ] && break
  sleep 0.05
done
if [ ! -s "$number_file" ]; then
  echo "drive_window: the virtual display did not start" >&2
  exit 125
fi
export DISPLAY=":$(head -1 "$number_file")"

"$@" &
program=$!

# The program's window as it is now: visible, of this program (a window found before
# SDL has settled may be replaced).
find_window() { xdotool search --onlyvisible --pid "$program" --name mode13 2>/dev/null | tail -1; }

give_up() {
  echo "drive_window: $1" >&2
  kill "$program" 2>/dev/null
  sleep 1
  kill -9 "$program" 2>/dev/null
  wait "$program" 2>/dev/null
  exit 126
}

# record WINDOW PREFIX SECONDS (see above). One ffmpeg takes both, so that both carry its
# wall-clock stamps.
record() {
  local X Y WIDTH HEIGHT sound=()
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  [ -n "${PULSE_SERVER:-}" ] &&
    sound=(-f pulse -sample_rate 44100 -channels 2 -fragment_size 1024 -i mode13.monitor -map 1:a -af ashowinfo -f s16le -ar 44100 -ac 2 "$2.raw")
  timeout -s INT -k 5 "$3" ffmpeg -nostdin -nostats -hide_banner -loglevel info -copyts \
    -f x11grab -framerate 250 -video_size "${WIDTH}x$HEIGHT" -grab_x "$X" -grab_y "$Y" -draw_mouse 0 -i "$DISPLAY" "${sound[@]:0:10}" \
    -map 0:v -vf "signalstats,metadata=print:key=lavfi.signalstats.YAVG:file=$2.video" -f null - \
    "${sound[@]:10}" 2>"$2.sound"
}

window=""
for _ in $(seq 300); do
  kill -0 "$program" 2>/dev/null || break
  window=$(find_window)
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  if kill -0 "$program" 2>/dev/null; then
    echo "drive_window: no window appeared" >&2
    kill "$program"
    wait "$program"
    exit 124
  fi
  wait "$program"
  exit
fi
timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null
IFS=';' read -ra steps <<<"$actions"
for step in "${steps[@]}"; do
  read -ra words <<<"$step"
  case "${words[0]:-}" in key | title | close | record | move) window=$(find_window) ;; esac
  case "${words[0]:-}" in
    sleep) sleep "${words[1]}" ;;
    key) xdotool key "${words[1]}" ;;
    title) /usr/bin/python3 - "$window" >"${words[1]}" <<'PY'
import sys
from Xlib import display
d = display.Display()
w = d.create_resource_object("window", int(sys.argv[1]))
from Xlib import X, Xatom
name = w.get_full_property(Xatom.WM_NAME, X.AnyPropertyType)
print(name.value.decode("utf-8", "replace") if name else "")
PY
      ;;
    close) /usr/bin/python3 - "$window" <<'PY'
import sys
from Xlib import X, display, protocol
d = display.Display()
w = d.create_resource_object("window", int(sys.argv[1]))
protocols, delete = d.intern_atom("WM_PROTOCOLS"), d.intern_atom("WM_DELETE_WINDOW")
w.send_event(protocol.event.ClientMessage(window=w, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0])))
d.flush()
PY
      ;;
    record) record "$window" "${words[1]}" "${words[2]}" ;;
    replace) cp -- "${words[1]}" "${words[2]}.saving" && mv -f -- "${words[2]}.saving" "${words[2]}" ;;
    move) xdotool mousemove --window "$window" "${words[1]}" "${words[2]}" ;;
    pointer) /usr/bin/python3 - >"${words[1]}" <<'PY'
from Xlib import display
d = display.Display()
d.xfixes_query_version()  # the extension answers once its version is asked
image = d.xfixes_get_cursor_image(None)
print("shown" if any(pixel >> 24 for pixel in image.cursor_image) else "hidden")
PY
      ;;
    await)
      found=""
      for _ in $(seq 600); do
        grep -qF "${words[*]:2}" "${words[1]}" 2>/dev/null && found=1 && break
        kill -0 "$program" 2>/dev/null || break
        sleep 0.1
      done
      [ -n "$found" ] || give_up "\"${words[*]:2}\" never appeared in ${words[1]}"
      ;;
  esac
done
for _ in $(seq $((${DRIVE_WINDOW_TIMEOUT:-120} * 10))); do
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$program" 2>/dev/null && give_up "the program did not end within ${DRIVE_WINDOW_TIMEOUT:-120} s of the last action"
wait "$program"
