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
          # the runner's JUnit XML (mingw has no package of it: the Windows runner goes without)
          libpugixml-dev)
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
