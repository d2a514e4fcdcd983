#!/bin/bash
# The layer check on small trees of its own: each crossing it must refuse, and the houses it
# must let pass.
set -uo pipefail
check="$(cd "$(dirname "$0")" && pwd)/check_layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A tree with core, two features (b links a), the spine, the platform, the test machine and main.
make_tree() {
  local t=$1
  mkdir -p "$t"/src/{core,a,b,numpick,terminal,terminal/module,testing,main}
  cat > "$t/CMakeLists.txt" <<'CMAKE'
drawbank_layer(drawbank_core src/core)
drawbank_layer(drawbank_a src/a drawbank_core)
drawbank_layer(drawbank_b src/b drawbank_core drawbank_a)
drawbank_layer(drawbank_numpick src/numpick drawbank_a drawbank_b)
CMAKE
  printf '#include <string>\n#include "core/x.h"\n' > "$t/src/core/x.h"
  printf '#include "core/x.h"\n' > "$t/src/a/a.h"
  printf '#include "a/a.h"\n#include "b/b.h"\n' > "$t/src/b/b.cpp"
  printf '#include "a/a.h"\n#include "b/b.h"\n' > "$t/src/numpick/numpick.cpp"
  printf '#include "core/x.h"\n' > "$t/src/terminal/t.cpp"
  printf '#include "core/x.h"\n#include "terminal/t.h"\n' > "$t/src/terminal/module/m.cpp"
  printf '#include "core/x.h"\n' > "$t/src/testing/m.h"
  printf '#include "numpick/numpick.h"\n#include "terminal/t.h"\n' > "$t/src/main/p.cpp"
  printf '#include "numpick/numpick.h"\n#include "testing/m.h"\n' > "$t/src/a/a_test.cpp"
  printf '#include "numpick/numpick.h"\n' > "$t/src/a/a_test_support.h"
}

expect() {  # expect pass|fail NAME FILE LINE
  local want=$1 name=$2 file=$3 line=$4 t="$work/$2"
  make_tree "$t"
  [[ -n $file ]] && mkdir -p "$(dirname "$t/$file")" && printf '%s\n' "$line" >> "$t/$file"
  if "$check" "$t" 2> "$t.err"; then got=pass; else got=fail; fi
  if [[ $got != "$want" ]]; then
    echo "FAIL $name: expected $want, got $got: $(cat "$t.err")"
    failures=$((failures + 1))
  fi
}

expect pass "the house as it should be" "" ""
expect pass "an include of a folder that is not a layer" src/a/a.h '#include "gtest/gtest.h"'
expect fail "core includes a feature" src/core/x.h '#include "a/a.h"'
expect fail "core includes the test machine" src/core/x.h '#include "testing/m.h"'
expect fail "a feature includes the spine" src/a/a.h '#include "numpick/numpick_state.h"'
expect fail "a feature includes one it does not link" src/a/a.h '#include "b/b.h"'
expect fail "a feature includes the platform" src/b/b.cpp '#include "terminal/t.h"'
expect fail "the platform includes a feature" src/terminal/t.cpp '#include "a/a.h"'
expect fail "the test machine includes the spine" src/testing/m.h '#include "numpick/numpick.h"'
expect fail "the spine includes the platform" src/numpick/numpick.cpp '#include "terminal/t.h"'
expect fail "a sub-folder of the platform includes the spine" src/terminal/module/m.cpp '#include "numpick/numpick.h"'
expect fail "a sub-folder of a feature includes the spine" src/a/deep/d.h '#include "numpick/numpick.h"'
expect fail "an include indented after the hash" src/core/x.h '#  include "b/b.h"'

# Two features that link each other.
t="$work/circle"
make_tree "$t"
sed -i 's/drawbank_layer(drawbank_a src\/a drawbank_core)/drawbank_layer(drawbank_a src\/a drawbank_core drawbank_b)/' "$t/CMakeLists.txt"
if "$check" "$t" 2> /dev/null; then
  echo "FAIL a circle of links passed"
  failures=$((failures + 1))
fi

# A source folder that no library declares.
t="$work/undeclared"
make_tree "$t"
mkdir -p "$t/src/extra"
printf '#include "core/x.h"\n' > "$t/src/extra/e.cpp"
if "$check" "$t" 2> /dev/null; then
  echo "FAIL an undeclared folder passed"
  failures=$((failures + 1))
fi

[[ $failures -eq 0 ]] && echo "check_layers: all cases as expected"
exit $((failures > 0))
