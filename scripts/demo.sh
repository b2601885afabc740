#!/usr/bin/env bash
# Builds the tool and runs it beside the stand-in game under Wine. With a
# display the windows open for you (close the tool to end the demo); without
# one it runs on a virtual screen, takes a short tour through the windows and
# saves screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh win32
source scripts/wine-session.sh

if [ -n "${DISPLAY:-}" ] && [ "${QUELLMARK_DEMO_TOUR:-0}" != 1 ]; then
  wine_session_start demo display
  trap wine_session_stop EXIT
  wine_session_add_windows_fonts
  wine build/win32/sim/standin.exe --version 1.24 --player 1 Host --player 2 Rabbit \
    --player 3 Lori --set 3 coins 4 --player 4 Spaz --set 4 hearts 9 &
  sleep 2
  echo "The stand-in game and Quellmark are open; close Quellmark to end the demo."
  echo "Press Start: Spaz (9 hearts) is caught and kicked within 5 s; tick \"No Coins\""
  echo "under Misc before Start and Lori goes too."
  wine build/win32/quellmark.exe
else
  wine_session_start demo xvfb
  trap wine_session_stop EXIT
  # Windows' own faces, Marlett among them, which draws the caption buttons'
  # symbols: the guide's pictures show the windows as they look on Windows.
  wine_session_add_windows_fonts
  wine_session_use_light_theme
  rm -f build/win32/screenshots/tour-*
  wine build/win32/tests/demo_tour.exe
  for shot in build/win32/screenshots/tour-*.bmp; do
    convert "$shot" "${shot%.bmp}.png" && rm -f "$shot"
  done
  echo "Screenshots of the tour are in $PWD/build/win32/screenshots/"
  ls -v build/win32/screenshots/tour-*.png
fi
