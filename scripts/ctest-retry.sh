#!/usr/bin/env bash
# Runs CTest in the build folder $1 with the arguments that follow, giving a test that fails a
# second try: the browser and input tests drive real engines on a fully loaded machine, where
# an event can come late; a real fault fails both times, and the first failure stays in the
# log. The run ends by listing the tests that passed only on their second try, so a test that
# fails now and then is seen. The exit status is CTest's.
set -euo pipefail
build_dir=$1
shift
log_dir="$build_dir/Testing/Temporary"
rm -f "$log_dir/LastTest.log" "$log_dir/LastTestsFailed.log"

status=0
ctest --test-dir "$build_dir" --repeat until-pass:2 "$@" || status=$?

heading="Tests that passed only on their second try"
if [[ ! -f "$log_dir/LastTest.log" ]]; then
  echo "$heading: unknown, CTest wrote no log"
  exit "$status"
fi
# CTest's log opens each try of a test with the lines "<i>/<n> Testing: <name>" and
# "<i>/<n> Test: <name>"; the tests that failed in the end are in LastTestsFailed.log as
# "<i>:<name>". Tests are told apart by their number <i>: two tests may share a name.
failed_log="$log_dir/LastTestsFailed.log"
[[ -f "$failed_log" ]] || failed_log=/dev/null
mapfile -t second_try < <(awk '
  FILENAME == ARGV[1] {
    if (match($0, /^[0-9]+:/)) lost[substr($0, 1, RLENGTH - 1)] = 1
    next
  }
  pending != "" && /^[0-9]+\/[0-9]+ Test: / {
    number = $0
    sub(/\/.*/, "", number)
    name = $0
    sub(/^[0-9]+\/[0-9]+ Test: /, "", name)
    if (number == pending) {
      tries[number]++
      names[number] = name
    }
  }
  { pending = "" }
  /^[0-9]+\/[0-9]+ Testing: / {
    pending = $0
    sub(/\/.*/, "", pending)
  }
  END { for (number in tries) if (tries[number] > 1 && !(number in lost)) print names[number] }' \
  "$failed_log" "$log_dir/LastTest.log" | LC_ALL=C sort)

if ((${#second_try[@]} == 0)); then
  echo "$heading: none"
else
  echo "$heading (${#second_try[@]}):"
  printf '  %s\n' "${second_try[@]}"
fi
exit "$status"
