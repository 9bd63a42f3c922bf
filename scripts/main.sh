#!/usr/bin/env bash
# The main job: builds the plug-in in Release, installs the "Velmora EQ.vst3" bundle into
# ~/.vst3, and renders the built-in test signal (a sweep plus noise) through the installed
# bundle with a few bands set, printing latency, levels and the x-realtime factor.
# Extra arguments go to velmora-render (e.g. an input WAV file and --set TITLE=VALUE).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/main -DCMAKE_BUILD_TYPE=Release -DVMEQ_BUILD_TESTS=OFF -DVMEQ_BUILD_BENCH=OFF > /dev/null
cmake --build build/main -j "$(nproc)"
cmake --install build/main --prefix build/main/install > /dev/null
bundle="$HOME/.vst3/Velmora EQ.vst3"
echo "installed: $bundle"
mkdir -p build/main/out
if [ $# -gt 0 ]; then
  exec build/main/tools/render/velmora-render --bundle "$bundle" "$@"
fi
build/main/tools/render/velmora-render --bundle "$bundle" \
  --set Band1_In=On --set Band1_Type="Low Shelf" --set Band1_dB=4 \
  --set Band3_In=On --set Band3_Hz=2500 --set Band3_Q=2 --set Band3_dB=-6 \
  --set Band5_In=On --set Band5_Type="High Pass" --set Band5_Hz=30 --set Band5_Order=24 \
  build/main/out/velmora-render.wav
