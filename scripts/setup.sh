#!/usr/bin/env bash
# Installs every Debian package the project needs to build and test the plug-in.
# Idempotent: packages already present are left alone. Must run as root.
set -euo pipefail

packages=(
  g++-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-i686-dev libz-mingw-w64-dev
  wine wine32 wine64 xvfb xauth fonts-wine fonts-liberation
  cmake ninja-build googletest
  imagemagick gifsicle sox unzip zip jq python3
  chromium
)
# This machine's kernel may not execute 32-bit x86 code; Wine's 32-bit loader then runs under
# qemu's user-mode emulator, which needs version 8 or later (bookworm-backports has it).
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
backports=/etc/apt/sources.list.d/$codename-backports.sources

if [ "$(id -u)" -ne 0 ]; then
  echo "The project's packages must be installed as root. Run:" >&2
  echo "  sudo bash $0" >&2
  exit 1
fi

qemu_ready() {
  local version
  version=$(/usr/bin/qemu-i386-static --version 2>/dev/null | sed -n 's/^qemu-i386 version \([0-9]*\).*/\1/p')
  [ -n "$version" ] && [ "$version" -ge 8 ]
}

# The mirror this machine already takes its Debian packages from: the URIs of the source
# entry that carries the release's own suite, in a deb822 file or a one-line list.
debian_mirror() {
  local uris
  uris=$(awk -v suite="$codename" '
    BEGIN { RS = ""; FS = "\n" }
    {
      uris = ""; found = 0
      for (i = 1; i <= NF; i++) {
        if ($i ~ /^URIs:/) { uris = $i; sub(/^URIs:[ \t]*/, "", uris) }
        if ($i ~ /^Suites:/) {
          n = split($i, word, /[ \t]+/)
          for (j = 2; j <= n; j++) if (word[j] == suite) found = 1
        }
      }
      if (found && uris != "") { print uris; exit }
    }' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
  [ -n "$uris" ] || uris=$(awk -v suite="$codename" '
    $1 == "deb" {
      for (i = 2; i < NF; i++)
        if ($i ~ /^[a-z+]+:\/\//) { if ($(i + 1) == suite) { print $i; exit } break }
    }' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | head -n 1)
  printf '%s\n' "$uris"
}

missing() {
  local p
  for p in "${packages[@]}"; do
    local name=$p
    [ "$p" = wine32 ] && name=wine32:i386
    dpkg-query -W -f='${Status}\n' "$name" 2>/dev/null | grep -q '^install ok installed$' || echo "$p"
  done
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export DEBIAN_FRONTEND=noninteractive
todo=$(missing)
if [ -n "$todo" ]; then
  echo "setup: installing" $todo
  apt-get update -q
  # wine32 comes from the i386 architecture.
  apt-get install -y -q --no-install-recommends \
    $(printf '%s\n' $todo | sed 's/^wine32$/wine32:i386/')
fi

entry=/proc/sys/fs/binfmt_misc/qemu-i386
if { [ -e "$entry" ] || ! /lib/ld-linux.so.2 --version >/dev/null 2>&1; } && ! qemu_ready; then
  echo "setup: installing qemu-user-static from $codename-backports"
  if [ ! -e "$backports" ]; then
    uris=$(debian_mirror)
    if [ -z "$uris" ]; then
      echo "setup: no configured Debian source for $codename to take $codename-backports from" >&2
      exit 1
    fi
    printf 'Types: deb\nURIs: %s\nSuites: %s-backports\nComponents: main\nSigned-By: %s\n' \
      "$uris" "$codename" /usr/share/keyrings/debian-archive-keyring.gpg >"$backports"
  fi
  apt-get update -q
  apt-get install -y -q --no-install-recommends -t "$codename-backports" qemu-user-static
  # The emulator is registered with its binary opened at registration: register it anew.
  [ -e "$entry" ] && echo -1 >"$entry"
fi
exec "$here/enable-i386.sh"
