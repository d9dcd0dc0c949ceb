#!/usr/bin/env bash
# package-windows.sh [BUILD_DIR]: cross-builds vororuder.exe for 64-bit Windows (release,
# stripped, one self-contained file) and makes BUILD_DIR/vororuder-<version>-win64.zip with the
# program, the run report vororuder-report.exe, the runner vororuder-run.exe (a console
# program), a commented settings file of the defaults, the example command list and a README.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${1:-build-package-windows}
version=$(sed -n 's/^project(vororuder VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DVOR_WITH_QT=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target vororuder vororuder-report vororuder-run

name=vororuder-$version-win64
stage=$build/$name
rm -rf "$stage" "$build/$name.zip"
mkdir -p "$stage/examples"
x86_64-w64-mingw32-strip -o "$stage/vororuder.exe" "$build/vororuder.exe"
x86_64-w64-mingw32-strip -o "$stage/vororuder-report.exe" "$build/tools/report/vororuder-report.exe"
x86_64-w64-mingw32-strip -o "$stage/vororuder-run.exe" "$build/vororuder-run.exe"
# Windows line ends in the text files, so Notepad of any age shows them as written.
crlf() { sed 's/\r*$/\r/' "$1" > "$2"; }
crlf packaging/windows/vororuder.ini "$stage/vororuder.ini"
crlf packaging/windows/README.txt "$stage/README.txt"
crlf examples/demo.cmd "$stage/examples/demo.cmd"
(cd "$build" && python3 -m zipfile -c "$name.zip" "$name")
echo "$build/$name.zip"
