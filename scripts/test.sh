#!/usr/bin/env bash
# Sets up the machine, builds and runs the whole test suite: a plain build with its installation
# and package, a Clang build of every target with its thread-safety analysis, then the suite
# under AddressSanitizer with UndefinedBehaviorSanitizer, then the
# Qt-free suite under ThreadSanitizer, then each fuzz target for 15 s, then the Qt-free suite built
# for Windows and run under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$jobs"
scripts/test-install.sh build

# Clang's thread-safety analysis of the program, its tests and the bench: a member that a lock or
# a thread's role guards, touched without it, fails the build.
cmake -S . -B build-tsa -DCMAKE_CXX_COMPILER=clang++-14 -DVOR_THREAD_SAFETY=ON > /dev/null
cmake --build build-tsa -j "$jobs"

scripts/build.sh build-asan -DVOR_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

scripts/build.sh build-tsan -DVOR_SANITIZE=thread -DCMAKE_BUILD_TYPE=Debug
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -j "$jobs" -R '^core\.'

scripts/fuzz.sh 15

scripts/test-windows.sh build build-windows
# The window of the Windows program, driven under Wine as an operator would.
tests/win32/run_window_test.sh build-windows build
