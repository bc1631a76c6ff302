#!/usr/bin/env bash
# Installs the Debian packages that are missing: those that build and run the
# viewer, and with "./setup.sh tests" those of the tests too.
set -euo pipefail
packages=(g++ binutils cmake make libunicorn-dev)
case "${1-}" in
  "") ;;
  tests) packages+=(libgtest-dev libpng-dev clang-format dosbox xvfb xdotool tmux) ;;
  *) echo "usage: setup.sh [tests]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" = "install ok installed" ] ||
    missing+=("$package")
done
[ ${#missing[@]} -gt 0 ] || exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y --no-install-recommends "${missing[@]}"
