#!/usr/bin/env bash
# Guards a busy stand-in server for MINUTES (30 when not given) and prints
# whether the tool stayed flat, kicked every cheater, showed no error window
# and still answers at once. Not part of the test command.
#   bash scripts/soak.sh [MINUTES]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh win32
source scripts/wine-session.sh
wine_session_start soak xvfb
trap wine_session_stop EXIT
wine build/win32/tests/soak.exe "${1:-30}"
