#!/usr/bin/env bash
# The game and the level converter given outside files that are not what they should be:
# each case names its command, the exit status it must end with and a line it must print.
#   outside_files_test.sh DEZ LEVEL_CONVERTER LEVEL_SOURCE
set -u
dez=$1
converter=$2
source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME STATUS PATTERN [ABSENT] -- COMMAND...: runs COMMAND, checks its status, that
# PATTERN is in its output and that ABSENT (when not empty) is not.
expect() {
  local name=$1 status=$2 pattern=$3 absent=$4
  shift 5
  local out got
  out=$("$@" 2>&1)
  got=$?
  if [ "$got" != "$status" ]; then
    echo "FAIL $name: exit status $got, wanted $status"; echo "$out" | tail -5; failures=$((failures + 1)); return
  fi
  if ! grep -q -- "$pattern" <<<"$out"; then
    echo "FAIL $name: no line matching '$pattern'"; echo "$out" | tail -5; failures=$((failures + 1)); return
  fi
  if [ -n "$absent" ] && grep -q -- "$absent" <<<"$out"; then
    echo "FAIL $name: printed '$absent'"; failures=$((failures + 1)); return
  fi
  echo "ok   $name"
}

run=(--headless --scene Sandbox --frames 20 --data-dir "$work/data")
mkdir -p "$work/folder"

expect "replay that is a folder" 2 "Replay file .* cannot be read: is a folder" "" -- \
  "$dez" "${run[@]}" --replay "$work/folder"
expect "trace on a full disk" 1 "Cannot write the trace file /dev/full: .*No space left" "" -- \
  "$dez" "${run[@]}" --trace /dev/full
expect "record on a full disk" 1 "Cannot write the record file /dev/full: .*No space left" "" -- \
  "$dez" "${run[@]}" --record /dev/full
expect "screenshot on a full disk" 1 "Cannot write the screenshot /dev/full: .*No space left" "Screenshot written" -- \
  "$dez" "${run[@]}" --screenshot /dev/full
ln -s "$work/elsewhere.txt" "$work/link.txt"
expect "trace onto a symlink" 2 "cannot write the trace file .*symbolic link" "" -- \
  "$dez" "${run[@]}" --trace "$work/link.txt"
[ -e "$work/elsewhere.txt" ] && { echo "FAIL the trace followed the symlink"; failures=$((failures + 1)); }

# A killed run's temp file in the data folder is gone after the next start.
touch "$work/data/.savedgame0.json.tmp-Xy12Zw"
expect "clean run" 0 "" "error" -- "$dez" "${run[@]}"
[ -e "$work/data/.savedgame0.json.tmp-Xy12Zw" ] && { echo "FAIL stale temp file kept"; failures=$((failures + 1)); }

expect "converter source that is a folder" 1 "cannot read: is a folder" "" -- \
  "$converter" "$work/folder" "$work/out.json"
[ -e "$work/out.json" ] && { echo "FAIL the converter wrote a layout from a folder"; failures=$((failures + 1)); }
mkdir -p "$work/out_is_folder/x.json/inner"
expect "converter output that cannot be renamed into place" 1 "cannot write: rename" "" -- \
  "$converter" "$source" "$work/out_is_folder/x.json"
if ls -A "$work/out_is_folder" | grep -q tmp; then
  echo "FAIL the converter left its temp file"; failures=$((failures + 1))
fi
expect "converter writes a layout" 0 "" "cannot" -- "$converter" "$source" "$work/good.json"
[ -s "$work/good.json" ] || { echo "FAIL no layout written"; failures=$((failures + 1)); }

exit $((failures > 0))
