#!/usr/bin/env bash
# Takes the demo's tour under Wine and keeps the screenshots the hosts' guide
# shows as its pictures: docs/images/<step>.png, named for the tour's steps,
# each cut to the frames of the windows it shows. The tour takes a few more
# for the demo; the guide check and the release go by what the guide shows,
# so those are not kept. docs/picture-sizes.txt records the size of each
# kept picture's windows, as the tour measured them, for the guide check.
set -euo pipefail
cd "$(dirname "$0")/.."
# The tour fails when a picture would show another window or miss what it
# is for (the note, the tray icon's tip): what it printed says which.
tour_log=$(mktemp)
trap 'rm -f "$tour_log"' EXIT
QUELLMARK_DEMO_TOUR=1 bash scripts/demo.sh >"$tour_log" 2>&1 || { tail -30 "$tour_log"; exit 1; }
mkdir -p docs/images
rm -f docs/images/*.png
sizes=build/win32/screenshots/tour-sizes.txt
record="# picture, then the width and height of the windows it shows, in pixels"
missing=0
for picture in $(grep -o '](images/[^)]*\.png)' docs/hosting.md | sed 's/^](images\///; s/)$//' | sort -u); do
  # The tour's names carry the step number, so that a new step leaves the
  # guide's links alone.
  shot=$(ls build/win32/screenshots/tour-[0-9][0-9]-"$picture" 2>/dev/null | head -1)
  if [ -z "$shot" ]; then
    echo "the tour took no picture $picture" >&2
    missing=1
    continue
  fi
  convert "$shot" -strip "docs/images/$picture"
  record+=$'\n'"images/$(tr -d '\r' <"$sizes" | grep -m1 "^$picture ")"
done
echo "$record" >docs/picture-sizes.txt
du -ch docs/images/*.png | tail -1
ls docs/images
exit "$missing"
