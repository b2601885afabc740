#!/usr/bin/env bash
# Builds the 32-bit program and writes the release a host downloads:
# dist/quellmark-<version>-win32.zip with the program, its SHA-256 sum, the
# guide for hosts as one HTML page with the pictures it shows, the licence,
# the changes and BUILD.txt naming the commit; beside the zip its own sum,
# dist/quellmark-<version>-win32.zip.sha256.txt, since a sum inside a zip
# cannot vouch for the zip. The version is the project version of
# CMakeLists.txt.
#
# The host opens the release on Windows: every text file in it, and the sum
# beside it, ends its lines with CR LF, which Notepad before Windows 10 1809
# needs, and is named .txt, which opens on a double click (.md and .sha256
# open in nothing by default). sha256sum -c reads such a sum file as well.
#
# The same commit gives the same program and the same zip, byte for byte:
# the linker stamps the program with the commit's date (SOURCE_DATE_EPOCH),
# and every entry of the zip has that date, fixed modes and a fixed order.
# Only the 32-bit program ships: the game is a 32-bit program, and the 32-bit
# tool serves it on every Windows.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

commit=$(git rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
export SOURCE_DATE_EPOCH
# Changes not committed (or files not added) make a release that no commit
# gives again: say so.
state=""
[ -z "$(git status --porcelain)" ] || state=" (with changes not committed)"

mkdir -p build
cmake --preset win32 >build/win32.configure.log 2>&1 || { tail -40 build/win32.configure.log; exit 1; }
# Linked again, under this commit's date: a program linked before (by the
# test command, say) carries the time it was linked.
rm -f build/win32/quellmark.exe
cmake --build build/win32 --target quellmark -j "$(nproc)" >build/package.log 2>&1 ||
  { tail -40 build/package.log; exit 1; }

version=$(cat build/win32/version.txt)
name="quellmark-$version-win32"
date=$(date -u -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M UTC')
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
folder="$stage/$name"
# Windows line ends for a text read on standard input; lines that have them
# already are left alone.
windows_lines() { sed 's/\r$//; s/$/\r/'; }
mkdir -p "$folder/images"
cp build/win32/quellmark.exe "$folder/"
windows_lines <LICENSE >"$folder/LICENSE.txt"
# What changed, for hosts: plain text without the notes for developers.
bash scripts/host-changelog.sh <CHANGELOG.md | windows_lines >"$folder/CHANGELOG.txt"
(cd "$folder" && sha256sum quellmark.exe | windows_lines >quellmark.exe.sha256.txt)
printf 'Project Quellmark %s, the 32-bit program for Windows\nbuilt from commit %s\nof %s%s\n' \
  "$version" "$commit" "$date" "$state" | windows_lines >"$folder/BUILD.txt"
bash scripts/guide-html.sh docs/hosting.md \
  "Project Quellmark $version, built from commit <code>${commit:0:12}</code> of $date$state.
LICENSE.txt, CHANGELOG.txt and BUILD.txt lie beside this page." | windows_lines >"$folder/hosting.html"
# The pictures the guide shows, and no others.
for picture in $(grep -o 'src="images/[^"]*"' "$folder/hosting.html" | sed 's/^src="//; s/"$//' |
                 sort -u); do
  cp "docs/$picture" "$folder/$picture"
done

mkdir -p dist
rm -f "dist/$name.zip" "dist/$name.zip.part" "dist/$name.zip.sha256.txt"
find "$folder" -type d -exec chmod 755 {} +
find "$folder" -type f -exec chmod 644 {} +
find "$folder" -exec touch -d "@$SOURCE_DATE_EPOCH" {} +
# Zip keeps local times: in UTC they are the same on every machine. -X leaves
# out the owner and the extra time fields; the names go in sorted.
# Written under another name first, so that dist/ never holds half a zip.
(cd "$stage" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -D -@ "$OLDPWD/dist/$name.zip.part")
mv "dist/$name.zip.part" "dist/$name.zip"
(cd dist && sha256sum "$name.zip" | windows_lines >"$name.zip.sha256.txt")
echo "dist/$name.zip"
