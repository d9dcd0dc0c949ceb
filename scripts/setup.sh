#!/usr/bin/env bash
# Installs what building, running and testing need on a Debian machine, if missing.
set -euo pipefail
packages=(g++ cmake make qt6-base-dev libgl-dev libgtest-dev libbenchmark-dev
          fonts-ipafont-gothic xvfb xauth rt-tests python3 python3-serial locales
          clang-14 libclang-rt-14-dev
          # packaging and its test: the .deb, its checks, manual pages, a window manager to close
          # the installed program's window as a user would
          dpkg-dev lintian desktop-file-utils man-db groff-base openbox wmctrl x11-utils
          # the desktop's real-time service, which the timer's request is tested against
          rtkit
          # the symbols of control characters, which the Japanese face lacks; the toolkit's own
          # texts in Japanese
          fonts-unifont qt6-translations-l10n
          # the Windows build and its tests under Wine (with the Japanese locale built for them)
          g++-mingw-w64-x86-64-posix googletest wine wine64
          # the charting library built into the run report's pages, and the browser that the
          # report's test opens them in
          libjs-chart.js chromium
          # the runner's JUnit XML (mingw has no package of it: the Windows build compiles its
          # source, fetched at the end)
          libpugixml-dev
          # the key that the fetch of its source for the Windows build is checked against
          debian-archive-keyring)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
# A locale whose decimal mark is a comma, for the tests of texts that must not follow it.
if ! locale -a | grep -qix 'de_DE.utf8'; then
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
# Debian's source of pugixml, which the Windows build compiles with mingw (Debian packages it
# for Linux only). Fetched once, checked by apt against Debian's signed index, outside the
# machine's own apt sources; kept where the Windows build looks for it.
pugixml_cache=/var/cache/vororuder/pugixml
if [ ! -f "$pugixml_cache/src/src/pugixml.cpp" ]; then
  fetch=$(mktemp -d)
  mkdir -p "$fetch/lists/partial" "$fetch/parts" "$fetch/cache/archives/partial" "$fetch/get"
  # apt downloads as its own user where it may.
  chmod 755 "$fetch"
  ! id _apt > /dev/null 2>&1 || $sudo chown _apt "$fetch/get"
  echo 'deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main' \
    > "$fetch/src.list"
  apt_o=(-o "Dir::Etc::SourceList=$fetch/src.list" -o "Dir::Etc::SourceParts=$fetch/parts"
         -o "Dir::State::Lists=$fetch/lists" -o "Dir::Cache=$fetch/cache")
  if ! $sudo apt-get "${apt_o[@]}" update -qq ||
     ! (cd "$fetch/get" && $sudo apt-get "${apt_o[@]}" source -qq pugixml) ||
     [ ! -f "$fetch"/get/pugixml-*/src/pugixml.cpp ]; then
    echo "setup.sh: could not fetch Debian's source of pugixml (for the Windows build)" >&2
    $sudo rm -rf "$fetch"
    exit 1
  fi
  $sudo mkdir -p "$pugixml_cache"
  $sudo rm -rf "$pugixml_cache/src"
  $sudo cp -r "$fetch"/get/pugixml-*/ "$pugixml_cache/src"
  $sudo rm -rf "$fetch"
fi
