#!/usr/bin/env bash
# Measures every caption of the program's windows against its control at 96,
# 144 and 192 dpi under Wine, with Wine's own fonts in place of Windows' (where
# "MS Sans Serif" is a bitmap face). One "ok" or "FAIL" line per check.
#
#   bash scripts/check-captions.sh [DPI...]     (after bash scripts/build.sh win32)
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/wine-session.sh
wine_session_start captions xvfb
trap wine_session_stop EXIT
wine_session_add_windows_fonts
failed=0
dpis=("$@")
[ ${#dpis[@]} = 0 ] && dpis=(96 144 192)
for dpi in "${dpis[@]}"; do
  wine_session_set_dpi "$dpi"
  wine build/win32/tests/caption_probe.exe "$dpi" || failed=1
done
exit "$failed"
