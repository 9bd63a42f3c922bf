#!/usr/bin/env bash
# Runs every test: a Release build under a virtual X display, then the same tests built
# with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DVMEQ_BUILD_BENCH=OFF "$@" > "$dir.configure.log" 2>&1 \
    || { cat "$dir.configure.log"; return 1; }
  cmake --build "$dir" -j "$jobs"
  # Editor tests open windows: give them a display of their own.
  xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}

mkdir -p build
echo "== tests (Release)"
run_suite build/release
echo "== tests (address and undefined-behaviour sanitizers)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build/sanitize -DVMEQ_SANITIZE=ON
