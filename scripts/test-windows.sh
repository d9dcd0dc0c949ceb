#!/usr/bin/env bash
# test-windows.sh [NATIVE_BUILD_DIR [WINDOWS_BUILD_DIR]]: cross-builds the Qt-free part for
# 64-bit Windows and runs its tests under Wine, in a fresh Wine prefix of its own.
# NATIVE_BUILD_DIR (default build) must hold the Linux build: its tests/serial_relay plays the
# serial devices from the Linux side, on pseudo-terminals that the prefix sees as COM ports.
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build}
win=${2:-build-windows}
relay=$native/tests/serial_relay
[ -x "$relay" ] || { echo "no $relay: build $native first (scripts/build.sh $native)" >&2; exit 1; }

scripts/build.sh "$win" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DVOR_WITH_QT=OFF

# Console programs only: no display, no debug output, no Mono or Gecko offers.
export WINEPREFIX=$PWD/$win/wine-prefix WINEDEBUG=-all DISPLAY= WINEDLLOVERRIDES="mscoree,mshtml="
# Japanese: the program's ANSI code page is then 932, as on the operator's machines, so the
# code-page rules of the logs are seen (Wine takes it from the locale's name alone).
export LC_ALL=ja_JP.UTF-8
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
relay_pid=
# The server is stopped by its own command; it writes its farewell to the log it was given.
stop() {
  [ -n "$relay_pid" ] && kill "$relay_pid" 2>/dev/null && wait "$relay_pid" 2>/dev/null
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}
trap stop EXIT
wineserver -p > "$win/wineserver.log" 2>&1
/usr/lib/wine/wine64 wineboot -i > "$win/wineboot.log" 2>&1

rm -f "$win/serial_relay.port"
"$relay" "$WINEPREFIX/dosdevices" "$win/serial_relay.port" > "$win/serial_relay.log" 2>&1 &
relay_pid=$!
for _ in $(seq 50); do
  [ -s "$win/serial_relay.port" ] && break
  sleep 0.1
done
[ -s "$win/serial_relay.port" ] || { echo "the serial relay did not start, see $win/serial_relay.log" >&2; exit 1; }
export VOR_SERIAL_RELAY_PORT=$(cat "$win/serial_relay.port")

ctest --test-dir "$win" --output-on-failure -j "$(nproc)"
