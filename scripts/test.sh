#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
# The PDF reader reads untrusted files: its tests also run under sanitizers, with short fuzz runs.
scripts/test-sanitized.sh
# Tests that need a real display server get one from Xvfb; the rest use Qt's offscreen platform.
# A test that fails is run once more, and the run ends by listing the tests that passed only
# then (scripts/ctest-retry.sh).
exec xvfb-run -a -s "-screen 0 1280x1024x24" \
  scripts/ctest-retry.sh "$BUILD_DIR" --output-on-failure --parallel "$(nproc)" --timeout 300
