#!/usr/bin/env bash
# Prints the cost of the game link's calls against the stand-in game under Wine,
# what the stand-in's write audit costs it, what one scan run costs against the
# reads it makes and how soon a cheat is kicked, and what guarding costs at the
# fastest settings with 32 players, guarding for SECONDS (600 when not given).
#   bash scripts/benchmark.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh win32
source scripts/wine-session.sh
wine_session_start bench xvfb
trap wine_session_stop EXIT
wine build/win32/tests/attach_benchmark.exe
wine build/win32/tests/write_audit_benchmark.exe
wine build/win32/tests/scan_benchmark.exe
wine build/win32/tests/guard_benchmark.exe "${1:-600}"
