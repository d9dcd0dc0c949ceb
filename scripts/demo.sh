#!/usr/bin/env bash
# A first look at the program without any equipment: builds it, starts the device simulator
# (answering every command with OK CR LF), points the program's settings at it, and runs the
# program. When the program ends, the simulator stops and shows how regularly commands arrived.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build

link=/tmp/vororuder-demo-tty
logs=$PWD/build/demo-logs
mkdir -p "$logs"

build/tools/vorsim/vorsim --link "$link" --reply 'fixed:OK\r\n' --period-ms 500 \
  > build/demo-vorsim.txt 2>&1 &
sim=$!
trap 'kill -INT "$sim" 2>/dev/null; wait "$sim" || true; echo; cat build/demo-vorsim.txt' EXIT
for _ in $(seq 50); do
  [ -L "$link" ] && break
  sleep 0.1
done
[ -L "$link" ] || { echo "the device simulator did not start" >&2; exit 1; }

# The program reads its settings from the file beside it, named after it.
scripts/write_settings.sh build/vororuder.ini "$link" 9600 500 "$logs" "# vororuder demo"

cat <<TEXT
Device simulator at $link, answering OK CR LF to every command; settings in build/vororuder.ini.
In the window: ファイル(&F) > 接続(&C) connects; Send sends the command in the edit on the next
tick (every 500 ms); "..." loads examples/demo.cmd and Auto sends it line by line.
Logs go to $logs.
TEXT
build/vororuder
