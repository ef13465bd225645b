#!/usr/bin/env bash
# Configures and builds into build/ (incremental after the first run).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "${VORTA_JOBS:-$(nproc)}"
