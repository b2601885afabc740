#!/usr/bin/env bash
# Holds the program's folders to their order: each uses only the folders below
# it, as docs/architecture.md lays them out, and each is a library of its own.
# Reads every quoted include of the program's sources (the tests may use
# everything) and prints the tree they draw, one folder a line with what it
# includes and how often. One "ok" or "FAIL" line per check; needs no build.
set -uo pipefail
cd "$(dirname "$0")/.."

# Top to bottom: a folder and the folders it may include from.
layers=(
  "app:guard ui gamelink toolkit platform common"
  "guard:ui gamelink toolkit platform common"
  "ui:gamelink toolkit platform common"
  "gamelink:platform common"
  "toolkit:platform common"
  "platform:common"
  "common:"
  # The stand-in game: its own code and the game's addresses.
  "sim:gamelink platform common"
)
# The folders built as the program's own libraries.
libraries=(app guard ui gamelink toolkit platform common)

failed=0
check() {
  if [ "$1" = 0 ]; then echo "ok   $2"; else echo "FAIL $2"; failed=1; fi
}

folders=()
for layer in "${layers[@]}"; do folders+=("${layer%%:*}"); done
is_folder() {
  local name="$1" folder
  for folder in "${folders[@]}"; do [ "$folder" = "$name" ] && return 0; done
  return 1
}

# "file folder" for every quoted include of a program folder in a source.
includes_of() {
  grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' "$1" \
    --include='*.cpp' --include='*.h' --include='*.rc' |
    sed -E 's/^([^:]*):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"/]+)\/.*/\1 \2/'
}

for layer in "${layers[@]}"; do
  folder="${layer%%:*}"
  allowed=" $folder ${layer#*:} "
  drawing=""
  against=""
  while read -r count used; do
    [ -n "$used" ] || continue
    is_folder "$used" || continue
    [ "$used" = "$folder" ] || drawing+=" $used($count)"
  done < <(includes_of "$folder" | awk '{ print $2 }' | sort | uniq -c)
  while read -r file used; do
    [ -n "$used" ] || continue
    is_folder "$used" || continue
    case "$allowed" in *" $used "*) ;; *) against+=" $file:$used" ;; esac
  done < <(includes_of "$folder")
  echo "     $folder ->${drawing:- nothing}"
  below="${layer#*:}"
  check "$([ -z "$against" ]; echo $?)" \
    "$folder/ includes from ${below:-no other folder}${below:+ only}${against:+ (against the order:$against)}"
done

for folder in "${libraries[@]}"; do
  grep -qs 'add_library(' "$folder/CMakeLists.txt"
  check $? "$folder/ is a library of its own (add_library in $folder/CMakeLists.txt)"
done

exit "$failed"
