#!/usr/bin/env bash
# A first look at the program without any equipment: builds it, starts the device simulator
# (answering every command with OK CR LF), and runs a copy of the program, build/demo/
# vororuder-demo, whose settings file beside it points at the simulator. The build's own
# program and its settings stay as they were. When the program ends, the simulator stops and
# shows how regularly commands arrived.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build

demo=build/demo
link=/tmp/vororuder-demo-tty
mkdir -p "$demo/logs"

# Earlier versions of this script left their settings beside the build's program, pointing at
# a device that no longer exists.
if [ -f build/vororuder.ini ] && grep -qx 'Logheader=# vororuder demo' build/vororuder.ini; then
  rm build/vororuder.ini
  echo "removed build/vororuder.ini, left by an earlier demo"
fi

build/tools/vorsim/vorsim --link "$link" --reply 'fixed:OK\r\n' --period-ms 500 \
  > "$demo/vorsim.txt" 2>&1 &
sim=$!
trap 'kill -INT "$sim" 2>/dev/null; wait "$sim" || true; echo; cat "$demo/vorsim.txt"' EXIT
for _ in $(seq 50); do
  [ -L "$link" ] && break
  sleep 0.1
done
[ -L "$link" ] || { echo "the device simulator did not start" >&2; exit 1; }

# The program reads its settings from the file beside it, named after it.
cp build/vororuder "$demo/vororuder-demo"
scripts/write_settings.sh "$demo/vororuder-demo.ini" "$link" 9600 500 "$PWD/$demo/logs" \
  "# vororuder demo"

cat <<TEXT
Device simulator at $link, answering OK CR LF to every command; the program runs as
$demo/vororuder-demo with its settings in $demo/vororuder-demo.ini.
In the window: ファイル(&F) > 接続(&C) connects; Send sends the command in the edit on the next
tick (every 500 ms); "..." loads examples/demo.cmd and Auto sends it line by line.
Logs go to $PWD/$demo/logs.
TEXT
"$demo/vororuder-demo"
