#!/usr/bin/env bash
# tick_figures.sh BUILD NATIVE_BUILD [SECONDS]: runs the real BUILD/vororuder.exe under Wine at a
# 10 ms tick in auto mode (a one-line list with Loop) for SECONDS (default 20) and prints how
# regularly the commands arrived at the master of the pseudo-terminal behind its COM port, as
# NATIVE_BUILD/tools/vorsim/vorsim measures them. A measurement, not a test: it fails only when
# the run itself does.
set -euo pipefail
build=$(realpath "$1")
vorsim=$(realpath "$2")/tools/vorsim/vorsim
seconds=${3:-20}
here=$(dirname "$(realpath "$0")")
out=$build/tick-figures
rm -rf "$out"
mkdir -p "$out/work/logs"
cd "$build"
source "$here/wine_session.sh"
start_wine_session "${out#$build/}"

cp "$build/vororuder.exe" "$out/work/vororuder.exe"
printf '01,02,03,04,05,06,07,08\r\n' > "$out/work/tick.cmd"
# COM200: far above the ports the prefix has of its own.
session_background "$vorsim" --link "$WINEPREFIX/dosdevices/com200" --period-ms 10 \
  --command-bytes 8 --json "$out/figures.json" > "$out/vorsim.txt" 2>&1
vorsim_pid=${session_pids[-1]}
for _ in $(seq 50); do [ -L "$WINEPREFIX/dosdevices/com200" ] && break; sleep 0.1; done
run_wine "$build/tests/win32/window_driver.exe" --tick-run "$(winpath "$out/work")" COM200 \
  "$(winpath "$out/work/tick.cmd")" "$seconds" | tr -d '\r'
kill -INT "$vorsim_pid"
wait "$vorsim_pid" 2>/dev/null || true
cat "$out/vorsim.txt"
