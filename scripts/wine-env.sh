# Sourced by the scripts that run Windows programs under Wine.
#   wine_start DIR   a fresh prefix DIR/wine-prefix with its own server (log DIR/wineserver.log)
#   wine_stop        ends that server by its own command (call it from an EXIT trap)
#   WINE64           the 64-bit loader
WINE64=/usr/lib/wine/wine64

wine_start() {
  local dir=$1
  # Console programs only: no display, no debug output, no Mono or Gecko offers.
  export WINEPREFIX=$PWD/$dir/wine-prefix WINEDEBUG=-all DISPLAY= WINEDLLOVERRIDES="mscoree,mshtml="
  # Japanese: the program's ANSI code page is then 932, as on the operator's machines. The
  # locale itself is built into the run's folder (glibc finds it through LOCPATH): Wine names
  # the prefix's files in the locale's character set, and without it only ASCII names work.
  if [ ! -d "$dir/locale/ja_JP.UTF-8" ]; then
    mkdir -p "$dir/locale"
    localedef -i ja_JP -f UTF-8 "$dir/locale/ja_JP.UTF-8"
  fi
  export LOCPATH=$PWD/$dir/locale LC_ALL=ja_JP.UTF-8
  # A server left over from an earlier run would outlive its prefix.
  if [ -d "$WINEPREFIX" ]; then wineserver -k 2> /dev/null || true; fi
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  # When it stops, the server writes its farewell to the output it was started with.
  wineserver -p > "$dir/wineserver.log" 2>&1
  "$WINE64" wineboot -i > "$dir/wineboot.log" 2>&1
}

wine_stop() {
  [ -n "${WINEPREFIX:-}" ] || return 0
  # Either fails when the server has already gone.
  wineserver -k 2> /dev/null || true
  wineserver -w 2> /dev/null || true
}
