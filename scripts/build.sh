#!/usr/bin/env bash
# Configures and builds into build/ (incremental after the first run). With target names as
# arguments it builds only those targets and what they link; without, everything (the
# programs, the tests and the benchmarks).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
if [ ! -f build/build.ninja ]; then
  echo "Configuring build/ ..."
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
if [ $# -gt 0 ]; then what="$*"; else what="everything (programs, tests, benchmarks)"; fi
steps=$(ninja -C build -t commands "$@" | wc -l)
echo "Building $what in build/: up to $steps steps (ninja counts them as it goes) ..."
cmake --build build --parallel "${VORTA_JOBS:-$(nproc)}" "${targets[@]}"
