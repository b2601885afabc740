#!/usr/bin/env bash
# Builds the 32-bit program and writes the release a host downloads:
# dist/quellmark-<version>-win32.zip with the program, its SHA-256 sum and the
# guide for hosts with its pictures. The version is the project version of
# CMakeLists.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
mkdir -p build
cmake --preset win32 >build/win32.configure.log 2>&1 || { tail -40 build/win32.configure.log; exit 1; }
cmake --build build/win32 --target quellmark -j "$(nproc)" >build/package.log 2>&1 ||
  { tail -40 build/package.log; exit 1; }

version=$(cat build/win32/version.txt)
name="quellmark-$version-win32"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name/images"
cp build/win32/quellmark.exe "$stage/$name/"
# The guide's pictures sit beside it, as its links expect.
cp docs/hosting.md "$stage/$name/"
cp docs/images/*.png "$stage/$name/images/"
(cd "$stage/$name" && sha256sum quellmark.exe >quellmark.exe.sha256)

mkdir -p dist
rm -f "dist/$name.zip"
# Fixed dates, so that the same sources give the same zip.
find "$stage/$name" -exec touch -d "@$(git log -1 --format=%ct 2>/dev/null || echo 0)" {} +
(cd "$stage" && zip -q -X -r "$OLDPWD/dist/$name.zip" "$name")
echo "dist/$name.zip"
