#!/usr/bin/env python3
"""Checks that docs/developer-notes.md names only what the tree holds.

Every name between backquotes that looks like a path of the repository (it begins with one
of its top folders, `*` and `a..b` standing for any text) must match a tracked file or
folder; a bare source file name (`flip_book.js`, `damage_test.cpp`) must be the name of a
tracked file somewhere; a library or program name `lc_...` must be one that a CMakeLists.txt
makes. Names of the build's own output are not looked for.

    check_notes_paths.py [REPOSITORY] [NOTES]

Prints each name that misses and exits with 1 when one does.
"""

import fnmatch
import os
import re
import subprocess
import sys

TOP_FOLDERS = ("bench", "common", "data", "docs", "editor", "pdfreader", "platform", "player", "renderer",
               "scripts", "tests", "viewer")
SOURCE_SUFFIXES = (".cpp", ".h", ".js", ".py", ".sh", ".cmake", ".css", ".html", ".edits")
# Files the build makes from the sources, and files of a published book.
MADE_BY_THE_BUILD = {"Presenter.js", "SlideShow.js", "UserConfig.js", "Preview.exe"}


def tracked_files(repository):
    out = subprocess.run(["git", "-C", repository, "ls-files", "-z"], check=True, capture_output=True).stdout
    return [name for name in out.decode("utf-8").split("\0") if name]


def made_libraries(repository, files):
    names = set()
    pattern = re.compile(r"add_(?:library|executable)\s*\(\s*([A-Za-z0-9_]+)")
    for name in files:
        if os.path.basename(name) == "CMakeLists.txt":
            with open(os.path.join(repository, name), encoding="utf-8") as text:
                names.update(pattern.findall(text.read()))
    return names


def as_pattern(path):
    # "template1..8.jpg" names a range of files; "frmleafcast_*.cpp" any of a kind.
    return re.sub(r"(\d)\.\.(\d)", "*", path.rstrip("/"))


def misses(repository, notes):
    files = tracked_files(repository)
    folders = {os.path.dirname(name) for name in files}
    for name in list(folders):
        while name:
            name = os.path.dirname(name)
            folders.add(name)
    basenames = {os.path.basename(name) for name in files}
    libraries = made_libraries(repository, files)

    with open(notes, encoding="utf-8") as text:
        quoted = re.findall(r"`([^`\n]+)`", text.read())
    missing = []
    for item in quoted:
        word = item.split()[0].strip(",.;:()") if item.split() else ""
        if word.startswith("#include"):
            word = item.split('"')[1] if '"' in item else ""
        # Placeholders ("platform/<part>/") and what the install step fetches are no names of files.
        if not word or "<" in word or word.startswith("viewer/node_modules"):
            continue
        if word.split("/")[0] in TOP_FOLDERS and "/" in word:
            pattern = as_pattern(word)
            if not any(fnmatch.fnmatchcase(name, pattern) for name in files) and \
               not any(fnmatch.fnmatchcase(name, pattern) for name in folders):
                missing.append(word)
        elif re.fullmatch(r"lc_[a-z0-9_]+", word):
            if word not in libraries:
                missing.append(word)
        elif "/" not in word and word.endswith(SOURCE_SUFFIXES) and word not in MADE_BY_THE_BUILD:
            if not any(fnmatch.fnmatchcase(name, as_pattern(word)) for name in basenames):
                missing.append(word)
    return missing


def main():
    repository = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    notes = sys.argv[2] if len(sys.argv) > 2 else os.path.join(repository, "docs", "developer-notes.md")
    missing = misses(repository, notes)
    for name in missing:
        print(f"{notes}: names {name}, which the tree does not hold")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
