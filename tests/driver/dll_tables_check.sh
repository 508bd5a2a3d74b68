#!/usr/bin/env bash
# The plug-in DLL is a 32-bit Windows DLL that exports exactly its three entry points by
# their plain names; it and every program given import from system DLLs only.
# Usage: dll_tables_check.sh OBJDUMP DLL [PROGRAM...]
set -euo pipefail
objdump=$1
dll=$2
shift 2
dump=$("$objdump" -p "$dll")

fail() { echo "FAIL: $*" >&2; exit 1; }

grep -q 'file format pei-i386' <<<"$dump" || fail "not a 32-bit PE image"
grep -q 'Characteristics.*' <<<"$dump" && grep -q 'DLL' <<<"$dump" || fail "not a DLL"

exports=$(sed -n '/Ordinal\/Name Pointer/,/^$/p' <<<"$dump" | grep -P '^\t\[' | sed 's/.*\] //' | sort)
expected=$(printf '%s\n' DllEntryPoint PLUGINDoBuild PLUGINGetPluginParams)
[ "$exports" = "$expected" ] || fail "exports are: $(echo $exports)"

allowed='^(kernel32|user32|gdi32|comctl32|comdlg32|shell32|winmm|advapi32|msvcrt|ole32|oleaut32|windowscodecs|lz32)\.dll$'
for image in "$dll" "$@"; do
  imports=$("$objdump" -p "$image" | grep -o 'DLL Name: .*' | cut -d' ' -f3 | tr 'A-Z' 'a-z' | sort -u)
  [ -n "$imports" ] || fail "$(basename "$image"): no import table"
  for name in $imports; do
    [[ $name =~ $allowed ]] || fail "$(basename "$image") imports $name"
  done
  echo "$(basename "$image") imports: $(echo $imports)"
done
echo "exports: $(echo $exports)"
echo "1 passed, 0 failed"
