#!/usr/bin/env bash
# Fails when a folder of src/ includes a header of a folder on a higher floor than its own.
# The floors are read from the map of docs/architecture.md (the table under "### Folders,
# from the bottom up"), so the map and the code cannot drift apart: a folder below a listed
# one sits on its floor (screens/pieces/ui on screens/pieces'), and a folder with code that
# is on no floor fails too, so that a new folder is placed on the map when it is made.
# Usage: scripts/check-layers.sh [top folder] (the repository's by default).
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
map=$top/docs/architecture.md
[ -f "$map" ] || { echo "no map: $map not found" >&2; exit 1; }
cd "$top/src"

# "folder floor" for every folder a row of the map names; a "(+ `ui`)" after a name only
# tells the reader of subfolders, which sit on their parent's floor anyway.
floors=$(awk '
  /^#/ { inmap = ($0 ~ /^### Folders, from the bottom up/); next }
  inmap && /^\|[[:space:]]*[0-9]+[[:space:]]*\|/ {
    split($0, cell, "|")
    names = cell[3]
    gsub(/\(\+[^)]*\)/, "", names)
    while (match(names, /`[^`]+`/)) {
      print substr(names, RSTART + 1, RLENGTH - 2), cell[2] + 0
      names = substr(names, RSTART + RLENGTH)
    }
  }' "$map")
[ -n "$floors" ] || { echo "$map: no floors found under \"### Folders, from the bottom up\"" >&2; exit 1; }

files=$(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's#^\./##' | sort)
[ -n "$files" ] || { echo "$top/src: no sources" >&2; exit 1; }

# Every quoted include, "file:line:text"; an include resolves next to its file first, then
# from src/ (the include path of every library); one that resolves to neither (a generated
# header) is not ours to place.
# shellcheck disable=SC2086
{ grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $files || [ $? -eq 1 ]; } | awk -v floors="$floors" -v files="$files" '
  function dir(path) { return path ~ /\// ? substr(path, 1, match(path, /\/[^\/]*$/) - 1) : "" }
  function norm(path,   part, n, i, k, out) {
    n = split(path, part, "/"); k = 0
    for (i = 1; i <= n; i++) {
      if (part[i] == "" || part[i] == ".") continue
      if (part[i] == "..") { if (k > 0) k--; continue }
      part[++k] = part[i]
    }
    out = k > 0 ? part[1] : ""
    for (i = 2; i <= k; i++) out = out "/" part[i]
    return out
  }
  function floorof(folder) {
    while (folder != "") {
      if (folder in floor) { home = folder; return floor[folder] }
      folder = dir(folder)
    }
    home = ""
    return -1
  }
  BEGIN {
    n = split(floors, row, "\n")
    for (i = 1; i <= n; i++) { split(row[i], part, " "); floor[part[1]] = part[2] }
    n = split(files, list, "\n")
    for (i = 1; i <= n; i++) exists[list[i]] = 1
    bad = 0
  }
  {
    file = $0; sub(/:.*/, "", file)
    line = $0; sub(/^[^:]*:/, "", line); sub(/:.*/, "", line)
    text = $0; sub(/^[^:]*:[^:]*:/, "", text)
    inc = text; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
    here = dir(file)
    target = ""
    if (norm(here "/" inc) in exists) target = norm(here "/" inc)
    else if (norm(inc) in exists) target = norm(inc)
    if (target == "") next
    mine = floorof(here); myhome = home
    if (mine < 0) {
      if (!(here in unplaced)) { unplaced[here] = 1; print "src/" here ": a folder on no floor of the map"; bad = 1 }
      next
    }
    theirs = floorof(dir(target)); theirhome = home
    if (theirs < 0) {
      if (!(dir(target) in unplaced)) { unplaced[dir(target)] = 1; print "src/" dir(target) ": a folder on no floor of the map"; bad = 1 }
      next
    }
    if (theirs > mine) {
      printf "src/%s:%s: includes \"%s\": %s (floor %d) may not use %s (floor %d)\n", file, line, inc, myhome, mine, theirhome, theirs
      bad = 1
    }
  }
  END { exit bad }
' || { echo "The floors are the map's in docs/architecture.md: a folder uses only its own floor and those below it." >&2; exit 1; }
echo "No folder of src/ includes from a floor above its own."
