#!/usr/bin/env bash
# Runs a program with its sound going to a PulseAudio server of its own, and records what
# the server played:
#   with_pulse.sh RECORDING program args...
# The server runs in a fresh folder (its socket, runtime and state there; HOME and
# XDG_RUNTIME_DIR point at it), with one null sink, "mode13"; the program gets
# SDL_AUDIODRIVER=pulseaudio and PULSE_SERVER; the sink's monitor is recorded into
# RECORDING as raw signed 16-bit little-endian stereo at 44100 Hz, from before the
# program starts until after it ends.
# Exits with the program's status; 121 when the server did not start within 5 s, 122 when
# nothing was recorded within 5 s more, each with a line on stderr saying so. The server
# and the streams are stopped however this ends.
set -u
recording=$1
shift

folder=$(mktemp -d /tmp/mode13-pulse.XXXXXX)
socket=$folder/native
server=""
silence=""
recorder=""

# A process asked to end, then killed if it has not within a second.
stop() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null
  for _ in $(seq 20); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.05
  done
  kill -9 "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}
finish() {
  stop "$recorder"
  stop "$silence"
  stop "$server"
  rm -rf "$folder"
}
trap finish EXIT
trap 'exit 130' INT TERM

# Through env, so that $! is the server's or a stream's own process, not a subshell's.
in_folder=(env HOME="$folder" XDG_RUNTIME_DIR="$folder" PULSE_SERVER="unix:$socket")

# Root may run a user's server (it warns); -n: no default script, only these modules.
# Anyone on the socket may play: the folder is the test's own.
"${in_folder[@]}" pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --log-target=file:"$folder/server.log" \
  --load="module-null-sink sink_name=mode13 rate=44100 channels=2" \
  --load="module-native-protocol-unix socket=$socket auth-anonymous=1" &
server=$!
for _ in $(seq 50); do
  "${in_folder[@]}" pactl info >/dev/null 2>&1 && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if ! "${in_folder[@]}" pactl info >/dev/null 2>&1; then
  echo "with_pulse: the sound server did not start within 5 s:" >&2
  tail -5 "$folder/server.log" >&2 2>/dev/null
  exit 121
fi

# A stream of zeros keeps the sink running from now on (an idle null sink renders nothing,
# its monitor neither): the recording then follows the server's clock throughout, and a
# stretch the program failed to fill is heard as silence, not left out.
"${in_folder[@]}" pacat --playback --raw --format=s16le --rate=44100 --channels=2 /dev/zero &
silence=$!
"${in_folder[@]}" parec -d mode13.monitor --latency-msec=20 --raw --format=s16le --rate=44100 --channels=2 >"$recording" &
recorder=$!
# Ready when the first of the recording has arrived (here about a second after the streams
# connect).
for _ in $(seq 50); do
  [ -s "$recording" ] && break
  if ! kill -0 "$recorder" 2>/dev/null || ! kill -0 "$silence" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ ! -s "$recording" ]; then
  echo "with_pulse: nothing recorded from the sound server within 5 s" >&2
  exit 122
fi

SDL_AUDIODRIVER=pulseaudio PULSE_SERVER=unix:$socket "$@"
status=$?
sleep 0.3  # what the server still had queued reaches the monitor
exit $status
