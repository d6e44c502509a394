#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#  - build-asan: all tests, window tests and the fuzz seed corpora under
#    AddressSanitizer + UndefinedBehaviorSanitizer (window tests on Xvfb);
#  - build-tsan: the worker tests under ThreadSanitizer;
#  - build: the release programs, starter tileset and a one-iteration run of
#    every benchmark.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
JOBS="$(nproc)"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVO_TESTS=OFF >/dev/null
cmake --build build -j "$JOBS"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DKVO_SANITIZE=ON -DKVO_BENCH=OFF >/dev/null
cmake --build build-asan -j "$JOBS"

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVO_TSAN=ON -DKVO_GUI=OFF \
  -DKVO_BENCH=OFF >/dev/null
cmake --build build-tsan -j "$JOBS"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
echo "== tests (address + undefined sanitizers)"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build-asan -j "$JOBS" --output-on-failure || status=1
echo "== worker tests (thread sanitizer)"
if ctest --test-dir build-tsan -N -L tsan | grep -q "Total Tests: [1-9]"; then
  TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan -L tsan -j "$JOBS" --output-on-failure || status=1
else
  echo "no worker tests yet"
fi
echo "== benchmark smoke run (release)"
ctest --test-dir build -L bench -j 4 --output-on-failure || status=1
exit $status
