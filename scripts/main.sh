#!/usr/bin/env bash
# The main job: builds in Release and runs the DSP benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/main -DCMAKE_BUILD_TYPE=Release -DVMEQ_BUILD_TESTS=OFF > /dev/null
cmake --build build/main -j "$(nproc)"
build/main/bench/dsp/dsp_bench
