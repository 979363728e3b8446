#!/usr/bin/env bash
# Redraws the default logo, presenter photo and option-dialog layout samples in data/.
# Only needed when their drawing changes; the JPEGs are kept in the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O1 -fPIC scripts/default_pictures.cpp -o "$work/default_pictures" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$work/default_pictures" data
