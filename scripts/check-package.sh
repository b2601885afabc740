#!/usr/bin/env bash
# Makes the release with scripts/package.sh, as a host's download is made, and
# reads it back. One "ok" or "FAIL" line per check ("skip" for a check that
# cannot apply); needs no Wine.
#
#   bash scripts/check-package.sh            both of these:
#   bash scripts/check-package.sh --here     in this tree, which the test command
#                                            has just built, so the package step
#                                            costs only a link; the zip read back
#   bash scripts/check-package.sh --clones   twice, side by side, in two fresh
#                                            clones of the commit: the same bytes
#                                            both times, and the same as this
#                                            tree's when it holds that commit;
#                                            the first clone's zip read back
#   bash scripts/check-package.sh --clone    once, in one fresh clone far away,
#                                            held against this tree's own zip of
#                                            the commit (which --here makes) as
#                                            the second build; as --clones when
#                                            this tree holds changes not committed
set -uo pipefail
cd "$(dirname "$0")/.."
tree=$PWD
mode="${1:-all}"

failed=0
check() {
  if [ "$1" = 0 ]; then echo "ok   $2"; else echo "FAIL $2"; failed=1; fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
commit=$(git rev-parse HEAD)

# Runs package.sh in a tree and sets `zip` to the zip it wrote.
package_in() {
  local where="$1" log="$2" status version
  rm -f "$where"/dist/quellmark-*-win32.zip "$where"/dist/quellmark-*-win32.zip.sha256*
  bash "$where/scripts/package.sh" >"$log" 2>&1
  status=$?
  version=$(cat "$where/build/win32/version.txt" 2>/dev/null)
  zip="$where/dist/quellmark-$version-win32.zip"
  [ "$status" = 0 ] && [ -n "$version" ] && [ -f "$zip" ] && [ -f "$zip.sha256.txt" ] || zip=""
}

# The names of the pictures the page shows, and of the anchors it links to.
pictures_shown() { grep -o 'src="images/[^"]*"' "$1" | sed 's/^src="//; s/"$//' | sort -u; }
links_within() { grep -o 'href="#[^"]*"' "$1" | sed 's/^href="#//; s/"$//' | sort -u; }

# Reads back the zip that package.sh wrote in a tree.
read_back() {
  local zip="$1" built="$2" name folder file missing version unpacked
  name=$(basename "$zip" .zip)
  version=${name#quellmark-}
  version=${version%-win32}
  check "$(cd "$(dirname "$zip")" && sha256sum --quiet -c "$name.zip.sha256.txt" >/dev/null 2>&1; echo $?)" \
    "the sum published beside $name.zip checks"
  unpacked=$(mktemp -d "$work/unpacked.XXXX")
  unzip -q "$zip" -d "$unpacked"
  folder="$unpacked/$name"
  missing=""
  for file in quellmark.exe quellmark.exe.sha256.txt hosting.html LICENSE.txt CHANGELOG.txt BUILD.txt; do
    [ -f "$folder/$file" ] || missing+=" $file"
  done
  check "$([ -z "$missing" ]; echo $?)" \
    "the zip holds $name/ with the program, its sum, the guide, the licence, the changes and BUILD.txt${missing:+ (missing:$missing)}"
  check "$(cd "$folder" && sha256sum --quiet -c quellmark.exe.sha256.txt >/dev/null 2>&1; echo $?)" \
    "the SHA-256 sum in the zip matches the program in it"
  check "$(cmp -s "$folder/quellmark.exe" "$built/build/win32/quellmark.exe" &&
           x86_64-w64-mingw32-objdump -f "$folder/quellmark.exe" | grep -q 'pei-i386' &&
           [ "$(unzip -Z1 "$zip" | grep -c '\.exe$')" = 1 ]; echo $?)" \
    "the program in the zip is the 32-bit program just built, and the only program"
  local stamp
  stamp=$(TZ=UTC x86_64-w64-mingw32-objdump -p "$folder/quellmark.exe" | sed -n 's/^Time\/Date[[:space:]]*//p')
  check "$([ "$stamp" = "$(TZ=UTC LC_ALL=C date -d "@$(git log -1 --format=%ct "$commit")" '+%a %b %e %H:%M:%S %Y')" ]
           echo $?)" \
    "the program's time stamp is the commit's date ($stamp), not the time it was linked"
  check "$(tr -d '\r' <"$folder/BUILD.txt" | grep -qx "built from commit $commit" &&
           grep -q "built from commit <code>${commit:0:12}</code>" "$folder/hosting.html"; echo $?)" \
    "BUILD.txt and the guide's footer name the commit ${commit:0:12}"
  check "$(tr -d '\r' <"$folder/LICENSE.txt" | head -1 | grep -qx 'MIT License' &&
           tr -d '\r' <"$folder/LICENSE.txt" | grep -qx 'Copyright (c) [0-9]* The Quellmark developers'
           echo $?)" \
    "LICENSE.txt is the MIT licence of the Quellmark developers"
  check "$([ "$(tr -d '\r' <"$folder/CHANGELOG.txt" | grep -m1 '^Release ')" = "Release $version" ]; echo $?)" \
    "CHANGELOG.txt begins with this release, $version (after what is not yet in a release)"
  # The host's changelog: plain text, no Markdown marks and no notes for developers.
  check "$(! tr -d '\r' <"$folder/CHANGELOG.txt" | grep -qE '^#|`|\*\*|\]\(|For developers'; echo $?)" \
    "CHANGELOG.txt is plain text for hosts, with no Markdown marks and no notes for developers"
  check_windows_text "$zip" "$folder"

  local page="$folder/hosting.html" picture anchor shown unused=""
  missing=""
  shown=$(pictures_shown "$page")
  for picture in $shown; do [ -f "$folder/$picture" ] || missing+=" $picture"; done
  for file in $(cd "$folder" && ls images/* 2>/dev/null); do
    grep -qx "$file" <<<"$shown" || unused+=" $file"
  done
  check "$([ -n "$shown" ] && [ -z "$missing" ] && [ -z "$unused" ]; echo $?)" \
    "the $(wc -w <<<"$shown") pictures the guide shows are in the zip, and no others${missing:+ (missing:$missing)}${unused:+ (not shown:$unused)}"
  missing=""
  for anchor in $(links_within "$page"); do grep -q " id=\"$anchor\"" "$page" || missing+=" #$anchor"; done
  check "$([ -z "$missing" ]; echo $?)" \
    "every link within the guide leads to one of its headings${missing:+ (no heading:$missing)}"
  check "$(! grep -qi -e '<script' -e '<link' -e 'src="[a-z]*://' "$page" &&
           grep -q '<meta charset="utf-8">' "$page" && grep -q '<table>' "$page"; echo $?)" \
    "the guide is one page in UTF-8, with its tables, that loads nothing from elsewhere"
}

# The files a host opens on Windows: every one but the program and the
# pictures, and the sum beside the zip, is named .txt or .html, which open on a
# double click, and ends each line with CR LF, as Notepad before Windows 10
# 1809 needs, and its last line too.
check_windows_text() {
  local zip="$1" folder="$2" file wrong="" count=0
  for file in "$zip.sha256.txt" $(find "$folder" -type f ! -name '*.exe' ! -name '*.png' | sort); do
    count=$((count + 1))
    case "$file" in *.txt | *.html) ;; *) wrong+=" $(basename "$file")"; continue ;; esac
    # A line end without CR before it, or a last line without an end.
    if grep -q $'[^\r]$' "$file" || grep -q '^$' "$file" || [ -n "$(tail -c1 "$file" | tr -d '\n')" ]; then
      wrong+=" $(basename "$file")"
    fi
  done
  check "$([ -z "$wrong" ]; echo $?)" \
    "the $count text files of the release are .txt or .html with Windows line ends${wrong:+ (not:$wrong)}"
}

# What the clones made, for a run in this tree that ends after them.
clones_record="$tree/build/package-clones.txt"

here() {
  package_in "$tree" "$work/package.log"
  check "$([ -n "$zip" ]; echo $?)" "package.sh in this tree writes the zip and its sum in dist/"
  [ -n "$zip" ] || { tail -20 "$work/package.log"; return; }
  read_back "$zip" "$tree"
  local record
  record=$(cat "$clones_record" 2>/dev/null)
  if [ "${record%% *}" = "$commit" ] &&
     ! unzip -p "$zip" "$(basename "$zip" .zip)/BUILD.txt" | grep -q 'not committed'; then
    check "$([ "$(cut -d' ' -f1 "$zip.sha256.txt")" = "${record#* }" ]; echo $?)" \
      "the zip made in this tree, from its own build, is the same as the clones' of this commit"
  else
    echo "skip this tree's zip against the clones': no clones of this commit yet, or changes not committed"
  fi
}

# Both clones build at once.
clones() {
  local one="$work/clone-one" two="$work/clone-two" zip_one zip_two
  rm -f "$clones_record"
  git clone -q "$tree" "$one" && git clone -q "$tree" "$two"
  check "$([ "$(git -C "$one" rev-parse HEAD)" = "$commit" ] &&
           [ "$(git -C "$two" rev-parse HEAD)" = "$commit" ]; echo $?)" \
    "two fresh clones of commit ${commit:0:12}"
  (package_in "$one" "$work/one.log" && echo "$zip" >"$work/one.zip") &
  # The second as on a host's machine far away: another time zone, another umask.
  (umask 077 && TZ=Pacific/Kiritimati package_in "$two" "$work/two.log" && echo "$zip" >"$work/two.zip") &
  wait
  zip_one=$(cat "$work/one.zip" 2>/dev/null)
  zip_two=$(cat "$work/two.zip" 2>/dev/null)
  check "$([ -n "$zip_one" ] && [ -n "$zip_two" ]; echo $?)" "package.sh in each clone writes the zip and its sum"
  [ -n "$zip_one" ] || tail -20 "$work/one.log"
  [ -n "$zip_two" ] || tail -20 "$work/two.log"
  [ -n "$zip_one" ] && [ -n "$zip_two" ] || return
  read_back "$zip_one" "$one"
  check "$(cmp -s "$one/build/win32/quellmark.exe" "$two/build/win32/quellmark.exe"; echo $?)" \
    "both clones built the same quellmark.exe, byte for byte ($(sha256sum <"$one/build/win32/quellmark.exe" | cut -c1-16))"
  check "$(cmp -s "$zip_one" "$zip_two" && cmp -s "$zip_one.sha256.txt" "$zip_two.sha256.txt"; echo $?)" \
    "both clones wrote the same $(basename "$zip_one") and the same published sum ($(cut -c1-16 "$zip_one.sha256.txt"))"
  cmp -s "$zip_one" "$zip_two" && mkdir -p "$tree/build" &&
    echo "$commit $(cut -d' ' -f1 "$zip_one.sha256.txt")" >"$clones_record"
  against_tree_zip "$zip_one"
}

# Holds a clone's zip against the one this tree made last, if that is of this
# commit with nothing else in it (otherwise --here, ending later, holds it
# against the record): a copy, since the tree may be making the next one.
against_tree_zip() {
  local name build
  name=$(basename "$1" .zip)
  build=$(cp "$tree/dist/$name.zip" "$work/mine.zip" 2>/dev/null &&
          unzip -p "$work/mine.zip" "$name/BUILD.txt" 2>/dev/null | tr -d '\r')
  if grep -qx "built from commit $commit" <<<"$build" && ! grep -q 'not committed' <<<"$build"; then
    check "$(cmp -s "$work/mine.zip" "$1"; echo $?)" \
      "the zip made in this tree, from its own build, is the same as the clones'"
  else
    echo "skip this tree's zip against the clones': none of this commit alone in dist/"
  fi
}

# One build in a fresh clone, the other this tree's: the test command builds
# the tree anyway, and in CI the tree is itself a fresh clone.
clone_beside_tree() {
  local one="$work/clone-one" zip_one
  if [ -n "$(git status --porcelain)" ]; then
    echo "skip one clone beside this tree: it holds changes not committed, so two clones build"
    clones
    return
  fi
  rm -f "$clones_record"
  git clone -q "$tree" "$one"
  check "$([ "$(git -C "$one" rev-parse HEAD)" = "$commit" ]; echo $?)" \
    "a fresh clone of commit ${commit:0:12}"
  # As on a host's machine far away: another time zone, another umask.
  (umask 077 && TZ=Pacific/Kiritimati package_in "$one" "$work/one.log" && echo "$zip" >"$work/one.zip")
  zip_one=$(cat "$work/one.zip" 2>/dev/null)
  check "$([ -n "$zip_one" ]; echo $?)" "package.sh in the clone writes the zip and its sum"
  [ -n "$zip_one" ] || { tail -20 "$work/one.log"; return; }
  read_back "$zip_one" "$one"
  mkdir -p "$tree/build" && echo "$commit $(cut -d' ' -f1 "$zip_one.sha256.txt")" >"$clones_record"
  against_tree_zip "$zip_one"
}

case "$mode" in
  --here) here ;;
  --clones) clones ;;
  --clone) clone_beside_tree ;;
  all) here; clones ;;
  *) echo "usage: bash scripts/check-package.sh [--here | --clones | --clone]" >&2; exit 2 ;;
esac
exit "$failed"
