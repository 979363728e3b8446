#!/usr/bin/env bash
# Test set-up: unpacks PDF manuals that no one here wrote, from Debian documentation packages,
# into the folder given. Packages are fetched with apt-get download (no installation); a folder
# that already holds them is left as it is.
set -euo pipefail
dest=$1
packages=(gnuplot-doc asymptote-doc xfig-doc)
mkdir -p "$(dirname "$dest")"
# Tests run in parallel and each may ask for the files: one fetches, the others wait for it.
exec 9>"$dest.lock"
flock 9
[ -f "$dest/.complete" ] && exit 0
rm -rf "$dest"
mkdir -p "$dest/debs" "$dest/root"
cd "$dest/debs"
if ! apt-get download "${packages[@]}" >/dev/null 2>&1; then
  # A fresh machine may not have package lists yet.
  apt-get update >/dev/null
  apt-get download "${packages[@]}"
fi
for deb in ./*.deb; do dpkg -x "$deb" "$dest/root"; done
rm -rf "$dest/debs"
touch "$dest/.complete"
