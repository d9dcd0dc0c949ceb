#!/usr/bin/env bash
# Installs what building, running and testing need on a Debian machine, if missing.
set -euo pipefail
packages=(g++ cmake make qt6-base-dev libgl-dev libgtest-dev libbenchmark-dev
          fonts-ipafont-gothic xvfb xauth rt-tests python3 python3-serial
          # packaging and its test: the .deb, its checks, manual pages, a window manager to close
          # the installed program's window as a user would
          dpkg-dev lintian desktop-file-utils man-db groff-base openbox wmctrl x11-utils)
missing=()
# The desktop's real-time service, which the timer's request is tested against.
packages+=(rtkit)
# The symbols of control characters, which the Japanese face lacks; the toolkit's own texts in
# Japanese.
packages+=(fonts-unifont qt6-translations-l10n)
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
