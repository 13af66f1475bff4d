#!/usr/bin/env bash
# A longer fuzzing session with libFuzzer (clang). Usage:
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# Targets: the names under fuzz/corpus/. New interesting inputs go into a
# scratch corpus under build-fuzz/; an input that fails is written to
# fuzz/crashes/TARGET/ so the replay tests keep it fixed once it is mended.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  mapfile -t targets < <(ls fuzz/corpus)
fi
if ! command -v clang++ >/dev/null 2>&1 && ! command -v clang++-14 >/dev/null 2>&1; then
  apt-get install -y clang libclang-rt-dev
fi
CXX=$(command -v clang++ || command -v clang++-14)
if [[ ! -f build-fuzz/build.ninja ]]; then
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$CXX" -DBRIXO_FUZZ=ON -DBRIXO_BENCHMARKS=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
fi
for t in "${targets[@]}"; do
  cmake --build build-fuzz --target "fuzz_$t"
  mkdir -p "build-fuzz/corpus/$t" "fuzz/crashes/$t"
  echo "== fuzzing $t for ${seconds}s"
  "build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=4096 -timeout=60 -rss_limit_mb=2048 \
    -artifact_prefix="fuzz/crashes/$t/" "build-fuzz/corpus/$t" "fuzz/corpus/$t"
done
