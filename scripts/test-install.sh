#!/usr/bin/env bash
# test-install.sh [BUILD_DIR]: installs a built tree (BUILD_DIR: build) into a temporary prefix
# and checks what an operator gets: the files and their modes, the link on the PATH, the settings
# file (it must read as the defaults), the menu entry, the manual pages. Then builds the Debian
# package, checks it with lintian, installs it (into the system when run as root and the package
# is not installed already, removing it again afterwards; else unpacked into a throw-away root),
# and starts the installed program from its menu entry under Xvfb with a window manager, closes
# its window as a user would and expects exit status 0.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")

work=$(mktemp -d /tmp/vororuder-test-install.XXXXXX)
pids=()
installed_package=0
failures=0
# Leaves the machine as it was; the logs stay when something failed.
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2> /dev/null || true; done
  if ((installed_package)) &&
     ! apt-get purge -y -qq -o DPkg::Lock::Timeout=300 vororuder > "$work/purge.log" 2>&1; then
    echo "could not remove the package again, see $work/purge.log" >&2
    failures=$((failures + 1))
  fi
  if ((failures)); then
    echo "test-install: logs in $work" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok   $what"
  else
    echo "FAIL $what"
    failures=$((failures + 1))
  fi
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
settings_keys=(Port BR PARITY STOPBIT FPAR BYTESIZE Step Path RAWName BINName EXCName Loglim Logheader
               Linefeed CID)
icon_sizes=(16 32 48 64 128 256)

# mode_is MODE PATH: a regular file or folder with these permission bits.
mode_is() { [ -e "$2" ] && [ ! -L "$2" ] && [ "$(stat -c %a "$2")" = "$1" ]; }

# png_size_is N FILE: a PNG of N by N pixels.
png_size_is() {
  [ "$(head -c 8 "$2" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] &&
    [ "$(od -An -tu1 -j 16 -N 8 "$2" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}')" = "$1x$1" ]
}

# The settings a copy of the program reads beside itself, under its own name (the probe loads
# them as the window does, and names the file in its Tip line, left out here); with no file,
# the defaults. No file of the user's own is there to come first.
settings_read_from() {
  local dir
  dir=$(mktemp -d "$work/probe.XXXXXX")
  cp "$build/tests/settings_probe" "$dir/vororuder-probe"
  [ -z "$1" ] || cp "$1" "$dir/vororuder-probe.ini"
  (cd / && XDG_CONFIG_HOME=$dir/config "$dir/vororuder-probe") | grep -v '^Tip='
}
# A probe that printed nothing has failed, and must not pass as the defaults.
settings_are_defaults() {
  local read defaults
  read=$(settings_read_from "$1") && defaults=$(settings_read_from "") &&
    [ -n "$defaults" ] && [ "$read" = "$defaults" ]
}
# Started through a link, as from the PATH, the settings beside the program are read, not those
# beside the link.
reads_settings_beside_link_target() {
  local dir=$work/linked
  mkdir -p "$dir/lib/vororuder" "$dir/bin"
  cp "$build/tests/settings_probe" "$dir/lib/vororuder/probe"
  sed 's|^Port=.*|Port=/dev/ttyUSB7|' "$1" > "$dir/lib/vororuder/probe.ini"
  printf '[Com]\nPort=/dev/beside-the-link\n' > "$dir/bin/probe.ini"
  ln -s ../lib/vororuder/probe "$dir/bin/probe"
  grep -qx 'Port=/dev/ttyUSB7' <<< "$(cd / && XDG_CONFIG_HOME=$dir/config "$dir/bin/probe")"
}
# The opening comment tells how to make the user's own file: the path and the command.
comment_names_user_file() {
  local comment
  comment=$(sed -n '/^;/!q;p' "$1")
  grep -qF '$XDG_CONFIG_HOME/vororuder/vororuder.ini' <<< "$comment" &&
    grep -qF '~/.config/vororuder/vororuder.ini' <<< "$comment" &&
    grep -qF 'mkdir -p ~/.config/vororuder && cp /etc/vororuder/vororuder.ini ~/.config/vororuder/' \
      <<< "$comment"
}
# The installed program answers --version with the build's version and --help with the files in
# the order they are looked for: the user's own, then the one beside it.
answers_version_and_help() {
  local help
  [ "$("$1" --version)" = "Vororuder $version" ] || return 1
  help=$(HOME=/home/probe XDG_CONFIG_HOME= "$1" --help) || return 1
  grep -qx "  1. /home/probe/.config/vororuder/vororuder.ini" <<< "$help" &&
    grep -qx "  2. $(dirname "$(realpath "$1")")/vororuder.ini" <<< "$help"
}
# Every key is written out.
names_every_key() {
  local key
  for key in "${settings_keys[@]}"; do grep -q "^$key=" "$1" || return 1; done
}

# Rendered as man renders them for a reader, with groff's warnings on.
manual_renders_cleanly() {
  local errors
  errors=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>&1 > /dev/null)
  [ -z "$errors" ] || { printf '%s\n' "$errors" >&2; return 1; }
}
manual_names_every_key() {
  local text key
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$1" 2> /dev/null)
  for key in "${settings_keys[@]}"; do grep -q "^ *$key (default" <<< "$text" || return 1; done
}

# The report of a two-command connection: the page beside the logs, the figures in the JSON.
report_makes_a_page() {
  local dir=$work/report
  mkdir -p "$dir"
  printf '#\r\n1.000000,14:05:10,CMD,1 2 32.000000,14:05:11,CMD,3' > "$dir/RAW_20240301140509.csv"
  printf '1.000000,14:05:10,OK\r\r\n2.000000,14:05:11,' > "$dir/BIN_20240301140510.csv"
  "$1" "$dir/RAW_20240301140509.csv" --json "$dir/summary.json" > /dev/null &&
    grep -q '<canvas id="intervals">' "$dir/20240301140509.report.html" &&
    grep -q '"commands": 2,' "$dir/summary.json" &&
    grep -q '"bytes_received": 4,' "$dir/summary.json" &&
    grep -q '"empty_answers": 1,' "$dir/summary.json"
}

# The runner sends a list to the simulator, which it finds on the PATH beside itself: the JSON
# counts the commands, and both logs are made in the settings' folder.
runner_runs_against_simulator() {
  local dir
  dir=$(mktemp -d "$work/run.XXXXXX")
  printf '01,02\n#> 4F,4B\n03\n' > "$dir/list.cmd"
  printf '[Main]\nStep=10\nPath=%s\n' "$dir" > "$dir/settings.ini"
  (cd "$dir" && PATH="$1:$PATH" "$1/vororuder-run" --list list.cmd --settings settings.ini \
     --count 10 --json run.json --sim --reply 'fixed:OK\r\n' -- 2> run.err) &&
    grep -q '"commands_sent": 10,' "$dir/run.json" &&
    compgen -G "$dir/RAW_*.csv" > /dev/null && compgen -G "$dir/BIN_*.csv" > /dev/null
}

# ---- cmake --install into a temporary prefix ------------------------------------------------
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.log"
app=$prefix/lib/vororuder
check "program in its own folder" mode_is 755 "$app/vororuder"
check "settings file beside it" mode_is 644 "$app/vororuder.ini"
check "link on the PATH" test "$(readlink "$prefix/bin/vororuder")" = ../lib/vororuder/vororuder
check "link resolves to the program" test "$(realpath "$prefix/bin/vororuder")" = "$app/vororuder"
check "simulator" mode_is 755 "$prefix/bin/vororuder-sim"
runs_quietly() { "$@" > /dev/null; }
check "simulator runs" runs_quietly "$prefix/bin/vororuder-sim" --help
check "run report" mode_is 755 "$prefix/bin/vororuder-report"
check "run report answers --version" \
  test "$("$prefix/bin/vororuder-report" --version)" = "vororuder-report Vororuder $version"
check "run report makes a page of a log pair" report_makes_a_page "$prefix/bin/vororuder-report"
check "runner in the program's folder" mode_is 755 "$app/vororuder-run"
check "runner's link on the PATH" \
  test "$(readlink "$prefix/bin/vororuder-run")" = ../lib/vororuder/vororuder-run
check "runner answers --version" \
  test "$("$prefix/bin/vororuder-run" --version)" = "vororuder-run Vororuder $version"
check "runner sends a list to the simulator" runner_runs_against_simulator "$prefix/bin"
check "settings file names every key" names_every_key "$app/vororuder.ini"
check "settings file tells of the user's own" comment_names_user_file "$app/vororuder.ini"
check "program answers --version and --help" answers_version_and_help "$prefix/bin/vororuder"
check "settings file reads as the defaults" settings_are_defaults "$app/vororuder.ini"
check "settings read beside the program a link leads to" reads_settings_beside_link_target \
  "$app/vororuder.ini"
desktop=$prefix/share/applications/vororuder.desktop
check "menu entry" mode_is 644 "$desktop"
check "menu entry validates" desktop-file-validate "$desktop"
check "scalable icon" mode_is 644 "$prefix/share/icons/hicolor/scalable/apps/vororuder.svg"
for size in "${icon_sizes[@]}"; do
  check "icon ${size}x$size" png_size_is "$size" \
    "$prefix/share/icons/hicolor/${size}x$size/apps/vororuder.png"
done
for page in vororuder vororuder-sim vororuder-report vororuder-run; do
  check "manual $page(1)" mode_is 644 "$prefix/share/man/man1/$page.1.gz"
  check "manual $page(1) renders without warnings" manual_renders_cleanly \
    "$prefix/share/man/man1/$page.1.gz"
done
check "manual names every settings key" manual_names_every_key \
  "$prefix/share/man/man1/vororuder.1.gz"
for doc in README.md copyright changelog.gz examples/demo.cmd; do
  check "doc $doc" mode_is 644 "$prefix/share/doc/vororuder/$doc"
done

# ---- the Debian package ---------------------------------------------------------------------
(cd "$build" && cpack -G DEB > "$work/cpack.log" 2>&1)
deb=$build/vororuder_${version}_$arch.deb
check "package $(basename "$deb")" test -f "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
check "package needs the Japanese face" grep -q 'fonts-ipafont-gothic' <<< "$depends"
check "package needs the control symbols' face" grep -q 'fonts-unifont' <<< "$depends"
check "package needs the Qt libraries" grep -q 'libqt6widgets6' <<< "$depends"
lintian_findings() {
  local out
  command -v lintian > /dev/null || return 1
  out=$(lintian "$deb" 2> /dev/null) || true
  ! grep -E '^[EW]: ' <<< "$out"
}
check "lintian finds no error or warning" lintian_findings

root=$work/root
dpkg-deb -x "$deb" "$root"
check "settings file in /etc" mode_is 644 "$root/etc/vororuder/vororuder.ini"
check "package's settings file reads as the defaults" settings_are_defaults \
  "$root/etc/vororuder/vororuder.ini"
check "program's folder links to it" \
  test "$(readlink "$root/usr/lib/vororuder/vororuder.ini")" = /etc/vororuder/vororuder.ini
check "package's run report makes a page" report_makes_a_page "$root/usr/bin/vororuder-report"
check "package's runner sends a list to the simulator" runner_runs_against_simulator \
  "$root/usr/bin"
check "settings file is a conffile" \
  grep -qx /etc/vororuder/vororuder.ini <(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles)

# Into the system only where that leaves it as it was.
run_root=$root
if [ "$(id -u)" -eq 0 ] && ! dpkg-query -W -f='${Status}' vororuder 2> /dev/null | grep -q installed; then
  installed_package=1
  apt-get install -y -qq -o DPkg::Lock::Timeout=300 "$deb" > "$work/apt.log" 2>&1
  run_root=/
  check "installed: settings through the link" \
    test "$(realpath /usr/lib/vororuder/vororuder.ini)" = /etc/vororuder/vororuder.ini
else
  echo "note: the package is started from an unpacked copy, not installed into the system"
fi

# ---- the installed program in a real window -------------------------------------------------
# As from the menu: the entry's command, found on the PATH, run in the home folder.
home=$work/home
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5> "$work/display" 2> "$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
HOME="$home" openbox --sm-disable > "$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do wmctrl -m > /dev/null 2>&1 && break; sleep 0.1; done

entry=$run_root/usr/share/applications/vororuder.desktop
command=$(sed -n 's/^Exec=//p' "$entry")
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
(
  cd "$home"
  # shellcheck disable=SC2086  # the entry's command line, split as a launcher splits it
  exec env -u QT_QPA_PLATFORM HOME="$home" XDG_RUNTIME_DIR="$work/runtime" \
    PATH="$run_root/usr/bin:$PATH" $command
) > "$work/program.log" 2>&1 &
program=$!
pids+=("$program")

window=
for _ in $(seq 300); do
  window=$(wmctrl -lx | awk -v class="$wm_class.$wm_class" '$3 == class {print $1; exit}')
  [ -n "$window" ] && break
  sleep 0.1
done
check "window of class $wm_class shown" test -n "$window"
if [ -n "$window" ]; then
  check "window title Vororuder" test "$(xprop -id "$window" _NET_WM_NAME)" = \
    '_NET_WM_NAME(UTF8_STRING) = "Vororuder"'
  icon=$(xprop -id "$window" _NET_WM_ICON)
  for size in 16 32 48; do
    check "window icon ${size}x$size" grep -q "Icon ($size x $size)" <<< "$icon"
  done
  # The window manager's close request, as the close box or Alt+F4 give it.
  wmctrl -i -c "$window"
fi
# A program that has not ended after half a minute is ended, and fails. (The shell reaps its
# children as they end, so kill -0 stops finding the program once it has ended.)
for _ in $(seq 300); do
  kill -0 "$program" 2> /dev/null || break
  sleep 0.1
done
if kill -0 "$program" 2> /dev/null; then kill "$program"; fi
status=0
wait "$program" || status=$?
check "program ends with status 0 when closed (status $status)" test "$status" = 0

if ((failures)); then
  echo "test-install: $failures check(s) failed" >&2
  exit 1
fi
echo "test-install: all checks passed"
