#!/usr/bin/env bash
# Installs what building and testing need on Debian. Quick when all is there:
# it only calls apt-get when a command or package is missing.
set -euo pipefail

need_apt=0
have() { command -v "$1" >/dev/null 2>&1; }
for tool in cmake make g++ i686-w64-mingw32-g++-posix x86_64-w64-mingw32-g++-posix \
            wine wineserver Xvfb; do
  have "$tool" || need_apt=1
done
[ -d /usr/src/googletest ] || need_apt=1
# Some machines carry a stand-in "convert"; ask for the real package.
for package in wine32:i386 imagemagick libgtest-dev; do
  dpkg -s "$package" >/dev/null 2>&1 || need_apt=1
done

if [ "$need_apt" = 0 ]; then
  exit 0
fi

if [ "$(id -u)" != 0 ]; then
  echo "Missing build tools; run this script as root (it uses apt-get)." >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
apt-get update -qq
apt-get install -y -qq --no-install-recommends \
  cmake g++ make googletest libgtest-dev \
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix \
  wine wine32:i386 wine64 xvfb xauth imagemagick \
  >/dev/null
