#!/usr/bin/env bash
# Makes the release with scripts/package.sh, as a host's download is made, and
# reads the zip back. It runs in this tree, which the test command has just
# built (in CI a fresh clone), so the package step costs only a link check;
# --clone makes it in a fresh clone of the committed sources instead. One "ok"
# or "FAIL" line per check; needs no Wine.
#
#   bash scripts/check-package.sh [--clone]
set -uo pipefail
cd "$(dirname "$0")/.."

failed=0
check() {
  if [ "$1" = 0 ]; then echo "ok   $2"; else echo "FAIL $2"; failed=1; fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$PWD
where="this tree"
if [ "${1:-}" = --clone ]; then
  git clone -q . "$work/clone"
  tree="$work/clone"
  where="a fresh clone"
fi
rm -f "$tree"/dist/quellmark-*-win32.zip
bash "$tree/scripts/package.sh" >"$work/package.log" 2>&1
status=$?
zip=$(ls "$tree"/dist/quellmark-*-win32.zip 2>/dev/null | head -1)
version=$(cat "$tree/build/win32/version.txt" 2>/dev/null)
check "$([ "$status" = 0 ] && [ -n "$version" ] &&
         [ "$zip" = "$tree/dist/quellmark-$version-win32.zip" ]; echo $?)" \
  "package.sh in $where writes dist/quellmark-${version:-?}-win32.zip"
[ -n "$zip" ] || { tail -20 "$work/package.log"; exit 1; }

mkdir "$work/unpacked"
unzip -q "$zip" -d "$work/unpacked"
folder="$work/unpacked/quellmark-$version-win32"
missing=""
for file in quellmark.exe quellmark.exe.sha256 hosting.md; do
  [ -f "$folder/$file" ] || missing+=" $file"
done
check "$([ -z "$missing" ]; echo $?)" \
  "the zip holds quellmark-$version-win32/ with the program, its sum and the guide${missing:+ (missing:$missing)}"
check "$(cd "$folder" && sha256sum --quiet -c quellmark.exe.sha256 >/dev/null 2>&1; echo $?)" \
  "the SHA-256 sum in the zip matches the program in it"
check "$(cmp -s "$folder/quellmark.exe" "$tree/build/win32/quellmark.exe" &&
         x86_64-w64-mingw32-objdump -f "$folder/quellmark.exe" | grep -q 'pei-i386'; echo $?)" \
  "the program in the zip is the 32-bit program just built"
missing=""
for picture in $(grep -o '(images/[^)]*\.png)' "$folder/hosting.md" 2>/dev/null | tr -d '()' | sort -u); do
  [ -f "$folder/$picture" ] || missing+=" $picture"
done
check "$([ -z "$missing" ] && grep -q '(images/' "$folder/hosting.md"; echo $?)" \
  "every picture the guide shows is in the zip${missing:+ (missing:$missing)}"
exit "$failed"
