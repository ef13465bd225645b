#!/usr/bin/env bash
# The README's test command: installs what is missing, builds, starts a private PostgreSQL
# cluster (Unix socket only, removed afterwards) and runs every test on SQLite and PostgreSQL
# in the normal build (build/), then the tests of the libraries that own memory, parse and
# talk to the database and the wire again in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/). VORTA_ASAN=0 leaves the second pass out (a quick
# run while working; CI always runs both).
#
# The sanitizer pass does not run every test: CI must end within the hour on a machine of
# two cores, and the whole suite a second time, several times slower under the sanitizers
# and after a second build of every target, does not fit there. It runs the tests of what a
# memory or undefined-behaviour fault hides in and does harm from: the database layer
# (statements, values, connections), the report engine, the zip writer, the base routines
# (texts, numbers, dates, ciphers, files), the listings and the text listings (their script
# and template parsers), the export and mail senders (files, the SMTP wire), and the stock,
# document and production engines (every posting). The windows, screens and touch widgets,
# the walk through the display and the load runs are tested in the normal build only. Only
# these test programs and what they link are built in build-asan/.
#
# Before the tests, every source of the project is parsed once with clang, the fuzz build's
# compiler (scripts/check-clang.sh; about six minutes on two cores). VORTA_CLANG=0 leaves it out.
asan_tests=(test_platform_db test_platform_report test_platform_zip test_base test_config test_listings
  test_textlistings test_export test_mail test_stock test_documents test_writers_general
  test_writers_production test_production)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
scripts/install-deps.sh
scripts/build.sh
# The fuzz build's compiler over the project's own sources (scripts/check-clang.sh says why);
# VORTA_CLANG=0 leaves it out of a quick run, CI always runs it.
if [ "${VORTA_CLANG:-1}" = 1 ]; then scripts/check-clang.sh; fi
if [ "${VORTA_ASAN:-1}" = 1 ]; then
  # Its own folder and compiler flags; ccache keeps both builds' objects.
  [ -f build-asan/build.ninja ] || cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORTA_SANITIZE=ON -DVORTA_BUILD_BENCH=OFF
  ASAN_OPTIONS=detect_leaks=0 cmake --build build-asan --parallel "$(nproc)" --target "${asan_tests[@]}"
fi

# CTest starts the longest tests first when it knows how long each took: a build that has
# not run its tests yet is given the times of a full run (tests/ctest-costs.txt), so that a
# run does not end on one long test with the other cores idle. CTest keeps each build's own
# times up to date after that; the committed file is renewed from a full run's
# build/Testing/Temporary/CTestCostData.txt (its lines before "---").
for build in build build-asan; do
  costs=$build/Testing/Temporary/CTestCostData.txt
  if [ -d "$build" ] && [ ! -f "$costs" ]; then
    mkdir -p "$(dirname "$costs")"
    cp tests/ctest-costs.txt "$costs"
  fi
done
# The last resort against a test that hangs: the tests' own waits follow the machine's pace,
# and this bound leaves room for a machine four times slower than a quiet one
# (VORTA_TEST_TIME_SCALE, when set, says how much slower this one is).
timeout=$(awk -v s="${VORTA_TEST_TIME_SCALE:-4}" 'BEGIN { s = s < 4 ? 4 : s; printf "%d", 300 * s }')

pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$pgbin/initdb" ] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }
pgdir=$(mktemp -d /tmp/vorta-pg.XXXXXX)
chmod 755 "$pgdir"
as_pg=()
pguser=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  # initdb refuses to run as root: the cluster belongs to the postgres user.
  chown postgres: "$pgdir"
  as_pg=(runuser -u postgres --)
  pguser=postgres
fi
cleanup() {
  "${as_pg[@]}" "$pgbin/pg_ctl" -D "$pgdir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$pgdir"
}
trap cleanup EXIT
"${as_pg[@]}" "$pgbin/initdb" -D "$pgdir/data" -U "$pguser" -A trust -E UTF8 --locale=C.UTF-8 >/dev/null
"${as_pg[@]}" "$pgbin/pg_ctl" -D "$pgdir/data" -l "$pgdir/log" -w -o \
  "-c listen_addresses='' -c unix_socket_directories='$pgdir' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" \
  start >/dev/null
export VORTA_TEST_PG="Driver=PostgreSQL;Server=$pgdir;Port=5432;Database=postgres;UID=$pguser"

# Runs one build's tests (more ctest arguments after the label) and tells how many database
# tests ran on each engine.
run_suite() {
  local build=$1 label=$2 start=$SECONDS
  shift 2
  (cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout "$timeout" "$@")
  echo "$label: tests ran in $((SECONDS - start)) s"
  local pg sl
  pg=$(cd "$build" && ctest -N -R '/PostgreSQL$' "$@" | sed -n 's/^Total Tests: //p')
  sl=$(cd "$build" && ctest -N -R '/SQLite$' "$@" | sed -n 's/^Total Tests: //p')
  echo "$label: database tests passed on both engines: SQLite ${sl:-0}, PostgreSQL ${pg:-0}"
  [ "${pg:-0}" -gt 0 ] && [ "${sl:-0}" -gt 0 ]
}

run_suite build "Normal build"
# Every command the README shows, so that what it tells a plant stays true.
scripts/check-readme.sh
if [ "${VORTA_ASAN:-1}" = 1 ]; then
  # Leaks are not looked for: Qt and the font and display libraries keep what they allocate
  # for the life of the process. Every other finding aborts its test. The test programs
  # not built here are left out (gtest's discovery lists each as one *_NOT_BUILT test).
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite build-asan "AddressSanitizer and UBSan build" -E '_NOT_BUILT$'
fi
