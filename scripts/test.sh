#!/usr/bin/env bash
# Builds everything and runs every test: the native unit tests (with
# AddressSanitizer and UBSan), the same unit tests built for 32- and 64-bit
# Windows under Wine, and the end-to-end tests that drive the real program
# beside the stand-in game under Wine. Ends with "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1

for preset in native win32 win64; do
  echo "== building $preset"
  bash scripts/build.sh "$preset" || { echo "0 passed, 1 failed"; exit 1; }
done

passed=0
failed=0
logs=build/test-logs
mkdir -p "$logs"

# Runs one test program into its log and adds what it counted; a program that
# fails without counting a failure counts as one.
run_counted() {
  local name="$1" counter="$2"; shift 2
  echo "== $name"
  "$@" >"$logs/$name.log" 2>&1
  local status=$? ok bad
  read -r ok bad < <("$counter" "$logs/$name.log")
  if [ "$status" != 0 ] && [ "$bad" = 0 ]; then bad=1; fi
  if [ "$ok" = 0 ] && [ "$bad" = 0 ]; then bad=1; fi
  grep -E '^(\[  FAILED  \] [A-Za-z]|FAIL)' "$logs/$name.log" | sort -u | sed 's/^/   /'
  if [ "$bad" != 0 ]; then tail -30 "$logs/$name.log" | sed 's/^/   | /'; fi
  echo "   $ok passed, $bad failed"
  passed=$((passed + ok))
  failed=$((failed + bad))
}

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

run_suite() { local name="$1"; shift; run_counted "$name" gtest_counts "$@"; }
run_checks() { local name="$1"; shift; run_counted "$name" check_counts "$@"; }

run_suite native-unit build/native/tests/unit_tests
run_suite native-sim build/native/tests/sim_tests
run_checks release bash scripts/check-release.sh
run_checks package bash scripts/check-package.sh
run_checks guide bash scripts/check-guide.sh
# In a Wine session of its own, with Wine's fonts, at 96, 144 and 192 dpi.
run_checks captions bash scripts/check-captions.sh

source scripts/wine-session.sh
wine_session_start tests xvfb
trap wine_session_stop EXIT
run_suite win32-unit wine build/win32/tests/unit_tests.exe
run_suite win64-unit wine build/win64/tests/unit_tests.exe
run_suite win32-sim wine build/win32/tests/sim_tests.exe
run_checks win32-toolkit wine build/win32/tests/toolkit_probe.exe
run_checks win64-toolkit wine build/win64/tests/toolkit_probe.exe
run_suite win32-e2e wine build/win32/tests/e2e_tests.exe
# The 64-bit program beside the 32-bit game, as on a 64-bit Windows.
QUELLMARK_EXE="$(winepath -w build/win64/quellmark.exe)" \
STANDIN_EXE="$(winepath -w build/win32/sim/standin.exe)" \
  run_suite win64-e2e wine build/win64/tests/e2e_tests.exe
shots=$(ls build/win32/screenshots/*.bmp 2>/dev/null | wc -l)
if [ "$shots" != 0 ] && command -v convert >/dev/null; then
  for shot in build/win32/screenshots/*.bmp; do convert "$shot" "${shot%.bmp}.png" && rm -f "$shot"; done
fi
echo "screenshots: $(ls -d "$PWD"/build/win32/screenshots 2>/dev/null)"
wine_session_stop
trap - EXIT

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
