#!/bin/sh
# Runs the app for a few frames and checks the screenshot it writes at the end:
# a PNG of the asked size. Usage: screenshot_run.sh APP headless|window WORKDIR
# In window mode the app runs under xvfb-run, and must report a real window;
# without xvfb-run the run is skipped (exit 77).
set -u
app=$1
mode=$2
work=$3
if [ "$mode" = window ] && ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: xvfb-run is not installed (apt-get install xvfb)"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work"
shot="$work/frame.png"
log="$work/log.txt"
set -- "$app" --frames 5 --manual-clock --data "$work/data" --size 320x180 --screenshot "$shot" --log-level log
if [ "$mode" = window ]; then
  # SDL's software renderer: no GL driver needed on the virtual display.
  SDL_RENDER_DRIVER=software xvfb-run -a "$@" --window >"$log" 2>&1
else
  env -u DISPLAY -u WAYLAND_DISPLAY "$@" --headless >"$log" 2>&1
fi
status=$?
cat "$log"
[ "$status" -eq 0 ] || { echo "the app exited with $status"; exit 1; }
if [ "$mode" = window ]; then
  grep -q "drawing in a window" "$log" || { echo "no window was opened"; exit 1; }
fi
[ -s "$shot" ] || { echo "no screenshot at $shot"; exit 1; }
# The PNG signature, then the IHDR chunk's width and height (big-endian).
header=$(od -An -tx1 -N24 "$shot" | tr -d ' \n')
expected="89504e470d0a1a0a0000000d49484452"
[ "$(printf %s "$header" | cut -c1-32)" = "$expected" ] || { echo "not a PNG: $header"; exit 1; }
[ "$(printf %s "$header" | cut -c33-48)" = "00000140000000b4" ] || { echo "not 320 x 180: $header"; exit 1; }
echo "screenshot ok: $shot"
