#!/usr/bin/env bash
# Builds a small outside project that takes Kevra from the source tree by
# add_subdirectory, once with kevra/ and once with the whole tree, and shows
# that Qt is all it needs: the configure finds nothing else, the program and
# the libraries load nothing else, and nothing is installed or packaged.
# Usage: check_subproject.sh SOURCE_DIR BRIXO_LNG
set -euo pipefail
src=$1 brixo_lng=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$brixo_lng" build "$src/examples/hello-kevra/hello.tsv" -o "$work/hello.lng"
for form in "kevra kevra" "whole brixo"; do
  read -r name binary <<<"$form"
  from=$src/kevra
  [[ $name == whole ]] && from=$src
  project=$work/$name
  mkdir -p "$project"
  cp "$src/tests/install/tiny_kevra.cpp" "$project/"
  cat >"$project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(Outside LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 17)
add_subdirectory("$from" $binary)
add_executable(tiny tiny_kevra.cpp)
target_link_libraries(tiny PRIVATE Kevra::Kevra)
CMAKE
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$project" -B "$project/build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >"$work/configure.log" 2>&1 \
    || { cat "$work/configure.log"; exit 1; }
  # What the configure went looking for: Qt (and what Qt itself looks for:
  # OpenGL, Vulkan, the threads library), and nothing of ours.
  found=$(grep -E '^[A-Za-z0-9_]+(_LIBRARY|_INCLUDE_DIR|_DIR):(FILE)?PATH=' "$project/build/CMakeCache.txt" \
          | cut -d: -f1 | grep -vE '^(Qt6|QT_|WrapOpenGL|WrapVulkan|OPENGL|OpenGL|Vulkan|XKB|Threads|CMAKE_)' || true)
  [[ -z $found ]] || { echo "$name: the configure looked for more than Qt: $found"; exit 1; }
  cmake --build "$project/build" --parallel 2 >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
  # Only Qt, the C++ run time and the C library, in the program and in Kevra.
  for elf in "$project/build/tiny" $(find "$project/build" -name 'libkevra*.so*' -type f); do
    other=$(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' \
            | grep -vE '^(libQt6[A-Za-z]+\.so\.6|libkevra(-core)?\.so\.[0-9]+|libstdc\+\+\.so\.6|libm\.so\.6|libgcc_s\.so\.1|libc\.so\.6|ld-linux-x86-64\.so\.2)$' || true)
    [[ -z $other ]] || { echo "$name: $(basename "$elf") needs $other"; exit 1; }
  done
  answer=$(cd "$project/build" && QT_QPA_PLATFORM=offscreen ./tiny "$work/hello.lng" german)
  [[ $answer == Beenden ]] || { echo "$name: the program said '$answer'"; exit 1; }
  # Not top-level: no install rules, no packages of ours.
  cmake --install "$project/build" --prefix "$work/prefix-$name" >/dev/null
  [[ -z $(find "$work/prefix-$name" -type f 2>/dev/null) ]] || { echo "$name: installed files"; exit 1; }
  [[ ! -e $project/build/CPackConfig.cmake ]] || { echo "$name: a CPack configuration"; exit 1; }
done
echo "add_subdirectory of kevra/ and of the whole tree: Qt alone"
