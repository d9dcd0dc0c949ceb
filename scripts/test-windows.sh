#!/usr/bin/env bash
# test-windows.sh [NATIVE_BUILD_DIR [WINDOWS_BUILD_DIR]]: cross-builds the Qt-free part for
# 64-bit Windows and runs its tests under Wine, in a fresh Wine prefix of its own.
# NATIVE_BUILD_DIR (default build) must hold the Linux build: its tests/serial_relay plays the
# serial devices from the Linux side, on pseudo-terminals that the prefix sees as COM ports.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-env.sh
native=${1:-build}
win=${2:-build-windows}
relay=$native/tests/serial_relay
[ -x "$relay" ] || { echo "no $relay: build $native first (scripts/build.sh $native)" >&2; exit 1; }

scripts/build.sh "$win" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DVOR_WITH_QT=OFF

relay_pid=
stop() {
  set +e
  if [ -n "$relay_pid" ]; then
    kill "$relay_pid" 2> /dev/null
    wait "$relay_pid" 2> /dev/null
  fi
  wine_stop
}
trap stop EXIT
wine_start "$win"

rm -f "$win/serial_relay.port"
"$relay" "$WINEPREFIX/dosdevices" "$win/serial_relay.port" > "$win/serial_relay.log" 2>&1 &
relay_pid=$!
for _ in $(seq 50); do
  [ -s "$win/serial_relay.port" ] && break
  sleep 0.1
done
[ -s "$win/serial_relay.port" ] || { echo "the serial relay did not start, see $win/serial_relay.log" >&2; exit 1; }
export VOR_SERIAL_RELAY_PORT=$(cat "$win/serial_relay.port")

# Each test is a Wine process of its own; more at once only crowd the one server. Now and then
# such a process ends at its start without a word (seen once here, on a pure-logic test): each
# test gets a second try, so a test that fails for real fails twice.
ctest --test-dir "$win" --output-on-failure -j 8 --repeat until-pass:2
