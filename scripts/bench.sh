#!/usr/bin/env bash
# bench.sh [--quick] [--series [N]] [--trace SCENARIO] [--build-dir DIR] [--idle-states]: measures
# the program's tick
# and receiver side by side with plain reference programs on a pseudo-terminal, prints a table with
# the verdicts, and keeps every figure as JSON in DIR/bench/results/<date-time>/runR/ (DIR:
# build). One run of every scenario is a quick look; --series N (3 unless told) runs every
# scenario N times and is what the verdicts need: the tick scenarios are judged on all the
# series' turns pooled, leaving out the rounds that the host stalled, the others on the median
# over the runs. Exits 0 only if every scenario was judged and passed. --quick runs every
# scenario briefly; --idle-states leaves the processors' idle states as the machine has them
# (below). --trace SCENARIO (tick_1, busy_root or long_list; root only) runs that one tick
# scenario in short turns under the kernel's tracer (bench/tick_trace.bash) and prints, program
# and reference side by side, where each tick's time goes from its deadline to the device's read
# (bench/tick_trace_figures.py); it judges nothing.
#
# The device end (tools/vorsim) is the recorder: it runs at SCHED_FIFO on the last processor,
# away from the program and the reference senders, which run on processor 0 as the program
# confines itself to. In each tick scenario the program takes turns with its reference sender,
# which runs with the scheduling the program's tick thread had (same processor, same policy and
# priority, same user), so that the verdicts compare like with like.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
quick=0
runs=1
idle_states=0
trace=
while (($#)); do
  case $1 in
    --quick) quick=1 ;;
    --series)
      runs=3
      if [[ ${2:-} =~ ^[1-9][0-9]*$ ]]; then runs=$2; shift; fi ;;
    --build-dir) build=${2:?--build-dir needs a folder}; shift ;;
    --idle-states) idle_states=1 ;;
    --trace)
      trace=${2:-}
      [[ $trace =~ ^(tick_1|busy_root|long_list)$ ]] ||
        { echo "--trace needs tick_1, busy_root or long_list" >&2; exit 2; }
      shift ;;
    *) echo "usage: scripts/bench.sh [--quick] [--series [N]] [--trace SCENARIO] [--build-dir DIR]" \
            "[--idle-states]" >&2
       exit 2 ;;
  esac
  shift
done

# A trace looks at what is built already; it needs nothing installed beyond the bench's own.
[ -n "$trace" ] || scripts/setup.sh
scripts/build.sh "$build"

steps=(1 10 100)
if ((quick)); then
  tick_s=1 busy_s=1 list_s=1 flood_s=1 kill_s=1 aux_s=1 min_time=0.05 disconnects=50 wine_s=3
  turns=1 starts=5
else
  # About seven and a half minutes per run, and 2 to 3 after the runs.
  tick_s=10 busy_s=10 list_s=10 flood_s=3 kill_s=3 aux_s=2 min_time=0.5 disconnects=100 wine_s=10
  # Each sender's seconds of a tick scenario, in turns with the others (tick_pair).
  turns=5
  # Starts of vororuder-run timed per run (measure_startup).
  starts=20
fi
# Traced turns of 2 s: some 2000 ticks each at Step 1, a trace that stays within its buffer.
if [ -n "$trace" ]; then
  turns=4 tick_s=8 busy_s=8 list_s=8
fi

# Where everything runs: the senders on processor 0, the recorder alone on the last one.
sender_cpu=0
device_cpu=$(($(nproc) - 1))
device_priority=90
device_where=(--realtime "$device_priority" --cpu "$device_cpu")
# On a single processor the recorder can only share it, at its higher priority.
((device_cpu > 0)) || device_where=(--realtime "$device_priority")
is_root=0
[ "$(id -u)" -eq 0 ] && is_root=1
# The unprivileged user of the "user" scenarios: nobody when run as root, else whoever runs this.
if ((is_root)); then
  user_uid=$(id -u nobody) user_gid=$(id -g nobody) user_name=nobody
else
  user_uid=$(id -u) user_gid=$(id -g) user_name=$(id -un)
fi

# Every command wakes three processors on its way (the sender's, the pty's flush worker's and the
# recorder's); on a virtual machine a halted one can take milliseconds to come back, for the
# reference as for the program, and those wake-ups would decide every verdict. So, as cyclictest
# does by default, the bench asks the kernel for no idle state deeper than polling while it runs
# (a wake-up latency of 0 on /dev/cpu_dma_latency, held while the descriptor is open).
wake_latency=null
if ((!idle_states)) && [ -w /dev/cpu_dma_latency ]; then
  exec {wake_latency_fd}> /dev/cpu_dma_latency
  printf '0\n' >&"$wake_latency_fd"
  wake_latency=0
fi

started=$SECONDS
results=$build/bench/results/${trace:+trace-$trace-}$(date +%Y%m%d-%H%M%S)
mkdir -p "$results"
# A trace is no series: "latest" stays the last series'.
[ -n "$trace" ] || ln -sfn "$(basename "$results")" "$build/bench/results/latest"
load_average() { cut -d' ' -f1-3 /proc/loadavg; }
cat > "$results/meta.json" <<JSON
{"quick": $( ((quick)) && echo true || echo false ), "runs": $runs,
 "steps": [$(IFS=,; echo "${steps[*]}")], "tick_s": $tick_s, "busy_s": $busy_s,
 "list_s": $list_s, "flood_s": $flood_s, "kill_s": $kill_s, "aux_s": $aux_s,
 "disconnects": $disconnects, "turns": $turns, "starts": $starts,
 "sender_cpu": $sender_cpu, "device_cpu": $device_cpu, "device_priority": $device_priority,
 "root": $( ((is_root)) && echo true || echo false ), "user": "$user_name",
 "wake_latency_us": $wake_latency,
 "load_at_start": "$(load_average)",
 "host": "$(uname -n)", "kernel": "$(uname -r)", "cpus": $(nproc)}
JSON

vorsim=$build/tools/vorsim/vorsim
driver=$build/bench/program_driver
runner=$build/vororuder-run
link=/tmp/vororuder-bench-tty-$$
user_home=$(mktemp -d /tmp/vororuder-bench-home-XXXXXX)
mkdir -p "$user_home/run"
chmod 700 "$user_home/run"
((is_root)) && chown -R "$user_uid:$user_gid" "$user_home"
sim_pid=
busy_pid=
counter_pid=
killed_pid=
# shellcheck source=../bench/realtimekit.bash
source bench/realtimekit.bash
# shellcheck source=../bench/tick_trace.bash
source bench/tick_trace.bash
cleanup() {
  set +e
  [ -n "$killed_pid" ] && kill -KILL "$killed_pid" 2> /dev/null
  [ -n "$counter_pid" ] && kill -USR1 "$counter_pid" 2> /dev/null
  [ -n "$sim_pid" ] && kill -CONT "$sim_pid" 2> /dev/null && kill -INT "$sim_pid" 2> /dev/null
  [ -n "$busy_pid" ] && kill "$busy_pid" 2> /dev/null
  realtimekit_stop
  tick_trace_close
  wait
  rm -rf "$user_home"
  ! declare -F wine_stop > /dev/null || wine_stop
}
trap cleanup EXIT

note() { printf '[%4d s] %s\n' "$((SECONDS - started))" "$*" >&2; }

# A file or folder that the unprivileged user writes.
for_user() {
  ((is_root)) && chown "$user_uid:$user_gid" "$@"
  return 0
}

# as_user root|user: sets `as` to the words that run a command as this script runs, or as the
# unprivileged user.
as_user() {
  as=(env XDG_RUNTIME_DIR="$user_home/run")
  if [ "$1" = user ] && ((is_root)); then
    as=(setpriv --reuid="$user_uid" --regid="$user_gid" --clear-groups
        env HOME="$user_home" XDG_RUNTIME_DIR="$user_home/run")
  fi
}

# start_vorsim NAME [vorsim options...]: the device at $link, its figures in NAME.json.
start_vorsim() {
  local name=$1
  shift
  rm -f "$link"
  "$vorsim" --link "$link" "${device_where[@]}" \
    --json "$run_dir/$name.json" --intervals "$run_dir/$name.intervals" \
    "$@" > "$run_dir/$name.txt" 2>&1 &
  sim_pid=$!
  for _ in $(seq 50); do
    if [ -L "$link" ]; then
      for_user "$(readlink "$link")"
      return 0
    fi
    sleep 0.1
  done
  note "vorsim did not come up, see $run_dir/$name.txt"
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

# A busy process on the senders' processor for a scenario; it ends by itself in any case.
start_busy() {
  taskset -c "$sender_cpu" "$build/bench/busy_cpu" "$(($1 + 5))" &
  busy_pid=$!
}
stop_busy() {
  kill "$busy_pid" 2> /dev/null || true
  wait "$busy_pid" 2> /dev/null || true
  busy_pid=
}

# real_time_threads PID: its threads at other than the normal policy, "NAME: POLICY PRIORITY"
# joined by "; ", or "all threads SCHED_OTHER".
real_time_threads() {
  local task policy found=()
  for task in /proc/"$1"/task/*; do
    policy=$(chrt -p "${task##*/}" 2> /dev/null | sed 's/.*: //' | paste -sd' ')
    [[ -z $policy || $policy == SCHED_OTHER* ]] || found+=("$(cat "$task/comm"): $policy")
  done
  if ((${#found[@]})); then (IFS=';'; echo "${found[*]}"); else echo "all threads SCHED_OTHER"; fi
}

# The time the host ran something else on the senders' virtual processor (steal in /proc/stat,
# in clock ticks of 10 ms): a sender's stalls that the machine cannot show in its own trace. A
# kernel without the field has no steal to tell.
clock_ticks_per_s=$(getconf CLK_TCK)
steal_ticks() { awk -v cpu="cpu$sender_cpu" '$1 == cpu { print $9 + 0 }' /proc/stat; }

# The chrt arguments that give a sender the scheduling the program's tick thread had (the
# thread of the highest real-time priority in the driver's JSON); none for the normal policy.
same_scheduling_as() {
  python3 - "$1" <<'PY'
import json, re, sys
text = json.load(open(sys.argv[1])).get("scheduling", "")
flags = {"FIFO": "-f", "RR": "-r"}
found = [(int(p), flags[k]) for k, p in re.findall(r"SCHED_(FIFO|RR) (\d+)", text)]
if found:
    priority, flag = max(found)
    print(f"chrt {flag} {priority}")
PY
}

# The driver runs the real window under the offscreen platform and reads its settings from
# program_driver.ini beside itself, as the program reads vororuder.ini (Port is the device's
# link, Path a log folder of the scenario). Command line: program_driver SCENARIO --duration S
# --json FILE [--list F]
#   tick     connect, load the list F, Auto with Loop and CRC ticked, run S seconds, disconnect;
#            JSON: scheduling (the threads at a real-time policy halfway through),
#            pane0_at_disconnect and interval_tooltip (the texts of pane 0 and control 1007)
#   receive  connect in manual mode, send nothing; once the device has flooded and the line has
#            been quiet for a second, disconnect and read the connection's BIN log; JSON:
#            bin_bytes, pattern_breaks (against tools/vorsim/flood_pattern.h), event_loop_p99_ms
#            and event_loop_max_ms (how late a 10 ms timer of the window's thread fires)
#   idle     connect in manual mode, send nothing; JSON: cpu_percent (of one core) over S seconds
#   teardown --count N times: connect to a device of the driver's own that never reads (in
#            place of the settings' port), play the list F in Auto mode at the settings' Step
#            (bench/teardown_list.cmd: one 255-byte line), wait until the line is full and a
#            write waits, then disconnect; JSON: disconnects, teardown_p50_ms, teardown_p99_ms,
#            teardown_max_ms (from the command until the window has its thread back)
# write_driver_ini STEP NAME [LOGLIM]; EXCName is $exc_name (empty unless set: no exchange log)
write_driver_ini() {
  local logs=$run_dir/logs-$2
  mkdir -p "$logs"
  for_user "$logs"
  scripts/write_settings.sh "$driver.ini" "$link" 115200 "$1" "$(realpath "$logs")" \
    "# vororuder bench" "${3:-20}" "${exc_name:-}"
}
# run_driver WHO NAME SCENARIO [driver options...]: figures in NAME_driver.json
run_driver() {
  local who=$1 name=$2
  shift 2
  : > "$run_dir/${name}_driver.json"
  for_user "$run_dir/${name}_driver.json"
  as_user "$who"
  "${as[@]}" QT_QPA_PLATFORM=offscreen "$driver" "$@" \
    --json "$run_dir/${name}_driver.json" > "$run_dir/${name}_driver.log" 2>&1
}

# tick_pair NAME STEP SECONDS WHO BUSY LIST COMMAND_BYTES [runner]: the program plays LIST (Auto,
# Loop, CRC) at STEP; the reference sender sends COMMAND_BYTES-byte commands with the scheduling
# that the program's tick had, reading the device's answers as the program does, and, as an extra
# row, without answers; with `runner`, vororuder-run plays LIST as the program does (--duration,
# --crc), last in every round. They take turns, $turns rounds of SECONDS/$turns each, each turn
# at a device of the sender's own started for it: the host has spells of late wake-ups that last
# seconds, and taking turns lets them fall on all senders alike where one sender's SECONDS in a
# row could have them alone. BUSY 1 adds the busy process to every turn. For sender KIND
# (program, ref, ref_plain, runner) and turn T: the device's figures in NAME_KIND_tT.json and
# .intervals, the sender's in NAME_program_tT_driver.json or NAME_KIND_tT_sender.json (the
# runner's: its --json), and CPU 0's steal at the turn's start and end in NAME_KIND_tT_steal.json
# (a turn during which it rose was stalled by the host; bench/report.py leaves its round out of
# the verdicts).
tick_pair() {
  local name=$1 step=$2 seconds=$3 who=$4 busy=$5 list=$6 bytes=$7
  local turn_s=$((seconds / turns)) kind turn turn_name steal_at_start steal_at_end
  local -a device chrt=() kinds=(program ref ref_plain "${@:8}")
  # Traced, the senders compared alone: the reference without answers adds nothing there.
  [ -z "$trace" ] || kinds=(program ref "${@:8}")
  note "run $run: $name: ${kinds[*]} take $turns turns of $turn_s s each, Step $step ms"
  link=$link-program write_driver_ini "$step" "$name"
  for ((turn = 1; turn <= turns; turn++)); do
    for kind in "${kinds[@]}"; do
      turn_name=${name}_${kind}_t$turn
      device=(--reply 'fixed:OK\r\n')
      [ "$kind" = ref_plain ] && device=()
      link=$link-$kind start_vorsim "$turn_name" --period-ms "$step" --command-bytes "$bytes" \
        "${device[@]}"
      if ((busy)); then start_busy "$turn_s"; fi
      steal_at_start=$(steal_ticks)
      [ -z "$trace" ] || tick_trace_turn_begin
      sender_turn "$kind" "$turn_name" "$step" "$turn_s" "$who" "$list" "$bytes"
      [ -z "$trace" ] || tick_trace_turn_end "$turn_name"
      steal_at_end=$(steal_ticks)
      if ((busy)); then stop_busy; fi
      stop_vorsim
      printf '{"steal_ticks_at_start": %d, "steal_ticks_at_end": %d, "steal_ms": %d}\n' \
        "$steal_at_start" "$steal_at_end" \
        "$(((steal_at_end - steal_at_start) * 1000 / clock_ticks_per_s))" \
        > "$run_dir/${turn_name}_steal.json"
      if [ "$kind" = program ] && ((turn == 1)); then
        read -r -a chrt <<< "$(same_scheduling_as "$run_dir/${turn_name}_driver.json")"
        if ((${#chrt[@]})) && ! "${chrt[@]}" true 2> /dev/null; then
          note "run $run: $name: ${chrt[*]} is not allowed here;" \
            "the reference sender runs without it"
          chrt=()
        fi
      fi
    done
  done
}

# sender_turn KIND NAME STEP SECONDS WHO LIST COMMAND_BYTES: one turn of tick_pair's sender KIND
# at the device $link-KIND; the reference senders take tick_pair's chrt.
sender_turn() {
  local kind=$1 name=$2 step=$3 seconds=$4 who=$5 list=$6 bytes=$7
  local -a sender=()
  if [ "$kind" = program ]; then
    run_driver "$who" "$name" tick --duration "$seconds" --list "$list" || true
    return
  fi
  if [ "$kind" = runner ]; then
    # The settings and log folder of the program's turns (write_driver_ini), the device its own.
    # Its JSON goes to standard output: the unprivileged user cannot write in $run_dir.
    # Halfway through, its threads at a real-time policy, as the driver tells the program's.
    as_user "$who"
    "${as[@]}" "$runner" --list "$list" --settings "$driver.ini" --port "$link-$kind" \
      --step "$step" --crc --duration "$seconds" --json - > "$run_dir/${name}_sender.json" \
      2> "$run_dir/${name}_runner.log" &
    local pid=$!
    sleep "$(python3 -c "print($seconds / 2)")"
    real_time_threads "$pid" > "$run_dir/${name}_scheduling.txt"
    wait "$pid" || true
    return
  fi
  [ "$kind" = ref ] || sender=(--no-reader)
  as_user "$who"
  taskset -c "$sender_cpu" "${chrt[@]}" "${as[@]}" "$build/bench/ref_sender" "$link-$kind" \
    "$step" "$seconds" "$bytes" "${sender[@]}" > "$run_dir/${name}_sender.json"
}

# The tick at each Step on a quiet machine: the 4-byte lines of bench/tick_list.cmd, 6 with CRC.
# Step 100 runs three times as long, so that its p99 is not just its second-largest interval.
measure_ticks() {
  local seconds
  for step in "${steps[@]}"; do
    seconds=$tick_s
    ((step >= 100)) && seconds=$((tick_s * 3))
    tick_pair "tick_$step" "$step" "$seconds" root 0 "$PWD/bench/tick_list.cmd" 6
  done
}

# Step 1 with a busy process on the program's processor: as root, as an unprivileged user, and
# as that user with RealtimeKit where it can be had here; run as root, also the unprivileged
# user without the busy process (else the quiet runs are that user's already).
measure_busy() {
  if ((is_root)); then
    tick_pair quiet_user 1 "$busy_s" user 0 "$PWD/bench/tick_list.cmd" 6
    measure_busy_root
  else
    note "not run as root: the run as root is skipped"
  fi
  if realtimekit_on_bus org.freedesktop.RealtimeKit1; then
    note "RealtimeKit is running already: the unprivileged run without it is skipped"
  else
    tick_pair busy_user 1 "$busy_s" user 1 "$PWD/bench/tick_list.cmd" 6
  fi
  if realtimekit_start "$run_dir/realtimekit" "$user_name" 2> "$run_dir/realtimekit.log"; then
    tick_pair busy_user_rtkit 1 "$busy_s" user 1 "$PWD/bench/tick_list.cmd" 6 runner
    realtimekit_stop
  else
    note "no RealtimeKit here ($(cat "$run_dir/realtimekit.log")): its run is skipped"
  fi
}

measure_busy_root() {
  tick_pair busy_root 1 "$busy_s" root 1 "$PWD/bench/tick_list.cmd" 6 runner
}

# vororuder-run --once, $starts times as this script runs: from the fork that execs it to the
# first byte of its first command at a terminal of bench/startup_probe's own, in startup.json.
measure_startup() {
  note "run $run: vororuder-run --once at Step 1, $starts starts timed to its first byte"
  write_driver_ini 1 startup
  "$build/bench/startup_probe" "$starts" "$runner" --list "$PWD/bench/tick_list.cmd" \
    --settings "$driver.ini" --step 1 --once > "$run_dir/startup.json" 2> "$run_dir/startup.log"
}

# The longest list there is: 2000 lines of 255 bytes, 257 with the CRC; its path.
long_list=$results/long_list.cmd
make_long_list() {
  [ -f "$long_list" ] || python3 - "$long_list" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    f.write("# 2000 lines of 255 bytes for the benchmark\n")
    for line in range(2000):
        f.write(",".join(f"{(line + i) % 256:02X}" for i in range(255)) + "\n")
PY
}

# Step 1 with the longest list.
measure_long_list() {
  make_long_list
  tick_pair long_list 1 "$list_s" root 0 "$long_list" 257
}

# Step 1 with the longest list and a busy process on the program's processor, as root: without
# an exchange log and with one (EXCName=EXC_), whose rows the log writer makes from a stamp of
# every read and every send.
measure_long_list_busy() {
  if ((!is_root)); then
    note "not run as root: the long list with a busy processor is skipped"
    return
  fi
  make_long_list
  tick_pair long_list_busy 1 "$busy_s" root 1 "$long_list" 257
  exc_name=EXC_ tick_pair long_list_busy_exc 1 "$busy_s" root 1 "$long_list" 257
}

# The receivers under a flood: plain read loops, then the program at Loglim 20, 1000 and 100000.
measure_receivers() {
  for size in 1 4096; do
    note "run $run: reader of $size-byte reads under a flood, ${flood_s} s"
    start_vorsim "reader_${size}_vorsim" --reply flood:max --duration "$flood_s"
    taskset -c "$sender_cpu" "$build/bench/ref_reader" "$link" "$size" \
      > "$run_dir/reader_$size.json"
    finish_vorsim
  done
  for loglim in 20 1000 100000; do
    note "run $run: program receiver at Loglim $loglim under a flood, ${flood_s} s"
    write_driver_ini 1000 "receiver_$loglim" "$loglim"
    # The device's time runs from its start: 2 s more cover the program's start, its window
    # coming up and the 500 ms before the flood, so the flood itself lasts about flood_s.
    start_vorsim "receiver_${loglim}_program" --reply flood:max --flood-after-ms 500 \
      --duration "$((flood_s + 2))"
    run_driver root "receiver_${loglim}_program" receive --duration "$flood_s" || true
    finish_vorsim
  done
}

# kill -9 during a flood, at the top rate and at 115200 baud's 11.5 kB/s: what the program had
# read but its BIN log lacks. A counter holds the line open from before the program, so that
# what the program had not read stays in the line after the kill and is counted. Figures:
# kill_RATE.json (vorsim: bytes sent), kill_RATE_unread.json, kill_RATE_bin.json.
measure_kill() {
  local rate flood_after_ms=2000
  for rate in max 11520; do
    note "run $run: kill -9 of the program after ${kill_s} s of a flood at $rate bytes/s"
    write_driver_ini 1000 "kill_$rate"
    start_vorsim "kill_$rate" --reply "flood:$rate" --flood-after-ms "$flood_after_ms"
    local ready=$run_dir/kill_${rate}_ready logs=$run_dir/logs-kill_$rate
    "$build/bench/unread_counter" "$(readlink "$link")" "$ready" \
      > "$run_dir/kill_${rate}_unread.json" &
    counter_pid=$!
    for _ in $(seq 50); do [ -f "$ready" ] && break; sleep 0.1; done
    as_user root
    "${as[@]}" QT_QPA_PLATFORM=offscreen "$driver" receive --duration 600 \
      > "$run_dir/kill_${rate}_driver.log" 2>&1 &
    killed_pid=$!
    for _ in $(seq 100); do compgen -G "$logs/BIN_*" > /dev/null && break; sleep 0.1; done
    # Connected: the flood begins flood_after_ms after the counter opened the line.
    sleep "$(python3 -c "print($flood_after_ms / 1000 + $kill_s)")"
    kill -KILL "$killed_pid" 2> /dev/null || true
    wait "$killed_pid" 2> /dev/null || true
    killed_pid=
    # The device stops sending while the counter takes what is left.
    kill -STOP "$sim_pid"
    kill -USR1 "$counter_pid" 2> /dev/null || true
    wait "$counter_pid" || true
    counter_pid=
    kill -CONT "$sim_pid"
    stop_vorsim
    local bin
    bin=$(compgen -G "$logs/BIN_*" | head -n 1 || true)
    echo "{\"bin_bytes\": $(stat -c %s "$bin" 2> /dev/null || echo null)}" \
      > "$run_dir/kill_${rate}_bin.json"
  done
}

measure_flood_tick() {
  note "run $run: program, auto mode at Step 10 ms while the device floods, ${aux_s} s"
  write_driver_ini 10 flood_tick
  start_vorsim flood_tick_program --period-ms 10 --command-bytes 6 --reply flood:max \
    --flood-after-ms 500
  run_driver root flood_tick_program tick --duration "$aux_s" --list "$PWD/bench/tick_list.cmd" ||
    true
  stop_vorsim
}

measure_idle() {
  note "run $run: program idle, connected, ${aux_s} s"
  write_driver_ini 1000 idle
  start_vorsim idle_program
  run_driver root idle_program idle --duration "$aux_s" || true
  stop_vorsim
}

measure_teardown() {
  note "run $run: program teardown, $disconnects disconnects at Step 1, a device that never reads"
  write_driver_ini 1 teardown
  run_driver root teardown_program teardown --count "$disconnects" \
    --list "$PWD/bench/teardown_list.cmd" || true
}

measure_cyclictest() {
  command -v cyclictest > /dev/null || return 0
  # Like the plain senders: no real-time priority, and no power-management request of its own
  # (the bench's hold of the wake-up latency is the machine's for all rows alike).
  for step in "${steps[@]}"; do
    note "run $run: cyclictest, interval $step ms, ${aux_s} s"
    taskset -c "$sender_cpu" cyclictest -q -D "$aux_s" -i $((step * 1000)) -h 100000 \
      --histfile=/dev/null --default-system --json="$run_dir/cyclictest_$step.json" \
      > "$run_dir/cyclictest_$step.log" 2>&1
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
  [ -n "$py" ] || return 0
  for step in "${steps[@]}"; do
    note "run $run: pyserial sender, Step $step ms, ${aux_s} s"
    start_vorsim "pyserial_$step" --period-ms "$step" --command-bytes 4
    taskset -c "$sender_cpu" "$py" -I bench/pyserial_sleep_sender.py "$link" "$step" "$aux_s" \
      > "$run_dir/pyserial_$step.log"
    stop_vorsim
  done
}

measure_rules() {
  note "pure rules (Google Benchmark)"
  "$build/bench/rules_bench" --benchmark_min_time="$min_time" --benchmark_out_format=json \
    --benchmark_out="$results/rules_bench.json" > "$results/rules_bench.log" 2>&1
}

plot_histograms() {
  if python3 -c 'import matplotlib' 2> /dev/null; then
    python3 bench/plot_intervals.py "$results"
  else
    note "matplotlib not installed: no histogram"
  fi
}

# ---------------------------------------------------------------------------------------------
# Windows, under Wine, once after the repeated runs: the program's core (bench/win32/
# tick_driver.cpp: its connection and tick without a window) and a minimal timeSetEvent sender,
# each sending to vorsim through a COM port of a fresh prefix (dosdevices/com20 is vorsim's
# link), at Step 10 and 1 ms; and how long the tick's write takes while the receiver's read
# waits (bench/win32/write_latency.cpp). Under Wine every wait is rounded to whole milliseconds,
# so 1 ms is reported but only 10 ms can be judged.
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
  local saved_link=$link saved_run_dir=$run_dir
  link=$WINEPREFIX/dosdevices/com20
  run_dir=$results/windows
  mkdir -p "$run_dir"
  local logs
  logs=$(winepath_of "$run_dir/logs")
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
  "$WINE64" "$win/bench/win32/win_write_latency.exe" COM20 500 > "$run_dir/win_write_latency.json"
  stop_vorsim
  link=$saved_link run_dir=$saved_run_dir
  wine_stop
}

# The log folder as the Windows programs name it (Z: is the Linux root in every prefix).
winepath_of() {
  mkdir -p "$1"
  printf 'Z:%s' "$(realpath "$1" | tr / '\\')"
}

if [ -n "$trace" ]; then
  ((is_root)) || { note "--trace needs root"; exit 1; }
  run=1 run_dir=$results/run1
  mkdir -p "$run_dir"
  load_average > "$run_dir/load_at_start.txt"
  tick_trace_open
  case $trace in
    tick_1) steps=(1); measure_ticks ;;
    busy_root) measure_busy_root ;;
    long_list) measure_long_list ;;
  esac
  load_average > "$run_dir/load_at_end.txt"
  python3 bench/tick_trace_figures.py "$run_dir" "$trace" | tee "$results/trace.txt"
  exit
fi

command -v cyclictest > /dev/null || note "cyclictest not installed: skipped"
for ((run = 1; run <= runs; run++)); do
  run_dir=$results/run$run
  mkdir -p "$run_dir"
  echo "{\"load_at_start\": \"$(load_average)\"}" > "$run_dir/load.json"
  measure_ticks
  measure_busy
  measure_startup
  measure_long_list
  measure_long_list_busy
  measure_receivers
  measure_kill
  measure_flood_tick
  measure_teardown
  measure_idle
  measure_cyclictest
  measure_pyserial
done
measure_rules
measure_windows
bench/report_bench.sh "$build" $( ((quick)) && echo 8640000 ) | tee "$results/report_bench.txt"
cp "$build/report_bench.json" "$results/report_bench.json"
# The same day with its exchange log, the answers judged against a list (--expect).
bench/report_bench.sh "$build" $( ((quick)) && echo 8640000 || echo 86400000 ) 1 exchange |
  tee "$results/report_bench_exchange.txt"
cp "$build/report_bench.json" "$results/report_bench_exchange.json"
plot_histograms
echo "{\"load_at_end\": \"$(load_average)\"}" > "$results/load_at_end.json"
verdict=0
python3 bench/report.py "$results" || verdict=$?
echo
echo "finished in $((SECONDS - started)) s"
exit "$verdict"
