#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, test and run Quorel.
# Idempotent: apt runs only when dpkg-query reports a package missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config make ccache
  qt6-base-dev libqt6opengl6-dev libxkbcommon-dev qt6-svg-dev
  qt6-translations-l10n qt6-image-formats-plugins
  libocct-data-exchange-dev libtbb-dev
  libglew-dev libglu1-mesa-dev libgl1-mesa-dri
  libjpeg-dev libpng-dev libtiff-dev libopenjp2-7-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-wqy-microhei socat locales-all imagemagick xdotool
  poppler-utils
  clang libclang-rt-14-dev lld
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
apt_opts=(-o DPkg::Lock::Timeout=600 -y --no-install-recommends)
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update </dev/null
"${sudo_cmd[@]}" apt-get "${apt_opts[@]}" install "${missing[@]}" </dev/null
