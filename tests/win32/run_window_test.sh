#!/usr/bin/env bash
# run_window_test.sh BUILD NATIVE_BUILD: runs the window driver against BUILD/vororuder.exe under
# Wine, in a fresh Wine prefix on a virtual X server; the driver plays the device on a
# pseudo-terminal behind a COM port of the prefix through NATIVE_BUILD/tests/serial_relay. Then
# checks both log files against the bytes the device saw and sent, for the main run and for the
# run that ends at a log-off.
# Pictures of each main state are left in BUILD/window-test/shots/*.png.
set -euo pipefail
build=$(realpath "$1")
relay=$(realpath "$2")/tests/serial_relay
here=$(dirname "$(realpath "$0")")
[ -x "$relay" ] || { echo "no $relay: build the Linux side first" >&2; exit 1; }
out=$build/window-test

rm -rf "$out"
mkdir -p "$out/work/lists" "$out/work/logs" "$out/work/logoff_logs" "$out/shots"
cd "$build"
source "$here/wine_session.sh"
start_wine_session "${out#$build/}"

work=$out/work
cp "$build/vororuder.exe" "$work/vororuder.exe"
cp "$build/vororuder.exe" "$work/noport.exe"
printf '[Com]\r\nPort=COM9\r\n' > "$work/noport.ini"
cp "$build/vororuder.exe" "$work/logoff.exe"
cp "$build/vororuder.exe" "$work/bigini.exe"
head -c 1048577 /dev/zero | tr '\0' ';' > "$work/bigini.ini"
printf '12,34\r\n# two lines, the second after a comment\r\n47\r\n' > "$work/lists/auto.cmds"
cp "$here/../../examples/demo.cmd" "$work/lists/demo.cmd"
echo 'not a command list' > "$work/lists/other.txt"

session_background "$relay" "$WINEPREFIX/dosdevices" "$out/relay.port" > "$out/relay.log" 2>&1
for _ in $(seq 50); do [ -s "$out/relay.port" ] && break; sleep 0.1; done
[ -s "$out/relay.port" ] || { echo "the serial relay did not start, see $out/relay.log" >&2; exit 1; }
export VOR_SERIAL_RELAY_PORT=$(cat "$out/relay.port")

status=0
run_wine "$build/tests/win32/window_driver.exe" "$(winpath "$work")" "$(winpath "$out/shots")" \
  "$(winpath "$out/device")" | tr -d '\r' || status=$?
shots=("$out"/shots/*.bmp)
[ -e "${shots[0]}" ] && python3 "$here/bmp_to_png.py" "${shots[@]}"
python3 "$here/check_logs.py" "$work/logs" "$out/device.rx" "$out/device.tx" || status=1
echo "logoff.exe, logged off while connected:"
python3 "$here/check_logs.py" "$work/logoff_logs" "$out/device-logoff.rx" "$out/device-logoff.tx" ||
  status=1
exit "$status"
