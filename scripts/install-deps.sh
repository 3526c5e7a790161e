#!/usr/bin/env bash
# Installs the Debian packages VORT needs, asking apt only when one is missing:
#   scripts/install-deps.sh          what the programs need and what the tests and tools add
#   scripts/install-deps.sh --show   what the programs need (scripts/packages.txt) only
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lists=("$here/packages.txt" "$here/packages-dev.txt")
[ "${1:-}" = --show ] && lists=("$here/packages.txt")
mapfile -t wanted < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "${lists[@]}")
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
