#!/usr/bin/env bash
# The build-time generators draw the same files every time: each is run again into a folder
# of its own and every file it writes must equal, byte for byte, the one the build made.
# Usage: generated_files_check.sh BUILD_DIR
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/support/end_to_end.sh"

for generator in palette_resources artwork_resources dialog_bitmaps installer_pictures \
  sample_sound sample_text sample_picture; do
  out=$work/$generator
  mkdir -p "$out"
  "$here/../scripts/wine-run.sh" "$bin/$generator.exe" "$out" >/dev/null 2>&1
  expect "$generator runs" 0 "$?"
  written=$(ls "$out" | wc -l)
  expect "$generator writes files" yes "$([ "$written" -gt 0 ] && echo yes)"
  for file in "$out"/*; do
    name=$(basename "$file")
    expect "$generator: $name as the build made it" same \
      "$(cmp -s "$file" "$build/generated/$name" && echo same || echo different)"
  done
done
[ "$failures" -eq 0 ] && echo "every generated file drawn again the same"
exit $((failures > 0))
