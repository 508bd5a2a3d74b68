#!/usr/bin/env bash
# The plug-in's folders stand in layers: a file may include its own folder and the folders
# below it, never one above. A loop between folders is then impossible too.
# Usage: include_layers_check.sh SOURCE_DIR
set -uo pipefail
cd "$1/plugin" || exit 2
layers=(resources protocol foundation config imaging sound ui instruments effects driver)

rank() {
  local i
  for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}

failures=0
for file in */*.cpp */*.h; do
  folder=${file%%/*}
  own=$(rank "$folder")
  if [ "$own" -lt 0 ]; then
    echo "$file: its folder has no place among the layers"
    failures=$((failures + 1))
    continue
  fi
  while read -r used; do
    [ -n "$used" ] || continue
    if [ "$(rank "$used")" -lt 0 ] || [ "$(rank "$used")" -gt "$own" ]; then
      echo "$file includes $used/, which stands above $folder/"
      failures=$((failures + 1))
    fi
  done < <(sed -n 's|^#include "\([a-z_]*\)/.*|\1|p' "$file" | sort -u)
done
[ "$failures" -eq 0 ] && echo "every include stands at or below its own folder"
[ "$failures" -eq 0 ]
