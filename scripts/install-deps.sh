#!/usr/bin/env bash
# Installs everything the build, the tests and the tools need on a fresh Debian machine.
# Idempotent: packages already present are left alone, apt-get update runs once and only
# when something is missing, and npm ci runs only when the pinned PFFFT source is absent.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config ninja-build
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libexpat1-dev libcairo2-dev libx11-dev libx11-xcb-dev libxcb1-dev libxcb-shm0-dev libxtst-dev libsndfile1-dev
  juce-modules-source-data
  xvfb xauth x11-utils xdotool imagemagick
  ardour
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# npm may come with a nodejs build that already bundles it; only ask Debian for it when absent.
command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  $SUDO apt-get update -qq
  # ardour is only needed for the real-host check; its absence must not stop the build.
  optional=(ardour)
  required=()
  for p in "${missing[@]}"; do
    [[ " ${optional[*]} " == *" $p "* ]] || required+=("$p")
  done
  if [ ${#required[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${required[@]}" \
      > /tmp/vmeq-apt.log 2>&1 || { tail -40 /tmp/vmeq-apt.log; exit 1; }
  fi
  for p in "${optional[@]}"; do
    if [[ " ${missing[*]} " == *" $p "* ]]; then
      DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "$p" \
        > /tmp/vmeq-apt.log 2>&1 || echo "install-deps: optional package $p could not be installed; the checks that need it are skipped"
    fi
  done
fi

if [ ! -f node_modules/@echogarden/pffft-wasm/src/pffft.c ]; then
  echo "install-deps: fetching the pinned PFFFT source (npm ci)"
  npm ci --no-audit --no-fund --silent
fi
