#!/usr/bin/env bash
# Builds the rendering pass's test program with clang and ThreadSanitizer and runs the test that
# types and drags in the window while a pass runs, so that anything of the book read beside the
# window shows as a race. Qt itself is not instrumented: its own allocations would be reported
# without ignore_noninstrumented_modules, and the jobs it hands between threads through locks the
# sanitizer cannot see are named in the suppressions file (RunOffWindowThread says its own
# hand-over to the sanitizer); the other tests of the program hand over more than these, so only
# this test runs here. Not part of scripts/test.sh: the build takes longer than the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
TSAN_BUILD_DIR=${TSAN_BUILD_DIR:-build-tsan}
launcher=()
if command -v ccache > /dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B "$TSAN_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_C_FLAGS=-fsanitize=thread -DCMAKE_CXX_FLAGS=-fsanitize=thread \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread
cmake --build "$TSAN_BUILD_DIR" --parallel "${TSAN_JOBS:-$(nproc)}" --target render_pass_test
QT_QPA_PLATFORM=offscreen \
  TSAN_OPTIONS="ignore_noninstrumented_modules=1:suppressions=$PWD/tests/editor/publish/thread_sanitizer.supp" \
  "$TSAN_BUILD_DIR/tests/editor/publish/render_pass_test" --gtest_filter='RenderPassInputTest.*'
