# Sourced by scripts/bench.sh for --trace: records each sender's turn with the kernel's tracer,
# in a tracing instance of its own (the machine's main buffer is left alone), on the clock of
# the senders' deadlines (CLOCK_MONOTONIC), so that a deadline, the tick thread's wake-up and
# switch-in, its write and the device's read line up in one file per turn.
#
# Recorded: the scheduler's switches and wake-ups on every processor (the pseudo-terminal's
# flush worker may run on any), the timers that wake a sleeping sender on the senders'
# processor (a timerfd or a clock_nanosleep) with their deadlines, the pseudo-terminal's flush
# work, the write, read and ppoll calls on the senders' processor and of the device end, and on
# the senders' processor every system call's entry and return, page fault, interrupt and idle
# state.
tick_trace_dir=

tick_trace_write() {
  printf '%s\n' "$2" > "$tick_trace_dir/$1"
}

# tick_trace_open: makes the instance; fails with a reason where there is no tracer to be had.
tick_trace_open() {
  local root=/sys/kernel/tracing
  [ -d "$root/instances" ] || root=/sys/kernel/debug/tracing
  if [ ! -w "$root/instances" ]; then
    echo "no writable tracefs instances (needs root and tracefs at /sys/kernel/tracing)" >&2
    return 1
  fi
  tick_trace_dir=$root/instances/vororuder-bench-$$
  mkdir "$tick_trace_dir"
  tick_trace_write tracing_on 0
  tick_trace_write trace_clock mono
  tick_trace_write buffer_size_kb 16384
  tick_trace_write options/record-tgid 1
  local on_sender_cpu="cpu == $sender_cpu"
  # A symbol in a filter must be followed by a blank, also before a parenthesis.
  local timers="$on_sender_cpu && ( function.function == timerfd_tmrproc ||
    function.function == hrtimer_wakeup )"
  timers=${timers//$'\n'/}
  local event filter
  while read -r event filter; do
    [ -n "$filter" ] && tick_trace_write "events/$event/filter" "$filter"
    tick_trace_write "events/$event/enable" 1
  done <<EVENTS
sched/sched_switch
sched/sched_waking
sched/sched_wakeup
timer/hrtimer_start $timers
timer/hrtimer_expire_entry $timers
workqueue/workqueue_queue_work function.function == flush_to_ldisc
workqueue/workqueue_execute_start function.function == flush_to_ldisc
workqueue/workqueue_execute_end function.function == flush_to_ldisc
irq_vectors/local_timer_entry $on_sender_cpu
irq_vectors/reschedule_entry $on_sender_cpu
irq_vectors/call_function_single_entry $on_sender_cpu
irq_vectors/call_function_entry $on_sender_cpu
irq/irq_handler_entry $on_sender_cpu
irq/softirq_entry $on_sender_cpu
raw_syscalls/sys_enter $on_sender_cpu
raw_syscalls/sys_exit $on_sender_cpu
exceptions/page_fault_user $on_sender_cpu
exceptions/page_fault_kernel $on_sender_cpu
power/cpu_idle $on_sender_cpu
EVENTS
}

# tick_trace_turn_begin: empties the buffer and starts recording; the device end ($sim_pid) has
# been started for the turn, so its calls can be told from other programs' on its processor.
tick_trace_turn_begin() {
  local calls="cpu == $sender_cpu || common_pid == $sim_pid" call
  for call in write read ppoll; do
    tick_trace_write "events/syscalls/sys_enter_$call/filter" "$calls"
    tick_trace_write "events/syscalls/sys_exit_$call/filter" "$calls"
    tick_trace_write "events/syscalls/sys_enter_$call/enable" 1
    tick_trace_write "events/syscalls/sys_exit_$call/enable" 1
  done
  tick_trace_write trace ""
  tick_trace_write tracing_on 1
}

# tick_trace_turn_end NAME: stops recording and keeps the turn's trace as NAME.trace.gz, with
# the events the buffer lost (an overrun would make the figures lie) in NAME.trace_lost.
tick_trace_turn_end() {
  tick_trace_write tracing_on 0
  cat "$tick_trace_dir/trace" | gzip -1 > "$run_dir/$1.trace.gz"
  local cpu lost=0 n
  for cpu in "$tick_trace_dir"/per_cpu/cpu*; do
    n=$(awk '$1 == "overrun:" { print $2 }' "$cpu/stats")
    lost=$((lost + ${n:-0}))
  done
  echo "$lost" > "$run_dir/$1.trace_lost"
}

tick_trace_close() {
  [ -n "$tick_trace_dir" ] && [ -d "$tick_trace_dir" ] || return 0
  tick_trace_write tracing_on 0
  rmdir "$tick_trace_dir" 2> /dev/null || true
  tick_trace_dir=
}
