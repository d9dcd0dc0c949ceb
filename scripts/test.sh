#!/usr/bin/env bash
# Sets up the machine, builds and runs the whole test suite: a plain build with its installation
# and package, then the suite under AddressSanitizer with UndefinedBehaviorSanitizer, then the
# Qt-free suite under ThreadSanitizer, then each fuzz target for 15 s.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$jobs"
scripts/test-install.sh build

scripts/build.sh build-asan -DVOR_SANITIZE=address,undefined -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

scripts/build.sh build-tsan -DVOR_SANITIZE=thread -DCMAKE_BUILD_TYPE=Debug
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -j "$jobs" -R '^core\.'

scripts/fuzz.sh 15
