#!/usr/bin/env bash
# The README's test command: installs what is missing, builds, starts a private PostgreSQL
# cluster (Unix socket only, removed afterwards) and runs every test on SQLite and PostgreSQL,
# in the normal build (build/) and again in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/). VORTA_ASAN=0 leaves the second pass out (a quick
# run while working; CI always runs both).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
scripts/install-deps.sh
scripts/build.sh
if [ "${VORTA_ASAN:-1}" = 1 ]; then
  # Its own folder and compiler flags; ccache keeps both builds' objects.
  [ -f build-asan/build.ninja ] || cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORTA_SANITIZE=ON -DVORTA_BUILD_BENCH=OFF
  ASAN_OPTIONS=detect_leaks=0 cmake --build build-asan --parallel "$(nproc)"
fi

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
  (cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@")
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
  # for the life of the process. Every other finding aborts its test. The load runs are left
  # to the normal build: they drive many terminal processes for a fixed number of seconds
  # and expect work done in that time, which terminals several times slower, side by side
  # with the rest of the suite, do not reach; what those terminals run is run here by the
  # production, stock and document tests. The walk through the display runs once per
  # engine, in the normal build.
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_suite build-asan "AddressSanitizer and UBSan build" -E '^(Engines/LoadTest\.|LoadOnARestartedServer\.|Engines/MainRoadTest\.)'
fi
