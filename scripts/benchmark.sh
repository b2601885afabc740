#!/usr/bin/env bash
# Prints the cost of the game link's calls against the stand-in game under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh win32
source scripts/wine-session.sh
wine_session_start bench xvfb
trap wine_session_stop EXIT
wine build/win32/tests/attach_benchmark.exe
