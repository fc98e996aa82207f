#!/usr/bin/env bash
# Installs the Debian packages the build needs, and only when one is missing.
set -euo pipefail
packages=(g++ cmake ninja-build qt6-base-dev libgl-dev zlib1g-dev libgtest-dev libicu-dev fonts-liberation qt6-translations-l10n qt6-svg-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
