#!/usr/bin/env bash
# Parses the project's own sources once with clang (syntax and warnings only, no objects),
# each with the flags the normal build gives it, read from the build's
# compile_commands.json. The build and the tests use GCC, but the fuzz build (docs/
# architecture.md, "Fuzzing") compiles with clang, which reads some C++20 otherwise and warns
# otherwise: without this pass an error that only clang sees stays hidden until someone
# fuzzes. Every source of src/ is read (the fuzz build compiles the libraries the harnesses
# link, the programs' code beside them), and the fuzz harnesses with the flags of the text
# listings, which they link. The tests and the benchmarks, which only GCC ever compiles,
# would add as much again: VORTA_CLANG_ALL=1 reads them too.
#
# The Qt modules a source's target uses (and GoogleTest for the tests) are read once per set
# of compile definitions into a precompiled header, so that each source parses only its
# own code and the Qt headers it uses are read a few times, not once a source: about six
# minutes on two cores of a busy machine (ten with the tests and benchmarks).
#
# Usage: scripts/check-clang.sh [build folder]  (build/ by default; configured and built, since
# some sources include the files moc generates). VORTA_JOBS: parallel jobs (all cores).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
db=$build/compile_commands.json
[ -f "$db" ] || { echo "$db not found: configure and build first (scripts/build.sh)" >&2; exit 1; }
command -v clang++ >/dev/null || { echo "clang++ not found: scripts/install-deps.sh installs it" >&2; exit 1; }
jobs=${VORTA_JOBS:-$(nproc)}
work=$(mktemp -d /tmp/vorta-clang.XXXXXX)
trap 'rm -rf "$work"' EXIT
start=$SECONDS

# One compile command a line: CMake writes each entry's "command" on a line of its own, as
# JSON text (only \\ and \" are escaped in it) holding a shell command line.
mapfile -t commands < <(sed -n 's/^[[:space:]]*"command": "\(.*\)",\{0,1\}$/\1/p' "$db" | sed 's/\\\(.\)/\1/g')

# Qt module definitions and their umbrella headers, for the precompiled headers.
declare -A umbrella=([QT_CORE_LIB]=QtCore/QtCore [QT_GUI_LIB]=QtGui/QtGui [QT_WIDGETS_LIB]=QtWidgets/QtWidgets
  [QT_SQL_LIB]=QtSql/QtSql [QT_NETWORK_LIB]=QtNetwork/QtNetwork [QT_DBUS_LIB]=QtDBus/QtDBus
  [QT_PRINTSUPPORT_LIB]=QtPrintSupport/QtPrintSupport [QT_SVG_LIB]=QtSvg/QtSvg [QT_TESTLIB_LIB]=QtTest/QtTest)
declare -A flagsId=() pchId=()
nflags=0 npch=0 nsources=0 fuzzFlags=""
: >"$work/sources"
: >"$work/headers"
add_source() { # flags file, precompiled header number, source
  printf '%s\t%s\t%s\n' "$1" "$2" "$3" >>"$work/sources"
  nsources=$((nsources + 1))
}
args=()
for command in "${commands[@]}"; do
  eval "args=($command)"
  flags=() pflags=() key=() src=""
  for ((i = 1; i < ${#args[@]}; i++)); do
    case ${args[i]} in
      -o) i=$((i + 1)) ;;
      -c) src=${args[i + 1]}; i=$((i + 1)) ;;
      -I | -isystem) flags+=("${args[i]}" "${args[i + 1]}"); pflags+=("${args[i]}" "${args[i + 1]}"); i=$((i + 1)) ;;
      -I*) flags+=("${args[i]}"); pflags+=("${args[i]}") ;;
      # A definition that names a path (a test's data folder) is its target's own and no
      # header's business: the precompiled header leaves it to the sources.
      -D*/*) flags+=("${args[i]}") ;;
      *) flags+=("${args[i]}"); pflags+=("${args[i]}"); key+=("${args[i]}") ;;
    esac
  done
  case $src in
    "$top"/src/*) ;;
    "$top"/tests/* | "$top"/bench/*) [ "${VORTA_CLANG_ALL:-0}" = 1 ] || continue ;;
    *) continue ;; # moc's and CMake's generated sources
  esac
  # A precompiled header serves the sources whose other definitions and options are the
  # same: clang refuses one whose definitions differ.
  case $src in "$top"/tests/*) key+=(gtest) ;; esac
  k="${key[*]}"
  if [ -z "${pchId[$k]:-}" ]; then
    npch=$((npch + 1))
    pchId[$k]=$npch
    {
      for f in "${key[@]}"; do
        d=${f#-D}
        [ -n "${umbrella[$d]:-}" ] && printf '#include <%s>\n' "${umbrella[$d]}"
      done
      if [ "${key[*]: -1}" = gtest ]; then
        printf '#include <gmock/gmock.h>\n#include <gtest/gtest.h>\n'
      fi
    } >"$work/pch$npch.h"
    printf '%s\n' "${pflags[@]}" >"$work/pchflags$npch"
    echo "$npch" >>"$work/headers"
  fi
  f="${flags[*]}"
  if [ -z "${flagsId[$f]:-}" ]; then
    nflags=$((nflags + 1))
    flagsId[$f]=$nflags
    printf '%s\n' "${flags[@]}" >"$work/flags$nflags"
  fi
  add_source "$work/flags${flagsId[$f]}" "${pchId[$k]}" "$src"
  case $src in "$top"/src/textlistings/*) [ -n "$fuzzFlags" ] || fuzzFlags="$work/flags${flagsId[$f]}"$'\t'"${pchId[$k]}" ;; esac
done
[ "$nsources" -gt 0 ] || { echo "$db names none of the project's sources" >&2; exit 1; }
if [ -n "$fuzzFlags" ]; then
  for src in "$top"/fuzz/*.cpp; do
    add_source "${fuzzFlags%%$'\t'*}" "${fuzzFlags#*$'\t'}" "$src"
  done
else
  echo "$db: no source of src/textlistings, whose flags the fuzz harnesses take" >&2
  exit 1
fi

# The precompiled headers; one that does not build leaves its sources to parse it all themselves.
export work
# shellcheck disable=SC2016 # the script runs in the child shell
xargs -P "$jobs" -I{} bash -c '
  mapfile -t f <"$work/pchflags{}"
  cd "$work" && clang++ "${f[@]}" -x c++-header "pch{}.h" -o "pch{}.pch" >"pch{}.log" 2>&1 || rm -f "pch{}.pch"
' <"$work/headers"

# Each source; a failure prints clang's whole report at once, apart from the others'.
status=0
export build
# shellcheck disable=SC2016 # the script runs in the child shell
xargs -d '\n' -P "$jobs" -n 1 bash -c '
  IFS=$'"'"'\t'"'"' read -r flags n src <<<"$1"
  mapfile -t f <"$flags"
  pch=()
  [ -f "$work/pch$n.pch" ] && pch=(-include-pch "$work/pch$n.pch")
  cd "$build"
  out=$(clang++ "${f[@]}" "${pch[@]}" -fsyntax-only "$src" 2>&1) || { printf "%s\n" "$out"; exit 1; }
  [ -z "$out" ] || printf "%s\n" "$out"
' _ <"$work/sources" || status=$?
if [ "$status" -ne 0 ]; then
  echo "clang found errors in the project's sources (above); the fuzz build would fail on them." >&2
  exit 1
fi
echo "clang: $nsources sources of the project parse without warnings ($npch precompiled headers, $((SECONDS - start)) s)."
