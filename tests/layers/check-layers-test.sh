#!/usr/bin/env bash
# scripts/check-layers.sh over small trees of its own: each case is a map, a few sources
# ("path: include include ..."), whether the check must pass, and the lines it must print.
set -uo pipefail
check=$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh
scratch=$(mktemp -d /tmp/vorta-layers.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

map='# Architecture
### Folders, from the bottom up
| floor | folders | what lives there |
|---|---|---|
| 1 | `low` (+ `ui`), `side`, `edge` | the bottom |
| 2 | `high/engine` | the top |

### Folders beside each other on one floor
| folder | uses, on its own floor |
|---|---|
| `side` | `low` |
| `edge` | `low`, `side` |

### Where a change goes
| 9 | `late` | a table of another section is no floor |'

failures=0
# run_case NAME MAP EXPECTED(pass|fail) SOURCES EXPECTED-LINES...
run_case() {
  local name=$1 map_text=$2 expected=$3 sources=$4
  shift 4
  local top=$scratch/$name
  mkdir -p "$top/docs" "$top/src"
  printf '%s\n' "$map_text" >"$top/docs/architecture.md"
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    local file=${line%%:*} includes=${line#*:}
    mkdir -p "$(dirname "$top/src/$file")"
    : >"$top/src/$file"
    for include in $includes; do
      # <...> is written as it is; any other name in quotes.
      case $include in
        '<'*) printf '#include %s\n' "$include" >>"$top/src/$file" ;;
        *) printf '#include "%s"\n' "$include" >>"$top/src/$file" ;;
      esac
    done
  done <<<"$sources"
  local out status
  out=$("$check" "$top" 2>&1)
  status=$?
  if { [ "$expected" = pass ] && [ $status -ne 0 ]; } || { [ "$expected" = fail ] && [ $status -eq 0 ]; }; then
    echo "FAIL $name: expected the check to $expected, it ended with $status:"; echo "$out"
    failures=$((failures + 1))
    return
  fi
  for want in "$@"; do
    grep -qF -- "$want" <<<"$out" || {
      echo "FAIL $name: no line \"$want\" in:"; echo "$out"
      failures=$((failures + 1))
    }
  done
}

run_case own-floor-and-below "$map" pass '
low/Low.h:
low/Near.h: Low.h low/Low.h
low/ui/Window.h: low/Low.h ../Near.h
side/Side.h: low/Low.h low/ui/Window.h
edge/Edge.cpp: side/Side.h low/Low.h
high/engine/Engine.h: low/Low.h side/Side.h edge/Edge.h ../engine/Engine.h Generated.h <QString> <low/Low.h>
edge/Edge.h:
high/engine/work/Work.cpp: high/engine/Engine.h low/ui/Window.h' \
  "No folder of src/ includes from a floor above its own, or from one beside it that the map does not draw."

# side uses low, so low using side would close a cycle; edge is drawn using side, not the
# other way.
run_case beside-without-a-drawn-use "$map" fail '
low/Low.h:
low/ui/Window.cpp: side/Side.h
side/Side.h: low/Low.h edge/Edge.h
edge/Edge.h: side/Side.h' \
  'src/low/ui/Window.cpp:1: includes "side/Side.h": low may not use side beside it on floor 1 (the map draws no such use)' \
  'src/side/Side.h:2: includes "edge/Edge.h": side may not use edge beside it on floor 1 (the map draws no such use)'

run_case map-draws-a-cycle "$(sed 's/^| `side` | `low` |$/| `side` | `low`, `edge` |/' <<<"$map")" fail '
low/Low.h:' \
  'the uses on one floor draw a cycle: ' 'side -> edge'

run_case map-draws-a-use-across-floors "$(sed 's/^| `side` | `low` |$/| `side` | `low`, `high\/engine` |/; s/^| `edge` | `low`, `side` |$/| `edge` | `gone` |/' <<<"$map")" fail '
low/Low.h:' \
  'side (floor 1) uses high/engine (floor 2) beside it, but they are not on one floor' \
  'edge uses gone, and gone is on no floor'

run_case include-from-above "$map" fail '
low/Low.h: side/Side.h
low/Low.cpp: low/Low.h high/engine/Engine.h
side/Side.h:
high/engine/Engine.h: low/Low.h' \
  'src/low/Low.cpp:2: includes "high/engine/Engine.h": low (floor 1) may not use high/engine (floor 2)'

# An include in angle brackets finds our headers through the include path as well.
run_case angle-brackets-from-above-and-beside "$map" fail '
low/Low.cpp: <QString> <high/engine/Engine.h>
side/Side.h: <edge/Edge.h>
edge/Edge.h:
high/engine/Engine.h:' \
  'src/low/Low.cpp:2: includes <high/engine/Engine.h>: low (floor 1) may not use high/engine (floor 2)' \
  'src/side/Side.h:1: includes <edge/Edge.h>: side may not use edge beside it on floor 1 (the map draws no such use)'

run_case subfolders-sit-on-their-parents-floor "$map" fail '
low/ui/Window.cpp: high/engine/work/Work.h
high/engine/work/Work.h:' \
  'src/low/ui/Window.cpp:1: includes "high/engine/work/Work.h": low (floor 1) may not use high/engine (floor 2)'

run_case relative-path-from-above "$map" fail '
low/Low.cpp: ../high/engine/Engine.h
high/engine/Engine.h:' \
  'src/low/Low.cpp:1: includes "../high/engine/Engine.h": low (floor 1) may not use high/engine (floor 2)'

run_case folders-on-no-floor "$map" fail '
low/Low.h:
late/Late.cpp: low/Low.h
high/Loose.h:
high/engine/Engine.cpp: high/Loose.h' \
  "src/late: a folder on no floor of the map" "src/high: a folder on no floor of the map"

run_case map-without-floors '# Architecture
| 1 | `low` | a table outside the map |' fail '
low/Low.h:' \
  'no floors found under "### Folders, from the bottom up"'

if [ $failures -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "every case gave what it should"
