#!/bin/bash
# Checks that no source file includes a layer above its own:
#   core        core only
#   terminal    core and terminal (the platform)
#   testing     core and testing (the test machine)
#   a feature   core, itself, and the features its library links (drawbank_layer in CMakeLists.txt)
#   numpick     core, the features and itself (the spine)
#   main        anything
# Tests (*_test.cpp) and test helpers (*_test_support.h) may include any layer.
# Usage: scripts/check_layers.sh [source tree]; exit status 1 when an include crosses a layer.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

declare -A allowed  # folder -> folders it may include, blank-separated
allowed[core]="core"
allowed[terminal]="core terminal"
allowed[testing]="core testing"
features=()

# The features and their links, from the library declarations.
while read -r line; do
  read -r -a words <<< "$(sed -E 's/.*drawbank_layer\(([^)]*)\).*/\1/' <<< "$line")"
  dir=${words[1]#src/}
  [[ $dir == core || $dir == numpick ]] && continue
  features+=("$dir")
  may="core $dir"
  for lib in "${words[@]:2}"; do
    dep=${lib#drawbank_}
    [[ $dep == core ]] && continue
    if [[ $dep == numpick ]]; then
      echo "check_layers: the feature $dir links the spine" >&2
      exit 1
    fi
    may+=" $dep"
  done
  allowed[$dir]=$may
done < <(grep -E '^\s*drawbank_layer\(' CMakeLists.txt)
allowed[numpick]="core numpick ${features[*]}"

status=0
# Every source file under src/, sub-folders included: a file belongs to its top folder's layer.
while IFS= read -r path; do
  dir=${path#src/}
  dir=${dir%%/*}
  name=${path##*/}
  [[ $dir == main || $name == *_test.cpp || $name == *_test_support.h ]] && continue
  if [[ -z ${allowed[$dir]+set} ]]; then
    echo "$path: the folder $dir is no known layer (declare it with drawbank_layer)" >&2
    status=1
    continue
  fi
  while IFS=: read -r number target; do
    [[ $target == */* ]] || continue
    into=${target%%/*}
    [[ -d src/$into ]] || continue
    if [[ " ${allowed[$dir]} " != *" $into "* ]]; then
      echo "$path:$number: includes $target, above or beside the layer $dir" >&2
      status=1
    fi
  done < <(grep -nE '^\s*#\s*include\s+"' "$path" | sed -E 's/^([0-9]+):.*#\s*include\s+"([^"]+)".*/\1:\2/')
done < <(find src -mindepth 2 -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) | sort)

# Feature links must not go round in a circle.
declare -A state
visit() {
  local f=$1 dep
  state[$f]=open
  for dep in ${allowed[$f]}; do
    [[ $dep == core || $dep == "$f" ]] && continue
    if [[ ${state[$dep]:-} == open ]]; then
      echo "check_layers: the features $f and $dep link each other in a circle" >&2
      status=1
    elif [[ -z ${state[$dep]:-} ]]; then
      visit "$dep"
    fi
  done
  state[$f]=done
}
for f in "${features[@]}"; do
  [[ -z ${state[$f]:-} ]] && visit "$f"
done

exit $status
