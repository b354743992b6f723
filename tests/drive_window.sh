#!/usr/bin/env bash
# Runs a program on a virtual X display of its own and, once its window is up, plays a
# script of actions on it through XTest, as a person at the keyboard would:
#   drive_window.sh 'sleep 1.5; key F12; await stdout.txt loading; key space' program args...
# (await: until the file holds the text, at most 60 s; close: the window manager's
# request to close the window, as a click on its close button sends it; title FILE: the
# window's title into FILE)
# Exits with the program's status (124 when its window never appeared).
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
window=""
for _ in $(seq 300); do
  kill -0 "$program" 2>/dev/null || break
  window=$(xdotool search --name mode13 2>/dev/null | head -1)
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
xdotool windowfocus --sync "$window" 2>/dev/null
IFS=';' read -ra steps <<<"$actions"
for step in "${steps[@]}"; do
  read -ra words <<<"$step"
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
    await)
      for _ in $(seq 600); do
        grep -qF "${words[*]:2}" "${words[1]}" 2>/dev/null && break
        sleep 0.1
      done
      ;;
  esac
done
wait "$program"
