# Sourced by scripts/bench.sh: makes RealtimeKit answer on the system bus for the unprivileged
# runs. realtimekit_start starts the system bus, polkit and rtkit-daemon where they are not
# running, and lets the given user acquire real-time scheduling as a user of a local desktop
# session may (a headless machine has no session, so the default policy refuses). It returns 1,
# after undoing itself, when RealtimeKit cannot be had here. realtimekit_stop stops and removes
# only what realtimekit_start started or wrote. The daemons are children of the calling shell,
# which reaps them when they are stopped.

realtimekit_rule=/etc/polkit-1/rules.d/49-vororuder-bench.rules
realtimekit_undo=()  # "pid N" or "file PATH", in the order they were started or written

realtimekit_on_bus() {
  busctl --system list --acquired --no-pager 2> /dev/null | grep -q "^$1 "
}

realtimekit_wait_for() {
  for _ in $(seq 50); do
    realtimekit_on_bus "$1" && return 0
    sleep 0.1
  done
  echo "$1 did not come up on the system bus" >&2
  realtimekit_stop
  return 1
}

realtimekit_stop() {
  local i kind what
  for ((i = ${#realtimekit_undo[@]} - 1; i >= 0; i--)); do
    read -r kind what <<< "${realtimekit_undo[i]}"
    case $kind in
      pid) kill "$what" 2> /dev/null && wait "$what" 2> /dev/null || true ;;
      file) rm -f "$what" ;;
    esac
  done
  realtimekit_undo=()
  return 0
}

# realtimekit_start LOG_FOLDER USER
realtimekit_start() {
  local logs=$1 user=$2
  if ! command -v busctl > /dev/null || [ ! -x /usr/libexec/rtkit-daemon ]; then
    echo "RealtimeKit is not installed" >&2
    return 1
  fi
  if realtimekit_on_bus org.freedesktop.RealtimeKit1 && [ -e "$realtimekit_rule" ]; then
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    realtimekit_on_bus org.freedesktop.RealtimeKit1 && return 0
    echo "RealtimeKit is not running, and only root may start it" >&2
    return 1
  fi
  mkdir -p "$logs"
  if ! busctl --system status > /dev/null 2>&1; then
    mkdir -p /run/dbus
    dbus-daemon --system --nofork > "$logs/dbus.log" 2>&1 &
    realtimekit_undo+=("file /run/dbus/system_bus_socket" "file /run/dbus/pid" "pid $!")
    for _ in $(seq 50); do
      busctl --system status > /dev/null 2>&1 && break
      sleep 0.1
    done
  fi
  if [ ! -e "$realtimekit_rule" ]; then
    cat > "$realtimekit_rule" <<RULE
// Written by the Vororuder benchmark for its run only: $user may ask RealtimeKit for real-time
// scheduling, as a user of a local desktop session may.
polkit.addRule(function(action, subject) {
  if (action.id.indexOf("org.freedesktop.RealtimeKit1.") == 0 && subject.user == "$user")
    return polkit.Result.YES;
});
RULE
    realtimekit_undo+=("file $realtimekit_rule")
    # A running polkit picks the rule up from its folder; give it the moment that takes.
    realtimekit_on_bus org.freedesktop.PolicyKit1 && sleep 1
  fi
  if ! realtimekit_on_bus org.freedesktop.PolicyKit1; then
    /usr/lib/polkit-1/polkitd --no-debug > "$logs/polkitd.log" 2>&1 &
    realtimekit_undo+=("pid $!")
    realtimekit_wait_for org.freedesktop.PolicyKit1 || return 1
  fi
  if ! realtimekit_on_bus org.freedesktop.RealtimeKit1; then
    # It forbids itself to write files (a log file would kill it), and a pipe to a logger would
    # make $! the shell between them: it logs to the system log only.
    /usr/libexec/rtkit-daemon > /dev/null 2>&1 &
    realtimekit_undo+=("pid $!")
    realtimekit_wait_for org.freedesktop.RealtimeKit1 || return 1
  fi
}
