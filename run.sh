#!/usr/bin/env bash
# Installs what is missing, builds, and starts kelvane (or: ./run.sh dorwick).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKVO_TESTS=OFF >/dev/null
cmake --build build
prog="${1:-kelvane}"
case "$prog" in
  kelvane|dorwick) ;;
  *) echo "usage: ./run.sh [kelvane|dorwick]"; exit 2 ;;
esac
if [ ! -x "build/bin/$prog" ]; then
  echo "The $prog window is not built yet: this version has no $prog program to start."
  echo "Everything else was built into build/ (the starter tileset into build/bin/)."
  exit 0
fi
exec "build/bin/$prog"
