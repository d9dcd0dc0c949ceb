#!/usr/bin/env bash
# bench.sh [--quick] [--build-dir DIR]: measures what a plain program, a naive script and the
# system itself achieve for a periodic sender and a receiver on a pseudo-terminal (and the
# program's own figures, once bench/program_driver is built), prints a table, and keeps every
# figure as JSON in DIR/bench/results/<date-time>/ (DIR: build). --quick runs every part briefly.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
quick=0
while (($#)); do
  case $1 in
    --quick) quick=1 ;;
    --build-dir) build=${2:?--build-dir needs a folder}; shift ;;
    *) echo "usage: scripts/bench.sh [--quick] [--build-dir DIR]" >&2; exit 2 ;;
  esac
  shift
done

scripts/setup.sh
scripts/build.sh "$build"

steps=(1 10 100)
if ((quick)); then
  sender_s=3 cyclictest_s=3 pyserial_s=3 flood_s=3 program_tick_s=3 program_s=3 min_time=0.05
  wine_s=3
  disconnects=50
else
  # About five minutes in all, the Windows section under Wine included.
  sender_s=20 cyclictest_s=10 pyserial_s=10 flood_s=10 program_tick_s=20 program_s=10 min_time=0.5
  wine_s=10
  disconnects=100
fi

started=$SECONDS
results=$build/bench/results/$(date +%Y%m%d-%H%M%S)
mkdir -p "$results"
ln -sfn "$(basename "$results")" "$build/bench/results/latest"
cat > "$results/meta.json" <<JSON
{"quick": $( ((quick)) && echo true || echo false ), "steps": [$(IFS=,; echo "${steps[*]}")],
 "sender_s": $sender_s, "cyclictest_s": $cyclictest_s, "pyserial_s": $pyserial_s,
 "flood_s": $flood_s, "program_tick_s": $program_tick_s, "program_s": $program_s,
 "disconnects": $disconnects,
 "host": "$(uname -n)", "kernel": "$(uname -r)", "cpus": $(nproc)}
JSON

vorsim=$build/tools/vorsim/vorsim
link=/tmp/vororuder-bench-tty-$$
sim_pid=
trap '[ -n "$sim_pid" ] && kill -INT "$sim_pid" 2>/dev/null; wait; ! declare -F wine_stop > /dev/null || wine_stop' EXIT

note() { printf '%s\n' "$*" >&2; }

# start_vorsim NAME [vorsim options...]: the device at $link, its figures in NAME.json.
start_vorsim() {
  local name=$1
  shift
  rm -f "$link"
  "$vorsim" --link "$link" --json "$results/$name.json" --intervals "$results/$name.intervals" \
    "$@" > "$results/$name.txt" 2>&1 &
  sim_pid=$!
  for _ in $(seq 50); do
    [ -L "$link" ] && return 0
    sleep 0.1
  done
  note "vorsim did not come up, see $results/$name.txt"
  exit 1
}

# stop_vorsim: ends a device that runs until stopped; finish_vorsim: waits for one with a duration.
stop_vorsim() {
  kill -INT "$sim_pid"
  finish_vorsim
}
finish_vorsim() {
  wait "$sim_pid"
  sim_pid=
}

measure_reference_sender() {
  for step in "${steps[@]}"; do
    note "reference sender, Step $step ms, ${sender_s} s"
    start_vorsim "ref_sender_$step" --period-ms "$step" --command-bytes 4
    "$build/bench/ref_sender" "$link" "$step" "$sender_s" > "$results/ref_sender_$step.log"
    stop_vorsim
  done
}

measure_cyclictest() {
  if ! command -v cyclictest > /dev/null; then
    note "cyclictest not installed: skipped"
    return
  fi
  # Untuned, like the other senders: no real-time priority, no power-management request.
  for step in "${steps[@]}"; do
    note "cyclictest, interval $step ms, ${cyclictest_s} s"
    cyclictest -q -D "$cyclictest_s" -i $((step * 1000)) -h 100000 --histfile=/dev/null \
      --default-system --json="$results/cyclictest_$step.json" > "$results/cyclictest_$step.log" 2>&1
  done
}

measure_pyserial() {
  local py=
  for candidate in python3 /usr/bin/python3; do
    if "$candidate" -I -c 'import serial; serial.Serial' 2> /dev/null; then
      py=$candidate
      break
    fi
  done
  if [ -z "$py" ]; then
    note "no python3 with pyserial: pyserial sender skipped"
    return
  fi
  for step in "${steps[@]}"; do
    note "pyserial sender, Step $step ms, ${pyserial_s} s"
    start_vorsim "pyserial_$step" --period-ms "$step" --command-bytes 4
    "$py" -I bench/pyserial_sleep_sender.py "$link" "$step" "$pyserial_s" > "$results/pyserial_$step.log"
    stop_vorsim
  done
}

measure_readers() {
  for size in 1 4096; do
    note "reader of $size-byte reads under a flood, ${flood_s} s"
    start_vorsim "reader_${size}_vorsim" --reply flood:max --duration "$flood_s"
    "$build/bench/ref_reader" "$link" "$size" > "$results/reader_$size.json"
    finish_vorsim
  done
}

measure_rules() {
  note "pure rules (Google Benchmark)"
  "$build/bench/rules_bench" --benchmark_min_time="$min_time" --benchmark_out_format=json \
    --benchmark_out="$results/rules_bench.json" > "$results/rules_bench.log" 2>&1
}

# ---------------------------------------------------------------------------------------------
# The program under test, measured through bench/program_driver (built from
# bench/program_driver.cpp when that file exists). The driver runs the real window under the
# offscreen platform and reads its settings from program_driver.ini beside itself, as the program
# reads vororuder.ini; this function writes that file (Port is the device's link, Path a log
# folder of the run). Command line: program_driver SCENARIO --duration S --json FILE [--list F]
#   tick     connect, load the list F (bench/tick_list.cmd: every line 4 bytes, so 6 with the
#            CRC), Auto with Loop and CRC ticked, run S seconds, disconnect
#   receive  connect in manual mode, send nothing; once the device has flooded and the line has
#            been quiet for a second, disconnect and read the connection's BIN log; JSON also:
#            bin_bytes (bytes in the log), pattern_breaks (against vorsim's flood pattern,
#            tools/vorsim/flood_pattern.h)
#   idle     connect in manual mode at Step 1000, send nothing; after a second to settle, the
#            process's CPU time over S seconds; JSON: cpu_percent (of one core)
#   teardown --count N times: connect to a device of the driver's own that never reads (in
#            place of the settings' port), Auto with Loop and CRC over the list F
#            (bench/teardown_list.cmd: one 255-byte line), wait until the line is full and a
#            write waits, then disconnect; JSON: disconnects, teardown_p50_ms, teardown_p99_ms,
#            teardown_max_ms (from the command until the window has its thread back)
# receive reports in its JSON event_loop_p99_ms and event_loop_max_ms: how late a 10 ms timer
# of the window's thread fires during the flood (the tick runs go without that timer, whose
# wakeups would disturb the deliveries they measure).
# The device end is measured by vorsim as for the reference senders.
program_measurements() {
  local driver=$build/bench/program_driver
  write_driver_ini() {
    local step=$1 logs=$results/logs-$2
    mkdir -p "$logs"
    scripts/write_settings.sh "$build/bench/program_driver.ini" "$link" 115200 "$step" \
      "$(realpath "$logs")" "# vororuder bench"
  }
  run_driver() {
    QT_QPA_PLATFORM=offscreen "$driver" "$@"
  }

  for step in "${steps[@]}"; do
    note "program, auto mode with CRC, Step $step ms, ${program_tick_s} s"
    write_driver_ini "$step" "tick_$step"
    start_vorsim "program_tick_$step" --period-ms "$step" --command-bytes 6 --reply 'fixed:OK\r\n'
    run_driver tick --duration "$program_tick_s" --list "$PWD/bench/tick_list.cmd" \
      --json "$results/program_tick_${step}_driver.json" > "$results/program_tick_${step}_driver.log" 2>&1
    stop_vorsim
  done

  note "program, auto mode at Step 10 ms while the device floods, ${program_s} s"
  write_driver_ini 10 flood_tick
  start_vorsim program_flood_tick --period-ms 10 --command-bytes 6 --reply flood:max --flood-after-ms 500
  run_driver tick --duration "$program_s" --list "$PWD/bench/tick_list.cmd" \
    --json "$results/program_flood_tick_driver.json" > "$results/program_flood_tick_driver.log" 2>&1
  stop_vorsim

  note "program receiver under a flood, ${flood_s} s"
  write_driver_ini 1000 receiver
  start_vorsim program_receiver --reply flood:max --flood-after-ms 500 --duration "$flood_s"
  run_driver receive --duration "$flood_s" \
    --json "$results/program_receiver_driver.json" > "$results/program_receiver_driver.log" 2>&1
  finish_vorsim

  note "program teardown, $disconnects disconnects at Step 1 into a device that never reads"
  write_driver_ini 1 teardown
  run_driver teardown --count "$disconnects" --list "$PWD/bench/teardown_list.cmd" \
    --json "$results/program_teardown_driver.json" > "$results/program_teardown_driver.log" 2>&1

  note "program idle, connected, ${program_s} s"
  write_driver_ini 1000 idle
  start_vorsim program_idle
  run_driver idle --duration "$program_s" \
    --json "$results/program_idle_driver.json" > "$results/program_idle_driver.log" 2>&1
  stop_vorsim
}
# ---------------------------------------------------------------------------------------------
# Windows, under Wine: the program's core (bench/win32/tick_driver.cpp: its connection and tick
# without a window) and a minimal timeSetEvent sender, each sending to vorsim through a COM port
# of a fresh prefix (dosdevices/com20 is vorsim's link), at Step 10 and 1 ms; and how long the
# tick's write takes while the receiver's read waits (bench/win32/write_latency.cpp). Under Wine
# every wait is rounded to whole milliseconds, so 1 ms is reported but only 10 ms can be judged.
measure_windows() {
  if [ ! -x /usr/lib/wine/wine64 ] || ! command -v x86_64-w64-mingw32-g++-posix > /dev/null; then
    note "no Wine or mingw-w64: Windows section skipped"
    return
  fi
  local win=$build-windows
  scripts/build.sh "$win" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DVOR_WITH_QT=OFF
  # shellcheck source=scripts/wine-env.sh
  source scripts/wine-env.sh
  wine_start "$win"
  local saved_link=$link
  link=$WINEPREFIX/dosdevices/com20
  local logs
  logs=$(winepath_of "$results/logs-windows")
  for step in 10 1; do
    note "Wine: reference timeSetEvent sender, Step $step ms, ${wine_s} s"
    start_vorsim "win_ref_sender_$step" --period-ms "$step" --command-bytes 6
    "$WINE64" "$win/bench/win32/win_ref_sender.exe" COM20 "$step" "$wine_s"
    stop_vorsim
    note "Wine: program core, auto mode with CRC, Step $step ms, ${wine_s} s"
    start_vorsim "win_program_tick_$step" --period-ms "$step" --command-bytes 6
    "$WINE64" "$win/bench/win32/win_tick_driver.exe" COM20 "$step" "$wine_s" "$logs"
    stop_vorsim
  done
  note "Wine: writes while the receiver's read waits"
  start_vorsim win_write_latency_vorsim
  "$WINE64" "$win/bench/win32/win_write_latency.exe" COM20 500 > "$results/win_write_latency.json"
  stop_vorsim
  link=$saved_link
  wine_stop
}

# The log folder as the Windows programs name it (Z: is the Linux root in every prefix).
winepath_of() {
  mkdir -p "$1"
  printf 'Z:%s' "$(realpath "$1" | tr / '\\')"
}

plot_histograms() {
  if python3 -c 'import matplotlib' 2> /dev/null; then
    python3 bench/plot_intervals.py "$results"
  else
    note "matplotlib not installed: no histogram"
  fi
}

measure_reference_sender
measure_cyclictest
measure_pyserial
measure_readers
measure_rules
if [ -x "$build/bench/program_driver" ]; then
  program_measurements
fi
measure_windows
plot_histograms
python3 bench/report.py "$results"
echo
echo "finished in $((SECONDS - started)) s"
