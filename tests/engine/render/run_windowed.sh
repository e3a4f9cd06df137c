#!/bin/sh
# Runs a windowed test program on a virtual X server; exit 77 (skipped) without one.
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run not found: skipping"; exit 77; }
exec xvfb-run -a -s "-screen 0 1080x1920x24" "$@"
