#!/usr/bin/env bash
# Configures and builds one preset (native, win32 or win64).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="$1"
[ -f "build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
cmake --build "build/$preset" -j "$(nproc)" -- --no-print-directory >"build/$preset.log" 2>&1 || {
  tail -40 "build/$preset.log"
  exit 1
}
