#!/usr/bin/env bash
# Runs every command the README shows, in the order it shows them, so that the README stays
# true: the lines of its "sh" blocks and its inline commands that start with scripts/ or
# build/. The test command itself is left out (it is what runs this). Its "sql" blocks are
# statements for the database's own query tool: each runs, in its place among the commands,
# on the demo plant the commands made (sqlite3 demo/plant.db), and a statement the engine
# refuses fails the check as a failing command does. The commands run in a
# scratch copy of the top folder (scripts/ copied, build/ linked), so a developer's own
# demo/ is never touched, and without a display, so the demo terminal saves its picture and
# ends instead of waiting for an operator. Last, the operator the README's add-user example
# makes logs in and registers on a private display (the walk test's ReadmeOperator).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
[ -x "$top/build/src/app/vorta-db" ] || { echo "build/ has no vorta-db: build first" >&2; exit 1; }

scratch=$(mktemp -d /tmp/vorta-readme.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
cp -r "$top/scripts" "$scratch/scripts"
ln -s "$top/build" "$scratch/build"

# The commands in document order, each once: lines of sh blocks (a trailing "  # ..." is a
# comment), each sql block as one line marked "sql: ", then inline code that starts with
# scripts/ or build/ (after VAR=value words).
mapfile -t commands < <(
  awk '
    /^[[:space:]]*```/ {
      if (insql) { print "sql: " sql; insql = 0; next }
      insql = (!insh && $0 ~ /```sql[[:space:]]*$/); sql = ""
      insh = (!insh && !insql && $0 ~ /```(sh|bash)[[:space:]]*$/); next
    }
    insql { gsub(/^[[:space:]]+|[[:space:]]+$/, ""); sql = (sql == "" ? $0 : sql " " $0); next }
    insh { sub(/  +#.*$/, ""); gsub(/^[[:space:]]+|[[:space:]]+$/, ""); if ($0 != "") print; next }
    {
      line = $0
      while (match(line, /`[^`]+`/)) {
        span = substr(line, RSTART + 1, RLENGTH - 2)
        line = substr(line, RSTART + RLENGTH)
        if (span ~ /^([A-Z_]+=[^ ]+ )*(scripts|build)\//) print span
      }
    }' "$top/README.md" |
    grep -Ev '(^|[[:space:]])scripts/test\.sh([[:space:]]|$)' |   # the test command runs this
    grep -Ev '<[a-z][a-z ]*>' |                                  # forms with placeholders
    awk '!seen[$0]++'
)

[ ${#commands[@]} -gt 0 ] || { echo "no command found in README.md" >&2; exit 1; }
cd "$scratch"
for command in "${commands[@]}"; do
  echo "README: $command"
  if [[ $command == "sql: "* ]]; then
    [ -f demo/plant.db ] || { echo "README shows SQL before any command made the demo plant" >&2; exit 1; }
    sqlite3 -bail demo/plant.db <<<"${command#sql: }" >"$scratch/out.txt" 2>&1 || {
      cat "$scratch/out.txt" >&2
      echo "README SQL failed on the demo plant: ${command#sql: }" >&2
      exit 1
    }
    continue
  fi
  env -u DISPLAY -u WAYLAND_DISPLAY bash -c "set -euo pipefail; $command" </dev/null >"$scratch/out.txt" 2>&1 || {
    cat "$scratch/out.txt" >&2
    echo "README command failed: $command" >&2
    exit 1
  }
done
echo "README: ${#commands[@]} commands ran"

# The operator the README's add-user example makes (its code, and the password its printf
# gives) logs in at CORTE on a display, through touches, and registers once: the walk test's
# ReadmeOperator, on the program folder the commands made.
adduser=$(printf '%s\n' "${commands[@]}" | grep -m 1 'vorta-db add-user --folder demo ') ||
  { echo "README shows no add-user command on the demo folder" >&2; exit 1; }
user=$(sed -E 's/.*add-user (--[a-z]+ [^ ]+ )*([^ ]+) .*/\2/' <<<"$adduser")
password=$(sed -nE "s/^printf '([^\\]*)\\\\n'.*/\\1/p" <<<"$adduser")
[ -n "$user" ] && [ -n "$password" ] || { echo "cannot read the operator of: $adduser" >&2; exit 1; }
cmake --build "$top/build" --target test_walk >/dev/null
VORTA_README_HOME="$scratch/demo" VORTA_README_USER="$user" VORTA_README_PASSWORD="$password" \
  "$top/build/tests/app/walk/test_walk" --gtest_filter='*ReadmeOperator*/SQLite' >"$scratch/out.txt" 2>&1 &&
  grep -q '^\[       OK \]' "$scratch/out.txt" || {
  cat "$scratch/out.txt" >&2
  echo "README: the operator $user made as the README shows did not log in and register at CORTE" >&2
  exit 1
}
echo "README: $user logged in at CORTE and registered"
