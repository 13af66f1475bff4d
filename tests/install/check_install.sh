#!/usr/bin/env bash
# Installs the build into a fresh prefix, then builds against it from outside
# the tree as another project would: examples/hello-kevra with
# find_package(Kevra), and a small program with pkg-config.
# Usage: check_install.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1 src=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install.log"
for f in bin/brixo-editor bin/brixo-lng share/brixo-editor/BrixoEditor.LNG share/brixo-editor/Brixoeditor.html \
         share/applications/brixo-editor.desktop share/mime/packages/brixo-wordlist.xml \
         share/icons/hicolor/scalable/apps/brixo-editor.svg share/metainfo/io.github.brixo.BrixoEditor.metainfo.xml \
         include/kevra/kevra.h include/kevra/kevra_export.h include/kevra/version.h; do
  [[ -e $prefix/$f ]] || { echo "not installed: $f"; exit 1; }
done
config=$(find "$prefix" -name KevraConfig.cmake)
[[ -n $config && -e $(dirname "$config")/KevraConfigVersion.cmake ]] || { echo "no KevraConfig.cmake"; exit 1; }
if grep -rlE '#include *["<](kevra/core/|kevra/kevra_private|kevra/text_codec|kevra/missing_texts)' "$prefix/include"; then
  echo "an installed header includes an internal one"; exit 1
fi
[[ $("$prefix/bin/brixo-lng" --version) == "brixo-lng $version" ]] || { echo "brixo-lng --version"; exit 1; }

# The example, configured against the prefix alone.
cmake -S "$src/examples/hello-kevra" -B "$work/hello" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_PREFIX_PATH="$prefix" >"$work/configure.log" || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/hello" >"$work/build.log" || { cat "$work/build.log"; exit 1; }
(cd "$work/hello" && QT_QPA_PLATFORM=offscreen ./hello-kevra --print GERMAN >"$work/out.txt")
sed "s/@VERSION@/$version/" "$src/examples/hello-kevra/expected-output.txt" | diff -u - "$work/out.txt"
printf 'This line is not in the word list yet.\r\n' | cmp - "$work/hello/missing-texts.txt"

# pkg-config: the widgets build and the QtCore one.
pcdir=$(dirname "$(find "$prefix" -name kevra.pc)")
libdir=$(dirname "$(find "$prefix" -name 'libkevra.so' -o -name 'libkevra.a' | head -n 1)")
for module in kevra kevra-core; do
  flags=$(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs "$module")
  # shellcheck disable=SC2086
  g++ -std=c++17 -fPIC "$src/tests/install/tiny_kevra.cpp" -o "$work/tiny-$module" $flags
  answer=$(LD_LIBRARY_PATH=$libdir QT_QPA_PLATFORM=offscreen "$work/tiny-$module" "$work/hello/hello.lng" german)
  [[ $answer == Beenden ]] || { echo "$module: tiny program said '$answer'"; exit 1; }
done
echo "installed tree, example and pkg-config programs: fine"
