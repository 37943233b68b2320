#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Both README commands and CI call it.
set -euo pipefail

packages=(
  libfreetype-dev
  build-essential
  cmake
  ninja-build
  ccache
  lld
  pkg-config
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libmimalloc-dev
  clang-19 libclang-rt-19-dev llvm-19
  libgc-dev
  librsvg2-dev libcairo2-dev
  libbullet-dev
  libbox2d-dev
  libenet-dev
  libicu-dev
  libsparsehash-dev
  libsquish-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libsdl2-dev libpng-dev
  libglu1-mesa-dev
  libjpeg62-turbo-dev zlib1g-dev
  libcurl4-openssl-dev
  libvorbis-dev libmpg123-dev libxmp-dev
  libssl-dev
  lzma-dev
  xvfb
  libx11-dev libxtst-dev
  fonts-dejavu-core
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y "${missing[@]}"
