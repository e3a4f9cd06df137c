#!/usr/bin/env bash
# The running window carries what the menu entry expects: the X11 class named by the
# entry's StartupWMClass, and as its icon the very picture installed as the 128 px
# icon. Run on an X server (run_windowed.sh gives it one).
#
# Usage: window_identity.sh GAME ICON_128_PNG WORK_DIR
# Exit status 77 (skipped) without an X server or the X tools.
set -euo pipefail
game=$1 png=$2 work=$3

[ -n "${DISPLAY:-}" ] || { echo "no X server: skipped"; exit 77; }
for tool in xdotool xprop /usr/bin/convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is missing (scripts/setup): skipped"; exit 77; }
done
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
unset SDL_VIDEO_X11_WMCLASS
"$game" --frames 100000 --fps-cap 30 --log-level warning --data-dir "$work" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

window=$(timeout 60 xdotool search --sync --classname '^crush-derby$' | head -n 1) ||
  fail "no window with the class crush-derby appeared"
class=$(xprop -id "$window" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "crush-derby", "crush-derby"' ] || fail "the window's class is: $class"

# _NET_WM_ICON is width, height, then one ARGB word a pixel, rows from the top. The
# window is mapped before its icon is set: give the game a moment on a busy machine.
for _ in $(seq 60); do
  xprop -id "$window" -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^[^=]*= //; s/, /\n/g' >"$work/window-icon.txt"
  [ "$(wc -l <"$work/window-icon.txt")" -gt 2 ] && break
  sleep 0.5
done
/usr/bin/convert "$png" -depth 8 rgba:- | od -An -v -tu1 -w4 |
  awk 'BEGIN { print 128; print 128 } { printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }' >"$work/png-icon.txt"
[ "$(wc -l <"$work/window-icon.txt")" -gt 2 ] || fail "the window has no icon"
cmp -s "$work/window-icon.txt" "$work/png-icon.txt" ||
  fail "the window's icon is not the installed 128 px icon (first differences: $(diff "$work/png-icon.txt" "$work/window-icon.txt" | head -n 4 | tr '\n' ' '))"
echo "window $window: class crush-derby, icon the same 128 x 128 picture as the menu entry's"
