#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing
# (through sudo when not run as root).
set -euo pipefail
packages=(cmake g++ make pkg-config qt6-base-dev qt6-translations-l10n libjpeg62-turbo-dev libpng-dev
          libtiff-dev fonts-ipafont-mincho fonts-ipafont-gothic xdg-utils googletest libgtest-dev
          libgmock-dev libbenchmark-dev ccache libxcb1-dev)
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
