#!/usr/bin/env bash
# Fails when a folder of src/ includes a header of a folder on a higher floor than its own,
# or of another folder of its own floor that the map does not draw it using.
# The floors are read from the map of docs/architecture.md (the table under "### Folders,
# from the bottom up"), so the map and the code cannot drift apart: a folder below a listed
# one sits on its floor (screens/pieces/ui on screens/pieces'), and a folder with code that
# is on no floor fails too, so that a new folder is placed on the map when it is made. The
# uses between folders of one floor are read from the table under "### Folders beside each
# other on one floor"; a table there that draws a cycle, or a use of a folder of another
# floor, fails before any source is read.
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

# "folder used" for every use a row of the table of one floor draws.
uses=$(awk '
  /^#/ { inbeside = ($0 ~ /^### Folders beside each other on one floor/); next }
  inbeside && /^\|[[:space:]]*`[^`]+`[[:space:]]*\|/ {
    split($0, cell, "|")
    user = cell[2]; gsub(/[[:space:]`]/, "", user)
    names = cell[3]
    while (match(names, /`[^`]+`/)) {
      print user, substr(names, RSTART + 1, RLENGTH - 2)
      names = substr(names, RSTART + RLENGTH)
    }
  }' "$map")

# The table itself: each use between two folders the floors' table places on one floor, and
# no cycle among them (one would let two libraries of a floor need each other).
awk -v floors="$floors" -v uses="$uses" -v map="$map" '
  function visit(node,   i) {
    state[node] = 1; path[++depth] = node
    for (i = 1; i <= nedges; i++) {
      if (from[i] != node) continue
      if (state[to[i]] == 1) { cycle(to[i]); return 1 }
      if (state[to[i]] == 0 && visit(to[i])) return 1
    }
    state[node] = 2; depth--
    return 0
  }
  function cycle(start,   i, text) {
    for (i = 1; path[i] != start; i++) ;
    text = path[i]
    for (i++; i <= depth; i++) text = text " -> " path[i]
    print map ": the uses on one floor draw a cycle: " text " -> " start
  }
  BEGIN {
    n = split(floors, row, "\n")
    for (i = 1; i <= n; i++) { split(row[i], part, " "); floor[part[1]] = part[2] }
    nedges = split(uses, row, "\n")
    bad = 0
    for (i = 1; i <= nedges; i++) {
      split(row[i], part, " "); from[i] = part[1]; to[i] = part[2]
      if (!(from[i] in floor) || !(to[i] in floor)) {
        print map ": " from[i] " uses " to[i] ", and " (from[i] in floor ? to[i] : from[i]) " is on no floor"
        bad = 1
      } else if (floor[from[i]] != floor[to[i]]) {
        print map ": " from[i] " (floor " floor[from[i]] ") uses " to[i] " (floor " floor[to[i]] ") beside it, but they are not on one floor"
        bad = 1
      }
      state[from[i]] = 0; state[to[i]] = 0
    }
    for (node in state)
      if (state[node] == 0 && visit(node)) { bad = 1; break }
    exit bad
  }' || { echo "The table of uses on one floor in $map must draw uses within a floor, without a cycle." >&2; exit 1; }

files=$(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's#^\./##' | sort)
[ -n "$files" ] || { echo "$top/src: no sources" >&2; exit 1; }

# Every include, "file:line:text": one in quotes resolves next to its file first, then from
# src/ (the include path of every library); one in angle brackets from src/ only. One that
# resolves to neither (a system or generated header) is not ours to place.
# shellcheck disable=SC2086
{ grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' $files || [ $? -eq 1 ]; } | awk -v floors="$floors" -v uses="$uses" -v files="$files" '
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
    n = split(uses, row, "\n")
    for (i = 1; i <= n; i++) { split(row[i], part, " "); drawn[part[1] " " part[2]] = 1 }
    n = split(files, list, "\n")
    for (i = 1; i <= n; i++) exists[list[i]] = 1
    bad = 0
  }
  {
    file = $0; sub(/:.*/, "", file)
    line = $0; sub(/^[^:]*:/, "", line); sub(/:.*/, "", line)
    text = $0; sub(/^[^:]*:[^:]*:/, "", text)
    angle = (text ~ /^[[:space:]]*#[[:space:]]*include[[:space:]]*</)
    inc = text
    if (angle) { sub(/^[^<]*</, "", inc); sub(/>.*/, "", inc); shown = "<" inc ">" }
    else { sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc); shown = "\"" inc "\"" }
    here = dir(file)
    target = ""
    if (!angle && norm(here "/" inc) in exists) target = norm(here "/" inc)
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
      printf "src/%s:%s: includes %s: %s (floor %d) may not use %s (floor %d)\n", file, line, shown, myhome, mine, theirhome, theirs
      bad = 1
    } else if (theirs == mine && myhome != theirhome && !((myhome " " theirhome) in drawn)) {
      printf "src/%s:%s: includes %s: %s may not use %s beside it on floor %d (the map draws no such use)\n", file, line, shown, myhome, theirhome, mine
      bad = 1
    }
  }
  END { exit bad }
' || { echo "The floors are the map's in docs/architecture.md: a folder uses only its own floor and those below it, and of its own floor only the folders the map draws it using." >&2; exit 1; }
echo "No folder of src/ includes from a floor above its own, or from one beside it that the map does not draw."
