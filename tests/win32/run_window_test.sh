#!/usr/bin/env bash
# run_window_test.sh BUILD NATIVE_BUILD: runs the window driver against BUILD/vororuder.exe under
# Wine, in a fresh Wine prefix on a virtual X server; the driver plays the device on a
# pseudo-terminal behind a COM port of the prefix through NATIVE_BUILD/tests/serial_relay. Then
# checks both log files against the bytes the device saw and sent.
# Pictures of each main state are left in BUILD/window-test/shots/*.png.
set -euo pipefail
build=$(realpath "$1")
relay=$(realpath "$2")/tests/serial_relay
here=$(dirname "$(realpath "$0")")
[ -x "$relay" ] || { echo "no $relay: build the Linux side first" >&2; exit 1; }
out=$build/window-test
wine=/usr/lib/wine/wine64
reply='ab c'

rm -rf "$out"
mkdir -p "$out/work/lists" "$out/work/logs" "$out/shots"
export WINEPREFIX=$out/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Japanese, as on the operators' machines: code page 932, Japanese system dialogs (Wine takes
# them from the locale's name alone, so it need not be installed; the shell itself keeps its own).
run_wine() { env LC_ALL=ja_JP.UTF-8 "$wine" "$@"; }

Xvfb_pid=""
relay_pid=""
cleanup() {
  [ -n "$relay_pid" ] && kill "$relay_pid" 2>/dev/null || true
  "${wine%64}server64" -k 2>/dev/null || true
  [ -n "$Xvfb_pid" ] && kill "$Xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

# A display of our own: the first free number from 90 on.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
Xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

run_wine wineboot -i >/dev/null 2>&1
reg() { run_wine reg add "$@" /f >/dev/null; }
# The dialogs' faces exist only on Windows: the installed IPA faces stand in.
reg 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ ゴシック' /t REG_SZ /d IPAGothic
reg 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS UI Gothic' /t REG_SZ /d IPAPGothic
# One desktop window that Wine draws itself, captions and frames included, for the pictures.
reg 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default
reg 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 800x600
"${wine%64}server64" -w

work=$out/work
cp "$build/vororuder.exe" "$work/vororuder.exe"
cp "$build/vororuder.exe" "$work/noport.exe"
printf '[Com]\r\nPort=COM9\r\n' > "$work/noport.ini"
printf '12,34\r\n# two lines, the second after a comment\r\n47\r\n' > "$work/lists/auto.cmds"
cp "$here/../../examples/demo.cmd" "$work/lists/demo.cmd"
echo 'not a command list' > "$work/lists/other.txt"

"$relay" "$WINEPREFIX/dosdevices" "$out/relay.port" > "$out/relay.log" 2>&1 &
relay_pid=$!
for _ in $(seq 50); do [ -s "$out/relay.port" ] && break; sleep 0.1; done
[ -s "$out/relay.port" ] || { echo "the serial relay did not start, see $out/relay.log" >&2; exit 1; }
export VOR_SERIAL_RELAY_PORT=$(cat "$out/relay.port")

winpath() { run_wine winepath -w "$1" 2>/dev/null | tr -d '\r'; }
status=0
run_wine "$build/tests/win32/window_driver.exe" "$(winpath "$work")" "$(winpath "$out/shots")" \
  "$(winpath "$out/device_rx.bin")" | tr -d '\r' || status=$?
shots=("$out"/shots/*.bmp)
[ -e "${shots[0]}" ] && python3 "$here/bmp_to_png.py" "${shots[@]}"
python3 "$here/check_logs.py" "$work/logs" "$out/device_rx.bin" "$reply" || status=1
exit "$status"
