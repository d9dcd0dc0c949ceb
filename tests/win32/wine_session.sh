# Sourced by the scripts that run the Windows window under Wine: start_wine_session DIR makes a
# fresh Wine prefix in DIR/prefix on a virtual X server of its own, Japanese like the operators'
# machines, with the dialogs' faces mapped to installed ones; run_wine runs a program in it.
# Everything started here is stopped when the sourcing script exits.
wine=/usr/lib/wine/wine64
session_pids=()

# Japanese: code page 932 and Japanese system dialogs (Wine takes them from the locale's name
# alone, so it need not be installed; the shell itself keeps its own).
run_wine() { env LC_ALL=ja_JP.UTF-8 "$wine" "$@"; }
winpath() { run_wine winepath -w "$1" 2>/dev/null | tr -d '\r'; }

end_wine_session() {
  local pid
  for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  "${wine%64}server64" -k 2>/dev/null || true
}
trap end_wine_session EXIT

# Runs a program in the background for the rest of the session.
session_background() {
  "$@" &
  session_pids+=($!)
}

start_wine_session() {
  export WINEPREFIX=$1/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # A display of our own: the first free number from 90 on.
  local display=90
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
  done
  session_background Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1
  export DISPLAY=":$display"
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

  run_wine wineboot -i >/dev/null 2>&1
  reg() { run_wine reg add "$@" /f >/dev/null; }
  # The dialogs' faces exist only on Windows: the installed IPA faces stand in.
  reg 'HKCU\Software\Wine\Fonts\Replacements' /v 'ＭＳ ゴシック' /t REG_SZ /d IPAGothic
  reg 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS UI Gothic' /t REG_SZ /d IPAPGothic
  # One desktop window that Wine draws itself, captions and frames included, for the pictures.
  reg 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default
  reg 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 800x600
  # The settings take effect when the server starts again.
  "${wine%64}server64" -w
}
