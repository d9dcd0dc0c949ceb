# Sourced by the scripts that run the Windows window under Wine, from the folder that is to hold
# the run: start_wine_session DIR makes a fresh prefix DIR/wine-prefix (scripts/wine-env.sh:
# Japanese, like the operators' machines) on a virtual X server of its own, with the dialogs'
# faces mapped to installed ones and one desktop window that Wine draws itself; run_wine runs a
# program in it. Everything started here is stopped when the sourcing script exits.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-env.sh"
session_pids=()

run_wine() { "$WINE64" "$@"; }
winpath() { run_wine winepath -w "$1" 2>/dev/null | tr -d '\r'; }

end_wine_session() {
  set +e
  wine_stop
  local pid
  for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null; done
}
trap end_wine_session EXIT

# Runs a program in the background for the rest of the session.
session_background() {
  "$@" &
  session_pids+=($!)
}

start_wine_session() {
  local dir=$1
  wine_start "$dir"
  # A display of our own: the first free number from 90 on.
  local display=90
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
  done
  session_background Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1
  export DISPLAY=":$display"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

  reg() { run_wine reg add "$@" /f >/dev/null; }
  # The dialogs' faces exist only on Windows: the installed IPA faces stand in.
  reg 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ ゴシック' /t REG_SZ /d IPAGothic
  reg 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS UI Gothic' /t REG_SZ /d IPAPGothic
  # One desktop window that Wine draws itself, captions and frames included, for the pictures.
  reg 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default
  reg 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 800x600
  # The settings take effect in a server started afresh.
  wine_stop
  wineserver -p >> "$dir/wineserver.log" 2>&1
}
