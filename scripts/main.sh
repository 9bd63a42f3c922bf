#!/usr/bin/env bash
# The main job: builds the plug-in in Release, installs the "Velmora EQ.vst3" bundle into
# ~/.vst3, and renders the built-in test signal (a sweep plus noise) through the installed
# bundle with a few bands set, printing latency, levels and the x-realtime factor.
# Extra arguments go to velmora-render (e.g. an input file, an output file and --set NAME=VALUE);
# it runs in the caller's directory, so file names are taken as the caller typed them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/main" -DCMAKE_BUILD_TYPE=Release -DVMEQ_BUILD_TESTS=OFF -DVMEQ_BUILD_BENCH=OFF > /dev/null
cmake --build "$root/build/main" -j "$(nproc)"
cmake --install "$root/build/main" --prefix "$root/build/main/install" > /dev/null
render="$root/build/main/tools/render/velmora-render"
bundle="$HOME/.vst3/Velmora EQ.vst3"
echo "installed: $bundle"
if [ $# -gt 0 ]; then
  exec "$render" --bundle "$bundle" "$@"
fi
mkdir -p "$root/build/main/out"
"$render" --bundle "$bundle" \
  --set Band1_In=On --set Band1_Type="Low Shelf" --set Band1_dB=4 \
  --set Band3_In=On --set Band3_Hz=2500 --set Band3_Q=2 --set Band3_dB=-6 \
  --set Band5_In=On --set Band5_Type="High Pass" --set Band5_Hz=30 --set Band5_Order=24 \
  "$root/build/main/out/velmora-render.wav"
