#!/usr/bin/env bash
# Builds the Debian packages libkevra1, libkevra-dev and brixo-editor into
# BUILD_DIR: a tree under /usr with the flags of dpkg-buildflags (hardening
# included), then cpack -G DEB.
# Usage: packaging/build-debs.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1 build=$2

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
# CMake reads CXXFLAGS and LDFLAGS; the preprocessor's flags go with the first.
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Build type None: the optimisation is the one dpkg-buildflags gives.
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None "${launcher[@]}" \
      -DCMAKE_INSTALL_PREFIX=/usr -DBRIXO_INSTALL_RPATH=OFF -DBRIXO_TESTS=OFF -DBRIXO_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/*.deb
