#!/usr/bin/env bash
# Builds everything and runs every test: the native unit tests (with
# AddressSanitizer and UBSan), the same unit tests built for 32- and 64-bit
# Windows under Wine, and the end-to-end tests that drive the real program
# beside the stand-in game under Wine. Ends with "N passed, N failed".
#
# Most of the time goes to end-to-end tests waiting on the program's own
# timers, so the Wine programs run side by side in Wine sessions (each its own
# prefix, X display and desktop), the end-to-end suites cut into shards across
# them, the longest tests first. tests/wine_durations.txt holds the durations
# the plan goes by; each run writes what it measured to
# build/test-logs/wine-durations.txt.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1

cores=$(nproc)
logs=build/test-logs
work=$(mktemp -d /tmp/quellmark-tests.XXXXXX)
run_started=$(date +%s%N)
rm -rf "$logs"
mkdir -p "$logs" "$work/blocks"

# ---- how many Wine sessions

# A session running end-to-end tests keeps about a quarter of a core busy
# (most of a test is waiting on the program's timers) and holds under 300 MB,
# so the cores do not set how many can run side by side. As many as the plan
# can use: its expected time over its longest test, since more sessions would
# not end it sooner; never fewer than one per two cores. At most what free
# memory holds at 512 MB a session, beside the native build (a compiler of
# about 400 MB per core) and its tests, and what the disk holds at 1.5 GB a
# prefix.
sessions_useful() {
  awk '!/^#/ { total += $2; if ($2 > longest) longest = $2 }
       END { print (longest > 0 ? int((total + longest - 1) / longest) : 1) }' \
    tests/wine_durations.txt
}

sessions_in_memory() {
  local free_mb
  free_mb=$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo)
  echo $(((free_mb - 400 * cores - 1024) / 512))
}

# Less one for the prefix the sessions copy.
sessions_on_disk() {
  local free_mb
  free_mb=$(df -Pm /tmp | awk 'NR == 2 { print $4 }')
  echo $((free_mb / 1536 - 1))
}

choose_sessions() {
  useful=$(sessions_useful)
  in_memory=$(sessions_in_memory)
  on_disk=$(sessions_on_disk)
  sessions=$((cores / 2))
  [ "$sessions" -ge "$useful" ] || sessions=$useful
  [ "$sessions" -le "$in_memory" ] || sessions=$in_memory
  [ "$sessions" -le "$on_disk" ] || sessions=$on_disk
  [ "$sessions" -ge 1 ] || sessions=1
}

# ---- running one test program and counting what it says

# GoogleTest's summary; a run that ends before it counts one failure.
gtest_counts() {
  local ok bad total
  ok=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1/p' "$1" | tail -1)
  bad=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\{0,1\}, listed below:.*/\1/p' "$1" | tail -1)
  total=$(sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran\..*/\1/p' "$1" | tail -1)
  ok=${ok:-0}
  bad=${bad:-0}
  [ -n "$total" ] || bad=$((bad + 1))
  echo "$ok $bad"
}

# One "ok" or "FAIL" line per check.
check_counts() {
  echo "$(grep -c '^ok ' "$1") $(grep -c '^FAIL' "$1")"
}

# Runs one test program into the log of its block, within a time limit, and
# prints the block whole once it is done (blocks of sessions running side by
# side never mix). A program that fails without counting a failure counts as
# one, and so does one that counts nothing.
run_counted() {
  local block="$1" counter="$2" limit="$3"
  shift 3
  local log="$logs/$block.log" started status ok bad
  started=$(date +%s%N)
  timeout -k 10 "$limit" "$@" >"$log" 2>&1
  status=$?
  [ "$status" != 124 ] || echo "TIMED OUT after $limit s" >>"$log"
  echo "$block $((($(date +%s%N) - started) / 1000000))" >"$work/blocks/$block.time"
  read -r ok bad < <("$counter" "$log")
  if [ "$status" != 0 ] && [ "$bad" = 0 ]; then bad=1; fi
  if [ "$ok" = 0 ] && [ "$bad" = 0 ]; then bad=1; fi
  {
    echo "== $block"
    grep -E '^(\[  FAILED  \] [A-Za-z]|FAIL|TIMED OUT)' "$log" | sort -u | sed 's/^/   /'
    if [ "$bad" != 0 ]; then tail -30 "$log" | sed 's/^/   | /'; fi
    echo "   $ok passed, $bad failed"
  } >"$work/blocks/$block.txt"
  echo "$ok $bad" >"$work/blocks/$block.count"
  flock "$work/print.lock" cat "$work/blocks/$block.txt"
}

# ---- the Wine sessions

# Sets `command` to what runs a suite of the plan, in the calling session.
suite_command() {
  case "$1" in
    win32-unit) command=(wine build/win32/tests/unit_tests.exe) ;;
    win64-unit) command=(wine build/win64/tests/unit_tests.exe) ;;
    win32-sim) command=(wine build/win32/tests/sim_tests.exe) ;;
    win32-toolkit) command=(wine build/win32/tests/toolkit_probe.exe) ;;
    win64-toolkit) command=(wine build/win64/tests/toolkit_probe.exe) ;;
    # In a Wine session of its own, with Wine's fonts, at 96, 144 and 192 dpi.
    captions) command=(bash scripts/check-captions.sh) ;;
    win32-e2e) command=(wine build/win32/tests/e2e_tests.exe) ;;
    # The 64-bit program beside the 32-bit game, as on a 64-bit Windows.
    win64-e2e)
      command=(env "QUELLMARK_EXE=$(winepath -w build/win64/quellmark.exe)"
               "STANDIN_EXE=$(winepath -w build/win32/sim/standin.exe)"
               wine build/win64/tests/e2e_tests.exe)
      ;;
  esac
}

run_shard() {
  local block="$1" suite="$2" estimate="$3" filter="$4" counter=gtest_counts
  local -a command
  suite_command "$suite"
  case "$suite" in *-toolkit | captions) counter=check_counts ;; esac
  [ "$filter" = "*" ] || command+=("--gtest_filter=$filter")
  # Three times the expected time and five minutes more: room for a loaded
  # machine, and still an end for a program that hangs.
  run_counted "$block" "$counter" $((300 + 3 * estimate / 1000)) "${command[@]}"
}

# One prefix booted for the whole run, which every session copies.
make_prefix_template() {
  source scripts/wine-session.sh
  if wine_session_make_template "$work/prefix"; then
    touch "$work/prefix.ready"
  else
    touch "$work/prefix.failed"
  fi
}

# One session: starts while the programs build, then runs its part of the plan.
run_session() {
  local number="$1"
  source scripts/wine-session.sh
  until [ -e "$work/prefix.ready" ] || [ -e "$work/prefix.failed" ]; do sleep 0.2; done
  # Without a template each session boots its own prefix.
  [ -e "$work/prefix.ready" ] && export WINE_SESSION_TEMPLATE="$work/prefix"
  wine_session_start "tests$number" xvfb
  trap wine_session_stop EXIT
  echo "$WINEPREFIX $DISPLAY" >"$work/session.$number"
  until [ -e "$work/plan.ready" ] || [ -e "$work/plan.abort" ]; do sleep 0.2; done
  [ -e "$work/plan.ready" ] || exit 0
  local session block suite estimate filter
  while read -r session block suite estimate filter; do
    [ "$session" = "$number" ] && run_shard "$block" "$suite" "$estimate" "$filter"
  done <"$work/plan"
}

wait_for_file() {
  local file="$1" seconds="$2"
  for _ in $(seq $((seconds * 5))); do
    [ -e "$file" ] && return 0
    sleep 0.2
  done
  return 1
}

# The tests of a GoogleTest program, one "Suite.Test" a line.
list_tests() {
  local prefix display
  read -r prefix display <"$work/session.1"
  WINEPREFIX="$prefix" DISPLAY="$display" wine "$1" --gtest_list_tests 2>/dev/null |
    tr -d '\r' | awk '/^[^ ]/ { suite = $1 } /^  [^ ]/ { print suite $1 }'
}

# The jobs of an end-to-end suite, a test each. A program that lists nothing
# runs whole, so that whatever keeps it from listing shows as its failure
# rather than as a suite that is not there.
suite_jobs() {
  local suite="$1" tests
  tests=$(list_tests "$2")
  if [ -n "$tests" ]; then sed "s/^/$suite /" <<<"$tests"; else echo "$suite *"; fi
}

# Every job of the Wine sessions with its expected time: the end-to-end suites
# test by test, the other programs whole. A job not in the durations file is
# taken for ten seconds.
plan_jobs() {
  {
    for suite in win32-unit win64-unit win32-sim win32-toolkit win64-toolkit captions; do
      echo "$suite *"
    done
    suite_jobs win32-e2e build/win32/tests/e2e_tests.exe
    suite_jobs win64-e2e build/win64/tests/e2e_tests.exe
  } >"$work/jobs"
  awk 'NR == FNR { if ($0 !~ /^#/) known[$1 " " $3] = $2; next }
       { key = $1 " " $2; print (key in known ? known[key] : 10000), $1, $2 }' \
    tests/wine_durations.txt "$work/jobs" |
    awk -v sessions="$sessions" -f scripts/shard-plan.awk >"$work/shards"
  # A suite in one shard runs whole; one cut into shards names them by session.
  awk 'NR == FNR { shards[$2]++; next }
       { block = shards[$2] == 1 ? $2 : $2 "-" $1
         print $1, block, $2, $3, (shards[$2] == 1 ? "*" : $4) }' \
    "$work/shards" "$work/shards" >"$work/plan"
}

# ---- the builds

# Builds a preset into its own log, timed like the tests.
# Of the 64-bit preset only what runs: its program, unit tests, toolkit probe
# (with the demo it drives) and end-to-end tests. The stand-in is the 32-bit
# game's, and the 64-bit benchmarks, soak, tour, caption probe and stand-in
# run nowhere; `cmake --build --preset win64` still builds them all.
win64_targets=(quellmark unit_tests e2e_tests toolkit_probe toolkit_demo)

build_preset() {
  local preset="$1" started status targets=()
  [ "$preset" != win64 ] || targets=("${win64_targets[@]}")
  started=$(date +%s%N)
  bash scripts/build.sh "$preset" "${targets[@]}" >"$work/build-$preset.out" 2>&1
  status=$?
  echo "build-$preset $((($(date +%s%N) - started) / 1000000))" >"$work/blocks/build-$preset.time"
  return "$status"
}

# Prints a failed build's log; a failed build counts one failure.
report_failed_build() {
  {
    echo "== building $1 failed"
    sed 's/^/   | /' "$work/build-$1.out"
    echo "   0 passed, 1 failed"
  } >"$work/blocks/build-$1.txt"
  echo "0 1" >"$work/blocks/build-$1.count"
  flock "$work/print.lock" cat "$work/blocks/build-$1.txt"
}

# The native build and its tests need no Wine, and nothing waits for them:
# they run at the lowest priority on the cores the Windows builds and the Wine
# sessions leave free (on two cores the Wine tests would otherwise start a few
# minutes later).
run_native() {
  renice -n 19 -p "$BASHPID" >/dev/null
  if build_preset native; then
    run_counted native-unit gtest_counts 900 build/native/tests/unit_tests
    run_counted native-sim gtest_counts 300 build/native/tests/sim_tests
  else
    report_failed_build native
  fi
}

# ---- the run

abort_sessions() { touch "$work/plan.abort"; }
trap abort_sessions EXIT

# Ends a run that could not test: one failure.
give_up() {
  echo "== $1"
  abort_sessions
  trap - EXIT
  wait
  rm -rf "$work"
  echo "0 passed, 1 failed"
  exit 1
}

choose_sessions
make_prefix_template &
session_pids=()
for number in $(seq "$sessions"); do
  run_session "$number" &
  session_pids+=($!)
done

echo "== building native win32 win64 ($cores cores; $sessions Wine sessions: the plan can use" \
  "$useful, one per two cores is $((cores / 2)), free memory holds $in_memory, the disk $on_disk)"
run_native &
native_pid=$!
declare -A build_pid
for preset in win32 win64; do
  build_preset "$preset" &
  build_pid[$preset]=$!
done
# The release built again in a fresh clone of the commit, beside the builds,
# for the same bytes as this tree's (two clones when the tree holds changes
# not committed); it leaves this tree alone.
run_counted package-clones check_counts 600 bash scripts/check-package.sh --clone &
clones_pid=$!
build_failed=0
for preset in win32 win64; do
  wait "${build_pid[$preset]}" || { report_failed_build "$preset"; build_failed=1; }
done
windows_built=$(date +%s%N)
if [ "$build_failed" = 1 ]; then
  give_up "the Windows programs did not build"
fi

wait_for_file "$work/session.1" 300 || give_up "the first Wine session did not start"
# The release as a host gets it, from the programs just built (before the
# sessions start: its package step reconfigures the win32 build).
run_counted package check_counts 600 bash scripts/check-package.sh --here
plan_jobs
touch "$work/plan.ready"
# What needs the built programs but no Wine, while the sessions run.
run_counted release check_counts 300 bash scripts/check-release.sh
run_counted guide check_counts 300 bash scripts/check-guide.sh
run_counted layers check_counts 60 bash scripts/check-layers.sh
wait "${session_pids[@]}" "$native_pid" "$clones_pid"
trap - EXIT

passed=0
failed=0
while read -r _ block _; do
  # A planned shard whose session never ran it counts as one failure.
  [ -e "$work/blocks/$block.count" ] || {
    echo "== $block"
    echo "   its Wine session did not run it"
    failed=$((failed + 1))
  }
done < <(awk '{ print $1, $2 }' "$work/plan")
for count in "$work"/blocks/*.count; do
  read -r ok bad <"$count"
  passed=$((passed + ok))
  failed=$((failed + bad))
done

# What this run measured, in the form of tests/wine_durations.txt.
{
  echo "# <suite> <milliseconds> <test>: a whole program is *"
  while read -r _ block suite _ filter; do
    if [ "$filter" = "*" ] && [ "${suite%-e2e}" = "$suite" ]; then
      read -r _ ms <"$work/blocks/$block.time" && echo "$suite $ms *"
    else
      tr -d '\r' <"$logs/$block.log" |
        sed -n 's/^\[ *\(OK\|FAILED\) *\] \([^ ]*\) (\([0-9]*\) ms)$/\2 \3/p' |
        awk -v suite="$suite" '{ print suite, $2, $1 }'
    fi
  done <"$work/plan" | sort -k1,1 -k3,3
} >"$logs/wine-durations.txt"

shots=$(ls build/win32/screenshots/*.bmp 2>/dev/null | wc -l)
if [ "$shots" != 0 ] && command -v convert >/dev/null; then
  ls build/win32/screenshots/*.bmp |
    xargs -P "$cores" -I{} sh -c 'convert "$1" "${1%.bmp}.png" && rm -f "$1"' _ {}
fi
echo "screenshots: $(ls -d "$PWD"/build/win32/screenshots 2>/dev/null)"

seconds_since_start() {
  awk -v ns="$(($1 - run_started))" 'BEGIN { printf "%7.1f", ns / 1e9 }'
}
echo "wall time, longest first:"
cat "$work"/blocks/*.time | sort -k2,2 -rn |
  awk '{ printf "   %7.1f s  %s\n", $2 / 1000, $1 }'
echo "   $(seconds_since_start "$windows_built") s  the build's share: until the Windows programs were built"
echo "   $(seconds_since_start "$(date +%s%N)") s  the whole run"
rm -rf "$work"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
