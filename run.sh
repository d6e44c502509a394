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
exec "build/bin/$prog"
