#!/usr/bin/env bash
# Takes the demo's tour under Wine and keeps its screenshots as the pictures
# of the hosts' guide: docs/images/<step>.png, one per step of the tour.
set -euo pipefail
cd "$(dirname "$0")/.."
QUELLMARK_DEMO_TOUR=1 bash scripts/demo.sh >/dev/null
mkdir -p docs/images
rm -f docs/images/*.png
for shot in build/win32/screenshots/tour-*.png; do
  name=$(basename "$shot" .png)
  # Without the step number, so that a new step leaves the guide's links alone.
  convert "$shot" -strip "docs/images/${name#tour-[0-9][0-9]-}.png"
done
du -ch docs/images/*.png | tail -1
ls docs/images
