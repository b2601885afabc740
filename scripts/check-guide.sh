#!/usr/bin/env bash
# Reads the guide for hosts against the program: every text the guide quotes
# (messages, titles, captions, reasons, statuses) and every setting or button
# it names in bold must be one the program's sources hold, its rule table must
# give the rules in the scan's order, its timings and counts must be the
# program's, its contents must list its sections, and the pictures in
# docs/images must be those it shows, each with a caption and at the size of
# its windows, its tables of the guard window's menus must list their items,
# and every default it names must be the settings window's. One "ok" or
# "FAIL" line per check; needs no build.
set -uo pipefail
cd "$(dirname "$0")/.."
guide=docs/hosting.md
# Without their comments, which quote the program's texts too, and would hold a
# text the program no longer makes (a // inside a string stays).
sources=$(cat app/*.cpp app/*.h guard/*.cpp guard/*.h ui/*.cpp ui/*.h gamelink/*.cpp gamelink/*.h |
          sed -E 's@^(([^"/]|/[^/]|"([^"\\]|\\.)*")*)//.*$@\1@')
# Each piece, with its quotes, is a string the sources hold.
all_in_sources() {
  local piece
  for piece in "$@"; do grep -qF -- "\"$piece\"" <<<"$sources" || return 1; done
}
# The clock times a kept notice ends with, as the program joins them:
# " (" + ClockTime(first) + ")", with " to " + ClockTime(last) over more than
# a minute; HH:MM for each time.
note_times=$(sed -n '/^std::string when(/,/^}/s/.*return \(.*\);$/\1/p' ui/kept_notices.cpp |
             sed -E 's/ClockTime\([A-Za-z]*\)/"HH:MM"/g; s/" \+ "//g; s/^" *//; s/"$//')

# Quoted in the guide but made of parts, or not a text of the program.
composed=(
  "The game is version 1.24 (TSF). Select it under JJ2 Version, or press Auto."  # name + sentence
  "§" "\|"                 # the formatting characters, bytes 0xA7 and 0x7C
  "Unexpected error: ..."   # the toolkit's frame for any failure
  "Restart (0)" "Restart (30)"  # the restart button's caption, made with its count
  "quellmark"               # the program's file name
  # Windows' own texts: its menu items, warnings, buttons and settings.
  "Run as administrator" "Windows protected your PC" "More info" "Run anyway" "Unblock"
  "Other system tray icons" "Select which icons appear on the taskbar"
  "Require sign-in" "Never" "Always ask before opening this file" "Run as different user"
  "If you've been away, when should Windows require you to sign in again?"
)
is_composed() {
  local text="$1" entry
  for entry in "${composed[@]}"; do [ "$text" = "$entry" ] && return 0; done
  return 1
}

failed=0
check() {
  if [ "$1" = 0 ]; then echo "ok   $2"; else echo "FAIL $2"; failed=1; fi
}

# A quote must open and close on one line, or the texts below pair wrongly.
odd=$(awk '/^```/ { code = !code; next } !code && gsub(/"/, "&") % 2 { print FNR }' "$guide" |
      tr '\n' ' ')
check "$([ -z "$odd" ]; echo $?)" "every quote of the guide ends on its line${odd:+ (not on lines: $odd)}"

quoted=0
missing=()
while IFS= read -r text; do
  is_composed "$text" && continue
  quoted=$((quoted + 1))
  # "Could not kick NAME: why. What to do." is put together from the action,
  # the cheater's name, the reason and the advice; both must be the program's.
  # "While the desktop was locked, ..." is put together from the count, the
  # action and the names, then the advice.
  case "$text" in
    "Could not kick NAME: "*.)
      reason=${text#Could not kick NAME: }
      why=${reason%%. *}
      advice=${reason#*. }
      grep -qF -- "\"$why\"" <<<"$sources" && grep -qF -- "\"$advice\"" <<<"$sources" &&
        grep -qF -- '"Could not "' <<<"$sources" || missing+=("\"$text\"")
      continue
      ;;
    # Its count, with " cheater" and " that player: " for one.
    "While the desktop was locked, Quellmark reset "*)
      case "$text" in
        *" reset N cheaters but could not kick them: NAME, NAME. "*)
          advice=${text#*NAME, NAME. } counted=(" cheaters" " them: ") ;;
        *" reset 1 cheater but could not kick that player: NAME. "*)
          advice=${text#*NAME. } counted=(" cheater" " that player: ") ;;
        *) advice="" counted=() ;;
      esac
      [ -n "$advice" ] &&
        all_in_sources "While the desktop was locked, Quellmark reset " " but could not " \
          "kick" "${counted[@]}" &&
        grep -qF -- " $advice\"" <<<"$sources" || missing+=("\"$text\"")
      continue
      ;;
    # The note's opening after the host was away: "Since 23:10: 41 caught,
    # 38 kicked, 3 not kicked.", with Ban "banned".
    "Since HH:MM: N caught, N "*)
      punished=$(sed -nE 's/^Since HH:MM: N caught, N (kicked|banned), N not (kicked|banned)\.$/\1 \2/p' <<<"$text")
      [ -n "$punished" ] && [ "${punished% *}" = "${punished#* }" ] &&
        all_in_sources "Since " ": " " caught, " " ${punished% *}, " " not " "${punished% *}." ||
        missing+=("\"$text\"")
      continue
      ;;
    # A kept notice's times, "(23:10)" or "(23:10 to 23:42)".
    "("[0-9][0-9]:[0-9][0-9]*")")
      grep -qxF -- "$(sed -E 's/[0-9]{2}:[0-9]{2}/HH:MM/g' <<<"$text")" <<<"$note_times" ||
        missing+=("\"$text\"")
      continue
      ;;
  esac
  grep -qF -- "$text" <<<"$sources" || missing+=("\"$text\"")
done < <(awk '/^```/ { code = !code; next } !code' "$guide" | grep -o '"[^"]*"' | tr -d '"' | sort -u)
check "$([ ${#missing[@]} = 0 ]; echo $?)" \
  "the $quoted texts the guide quotes are the program's${missing:+ (not found: ${missing[*]})}"

# Each name on standard input must be a caption the sources quote.
check_captions() {
  local what="$1" name named=0
  local -a missing=()
  while IFS= read -r name; do
    named=$((named + 1))
    grep -qF -- "\"$name\"" <<<"$sources" || missing+=("$name")
  done
  check "$([ ${#missing[@]} = 0 ]; echo $?)" \
    "the $named $what are captions of the program${missing:+ (not found: ${missing[*]})}"
}

check_captions "settings and buttons the guide names" < <(
  grep -o '\*\*[^*]*\*\*' "$guide" | tr -d '*' | sort -u)
# The settings in the first column of the guide's tables.
check_captions "check boxes the guide's tables list" < <(
  sed -n 's/^| \(Shields\|Weapons\|Misc\) | \([^|]*\) |.*/\2/p' "$guide" | sed 's/ *$//' | sort -u)
# The guide's rule table against the scan's: the reasons its rows give, row by
# row, must come in the order the scan tests the rules (a row of two reasons,
# with and without Idle server, stands for two rules next to each other).
rule_table="### Shields, Weapons, Misc"
reason_of_code=()
while IFS= read -r text; do reason_of_code+=("$text"); done < <(
  sed -n '/kDetails\[/,/^};/s/^ *"\(.*\)",$/\1/p' ui/reason_texts.cpp)
scan_order=$(sed -n 's/^ *{ *\([0-9][0-9]*\), *\([0-9][0-9]*\), .*/\1 \2/p' guard/cheat_rules.cpp |
             sort -n | awk '{ print $2 }' | tr '\n' ' ')
code_of() {
  local n
  for n in "${!reason_of_code[@]}"; do
    [ "${reason_of_code[$n]}" = "$1" ] && echo $((n + 1)) && return
  done
}
guide_order=""
while IFS= read -r row; do
  codes=""
  while IFS= read -r text; do
    code=$(code_of "$text")
    [ -n "$code" ] && codes+="$code "
  done < <(grep -o '"[^"]*"' <<<"$row" | tr -d '"')
  # Within a row, in the scan's order.
  for code in $scan_order; do
    grep -qw "$code" <<<"$codes" && guide_order+="$code "
  done
done < <(awk -v table="$rule_table" 'index($0, table) == 1 { on = 1; next }
                                      on && /^#/ { on = 0 } on && /^\|/' "$guide")
check "$([ -n "$scan_order" ] && [ ${#reason_of_code[@]} = "$(wc -w <<<"$scan_order")" ] &&
         [ "$guide_order" = "$scan_order" ]; echo $?)" \
  "the guide's rule table gives the ${#reason_of_code[@]} reasons in the order the scan tests the rules (scan: ${scan_order% }; guide: ${guide_order% })"

# The pictures: each one the guide shows is in docs/images, and each one there
# is shown, since the release ships what the guide shows.
shown=$(grep -o '](images/[^)]*)' "$guide" | sed 's/^](//; s/)$//' | sort -u)
missing=""
unused=""
for picture in $shown; do [ -f "docs/$picture" ] || missing+=" $picture"; done
for file in $(cd docs && ls images/*); do grep -qx "$file" <<<"$shown" || unused+=" $file"; done
check "$([ -n "$shown" ] && [ -z "$missing" ] && [ -z "$unused" ]; echo $?)" \
  "the $(wc -w <<<"$shown") pictures the guide shows are in docs/images, and no others${missing:+ (missing:$missing)}${unused:+ (not shown:$unused)}"
# Each picture at the size of the windows it shows, as the tour measured them
# when it took it (docs/picture-sizes.txt): cut to their frames, with no
# margin that could catch another window. A PNG gives its width and height
# as 4-byte big-endian numbers from byte 16.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4,
                                           $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}
check_picture_sizes() {
  local picture width height wrong="" held=0
  for picture in $shown; do
    read -r width height < <(awk -v p="$picture" '$1 == p { print $2, $3 }' docs/picture-sizes.txt 2>/dev/null)
    if [ -f "docs/$picture" ] && [ -n "${width:-}" ] && [ "$(png_size "docs/$picture")" = "$width $height" ]; then
      held=$((held + 1))
    else
      wrong+=" $picture"
    fi
  done
  check "$([ -z "$wrong" ]; echo $?)" \
    "the $held pictures are each the size of the windows they show${wrong:+ (not:$wrong)}"
}
check_picture_sizes
# The timings and counts the guide gives, each taken from the one place of the
# sources that sets it: file, the number's place in it (a sed pattern whose
# group is the number), how the guide says it (an awk expression of v, after
# "word:" for a count the guide writes as a word), and the guide's words.
timing_facts=(
  "ui/guard_window.h|\"Timer2\", .interval = \([0-9]*\)|v|%s ms later, types"
  "ui/guard_window.h|\"Timer5\", .interval = \([0-9]*\)|v|looks again %s ms later"
  "guard/punishment.h|kHeldKeysWaitMs = \([0-9]*\);|v / 1000|up to %s seconds"
  "guard/punishment.h|kHeldKeysWaitMs = \([0-9]*\);|v / 1000|for %s seconds from the moment"
  "guard/punishment.h|kCommandTakenWaitMs = \([0-9]*\);|word:v / 1000|not taken within %s second"
  "guard/cheat_scan.cpp|kUnreadableMsToStop = \([0-9]*\);|v / 1000|for %s seconds (and"
  "guard/cheat_scan.cpp|kUnreadableRunsToStop = \([0-9]*\);|word:v|(and %s looks in a row)"
  "ui/host_notices.h|kBalloonSpacingMs = \([0-9]*\);|word:v / 60000|at most %s such balloon a minute"
  "ui/host_notices.h|kAwayForSummaryMs = \([0-9]*\);|word:v / 60000|After %s minute or more away"
  "ui/error_window.h|kRestartLimit = \([0-9]*\);|word:v|at most %s times in a row"
  "ui/error_window.h|Text2{\*this, \"Text2\", \"\([0-9]*\)\"}|v|\"Restart (%s)\""
  "ui/error_window.h|Text2{\*this, \"Text2\", \"\([0-9]*\)\"}|v + 1|%s seconds after the window opened"
  "ui/guard_window.h|kTrayAddTries = \([0-9]*\);|v|still not there after %s seconds"
  # The forgiveness timer ticks once a minute and counts down from Text1.
  "ui/settings_window.h|Text1{\*this, \"Text1\", \"\([0-9]*\)\"}|word:v + 1|every %s minutes one of those"
)
check_timings() {
  local fact file pattern how words value said wrong="" held=0
  local -a word=(none one two three four five six seven eight nine ten)
  for fact in "${timing_facts[@]}"; do
    IFS='|' read -r file pattern how words <<<"$fact"
    value=$(sed -n "s/.*$pattern.*/\1/p" "$file" | head -1)
    said=$(awk -v v="${value:-0}" "BEGIN { print ${how#word:} }")
    [ "$how" = "${how#word:}" ] || said=${word[$said]:-$said}
    # shellcheck disable=SC2059
    if [ -n "$value" ] && grep -qF -- "$(printf "$words" "$said")" "$guide"; then
      held=$((held + 1))
    else
      wrong+=" [$(printf "$words" "${said:-?}")]"
    fi
  done
  check "$([ -z "$wrong" ]; echo $?)" \
    "the guide's $held timings and counts are the program's${wrong:+ (not in the guide:$wrong)}"
}
check_timings
# The contents at the guide's top: every heading below it, in its order, at
# its level (a section, or a part of one indented under it), linked by the id
# GitHub and guide-html.sh give the heading.
heading_id() {
  tr '[:upper:]' '[:lower:]' <<<"$1" | sed 's/[^a-z0-9 _-]//g; s/ /-/g'
}
check_contents() {
  local headings listed line level text indent
  headings=$(awk '/^```/ { code = !code; next } !code && /^##+ / && $0 != "## Contents"' "$guide" |
    while IFS= read -r line; do
      level=${line%% *}
      text=${line#* }
      indent=""
      [ "$level" = "###" ] && indent="  "
      echo "$indent- [$text](#$(heading_id "$text"))"
    done)
  listed=$(awk '$0 == "## Contents" { on = 1; next } on && /^#/ { exit } on && /^ *- /' "$guide")
  check "$([ -n "$listed" ] && [ "$headings" = "$listed" ]; echo $?)" \
    "the contents list the guide's $(wc -l <<<"$headings") sections and parts, in order, with their links$(
      [ "$headings" = "$listed" ] || echo " (differs: $(diff <(echo "$listed") <(echo "$headings") | grep '^[<>]' | head -3 | tr '\n' ' '))")"
}
check_contents

# A caption under every picture: the picture's line ends in a line break
# (a backslash) and the next line is the caption, in italics.
check_captions_under_pictures() {
  local missing
  missing=$(awk '/!\[[^]]*\]\(images\// { want = FNR; pic = $0; if ($0 !~ /\\$/) { print pic; want = 0 }; next }
                 want { if ($0 !~ /^\*[^*].*[^*]\*$/) print pic; want = 0 }' "$guide" |
            grep -o 'images/[^)]*' | tr '\n' ' ')
  check "$([ -z "$missing" ]; echo $?)" \
    "every picture of the guide has a caption under it${missing:+ (not: $missing)}"
}
check_captions_under_pictures
# Which message each case of a game Quellmark cannot reach gives, as the guide's
# section on rights tells it: the texts the program gives where Start and Auto
# find no game window (a game in another session is on another desktop) and
# where Windows refuses to open the game.
check_unreachable_game_messages() {
  local section start_none auto_none refused text missing=""
  section=$(awk '/^### The same rights as the game$/ { on = 1; next } on && /^#/ { exit } on' "$guide")
  start_none=$(grep -A2 'link.hwnd == 0' guard/guard_session.cpp | sed -n 's/.*tell("\([^"]*\)".*/\1/p' | head -1)
  auto_none=$(sed -n '/^void Form1::Command5_Click/,/^}/p' ui/settings_window.cpp |
              sed -n 's/.*tell("\([^"]*\)".*/\1/p' | head -1)
  refused=$(grep -A1 'kRunsAsAdministrator =' gamelink/game_link.h | sed -n 's/^ *"\(.*\)";$/\1/p')
  for text in "$start_none" "$auto_none" "$refused"; do
    [ -n "$text" ] && grep -qF -- "\"$text\"" <<<"$section" || missing+=" \"$text\""
  done
  check "$([ -z "$missing" ]; echo $?)" \
    "the guide's section on rights gives the messages of a game not found and of a game Windows keeps closed${missing:+ (not:$missing)}"
}
check_unreachable_game_messages
# The guard window's two menus, item by item in their order (bars aside),
# against the guide's tables of them: the menu the MENU button opens and the
# one the tray icon's right click opens, each found where the window pops it up.
menu_popped_by() {
  sed -n "/^void Form3::$1()/,/^}/s/.*popupMenu(\(mnu_[0-9]*\)).*/\1/p" ui/guard_window.cpp ui/guard_tray.cpp |
    head -1
}
menu_items() {
  sed -n "s/.*tk::MenuItem [A-Za-z0-9_]*{$1, \"[^\"]*\", \"\([^\"]*\)\".*/\1/p" ui/guard_window.h |
    grep -vx -- '-'
}
# The first cells of the guide's table whose header begins with that cell.
guide_table_items() {
  awk -v head="| $1 |" 'index($0, head) == 1 { on = 1; next }
                        on && /^\|---/ { next } on && /^\|/ { print; next } on { exit }' "$guide" |
    sed 's/^| \([^|]*\) |.*/\1/; s/ *$//'
}
check_menu_table() {
  local header="$1" menu="$2" program listed
  program=$(menu_items "$menu")
  listed=$(guide_table_items "$header")
  check "$([ -n "$menu" ] && [ -n "$program" ] && [ "$program" = "$listed" ]; echo $?)" \
    "the guide's table \"$header\" lists the $(wc -l <<<"$program") items of the menu $menu in their order$(
      [ "$program" = "$listed" ] || echo " (program: $(tr '\n' ',' <<<"$program"); guide: $(tr '\n' ',' <<<"$listed"))")"
}
check_menu_table "MENU item" "$(menu_popped_by Command3_Click)"
check_menu_table "Tray menu item" "$(menu_popped_by trayRightButtonUp)"

# The defaults the guide names ("X (the default)") against the settings
# window's: a list's default is the item its load selects, an option group's
# the button made with the value 1. Every default named must be one, and a
# list or group whose every choice the guide gives (a list's items quoted on
# one line, a group's captions as a table's first cells) must have its
# default named there.
settings_declarations() {
  awk '/tk::(ComboBox|OptionButton) / { on = 1; text = "" }
       on { text = text " " $0 } on && /;[[:space:]]*$/ { print text; on = 0 }' ui/settings_window.h
}
# "control|default|choice|choice..." for every list and option group.
settings_choices() {
  local line name items index
  while IFS= read -r line; do
    name=$(sed -n 's/.*tk::ComboBox \([A-Za-z0-9_]*\){.*/\1/p' <<<"$line")
    [ -n "$name" ] || continue
    items=$(sed -n 's/.*\.items = {\([^}]*\)}.*/\1/p' <<<"$line" | grep -o '"[^"]*"' | tr -d '"')
    index=$(sed -n "/^void Form1::Form_Load/,/^}/s/^ *$name\.setListIndex(\([0-9]*\));.*/\1/p" \
              ui/settings_window.cpp | head -1)
    [ -n "$index" ] || continue
    echo "$name|$(sed -n "$((index + 1))p" <<<"$items")|$(tr '\n' '|' <<<"$items")"
  done < <(settings_declarations)
  local group
  for group in $(settings_declarations | sed -n 's/.*tk::OptionButton [A-Za-z0-9_]*{\*this, \([A-Za-z0-9_]*\),.*/\1/p' | sort -u); do
    local captions default
    captions=$(settings_declarations | grep "{\*this, $group," | sed -n 's/.*\.caption = "\([^"]*\)".*/\1/p')
    default=$(settings_declarations | grep "{\*this, $group," | grep '\.value = 1' |
              sed -n 's/.*\.caption = "\([^"]*\)".*/\1/p')
    echo "$group|$default|$(tr '\n' '|' <<<"$captions")"
  done
}
check_defaults() {
  local choices named text entry control default rest wrong="" unnamed="" held=0 line items
  choices=$(settings_choices)
  named=$(awk '/^```/ { code = !code; next } !code' "$guide" |
          grep -oE '("[^"]*"|[^|" ][^|"]*[^|" ]) \(the default\)' | sed 's/ (the default)$//; s/^"//; s/"$//')
  while IFS= read -r text; do
    [ -n "$text" ] || continue
    if grep -q "^[^|]*|$(sed 's/[][\.*^$/]/\\&/g' <<<"$text")|" <<<"$choices"; then
      held=$((held + 1))
    else
      wrong+=" \"$text\""
    fi
  done <<<"$named"
  while IFS='|' read -r control default rest; do
    [ -n "$default" ] || continue
    mapfile -t items < <(tr '|' '\n' <<<"${rest%|}")
    local listed=1 item
    if [[ $control == Combo* ]]; then
      line=$(grep -F -- "\"${items[0]}\"" "$guide" | while IFS= read -r candidate; do
        all=1
        for item in "${items[@]}"; do grep -qF -- "\"$item\"" <<<"$candidate" || all=0; done
        [ "$all" = 1 ] && echo "$candidate"
      done | head -1)
      [ -n "$line" ] || listed=0
    else
      for item in "${items[@]}"; do
        grep -qE "^\| $(sed 's/[][\.*^$/()|]/\\&/g' <<<"$item")( \(the default\))? \|" "$guide" || listed=0
      done
    fi
    [ "$listed" = 1 ] || continue
    grep -qxF -- "$default" <<<"$named" || unnamed+=" $control (\"$default\")"
  done <<<"$choices"
  check "$([ "$held" -gt 0 ] && [ -z "$wrong" ] && [ -z "$unnamed" ]; echo $?)" \
    "the $held defaults the guide names are the settings window's, and each list it gives names its default${wrong:+ (not a default:$wrong)}${unnamed:+ (default not named:$unnamed)}"
}
check_defaults
exit "$failed"
