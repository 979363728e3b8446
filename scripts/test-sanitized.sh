#!/usr/bin/env bash
# Builds the Qt-free parts with clang, AddressSanitizer and UndefinedBehaviorSanitizer, with the
# PDF reader's fuzz targets, and runs the reader's tests there; each fuzz target runs briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
SAN_BUILD_DIR=${SAN_BUILD_DIR:-build-sanitize}
CC=clang CXX=clang++ cmake -S . -B "$SAN_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLEAFCAST_BUILD_GUI=OFF -DLEAFCAST_SANITIZE=ON -DLEAFCAST_FUZZ=ON
cmake --build "$SAN_BUILD_DIR" --parallel "$(nproc)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$SAN_BUILD_DIR" -R '^pdfreader' --output-on-failure --parallel "$(nproc)" --timeout 300
