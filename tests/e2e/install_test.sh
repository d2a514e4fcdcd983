#!/bin/bash
# Installing works after the build that run.sh makes (programs only, in a fresh build folder)
# as after the full build, plainly and with --strip.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

source_dir=$(cd "$(dirname "$0")/../.." && pwd)

# The files an install must put under PREFIX, and the installed programs must run.
expect_installed() {
  local prefix=$1 what=$2 file
  for file in bin/numpick bin/vidsel bin/drawbank; do
    [[ -x $prefix/$file ]] || fail "$what: $file is not installed"
  done
  for file in share/man/man1/numpick.1.gz share/man/man1/vidsel.1.gz share/man/man1/drawbank.1.gz \
    share/doc/drawbank/README.md \
    share/doc/drawbank/LICENSE share/doc/drawbank/copyright; do
    [[ -s $prefix/$file ]] || fail "$what: $file is not installed"
  done
  [[ $("$prefix/bin/numpick" --version) == "numpick (Drawbank Package) 5.01b" ]] ||
    fail "$what: the installed numpick does not run"
  [[ $("$prefix/bin/vidsel" --version) == "vidsel (Drawbank Package) 5.01b" ]] ||
    fail "$what: the installed vidsel does not run"
  [[ $("$prefix/bin/drawbank" --version) == "drawbank (Drawbank Package) 5.01b" ]] || fail "$what: the installed drawbank does not run"
}

has_symbols() { readelf -S "$1" | grep -q '\.debug_info\|\.symtab'; }

build="$E2E_ROOT/build"
# A few jobs: the other tests run beside this build.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-4}
"$source_dir/scripts/build_programs.sh" "$build" > "$E2E_ROOT/build.log" 2>&1 ||
  { tail -20 "$E2E_ROOT/build.log" >&2; fail "the programs did not build"; }
[[ ! -e $build/bin/drawbank_tests ]] || fail "the tests were built as well"

cmake --install "$build" --prefix "$E2E_ROOT/plain" > "$E2E_ROOT/install.log" 2>&1 ||
  { cat "$E2E_ROOT/install.log" >&2; fail "cmake --install failed after the programs' build"; }
expect_installed "$E2E_ROOT/plain" "after the programs' build"

cmake --install "$build" --prefix "$E2E_ROOT/stripped" --strip > "$E2E_ROOT/install.log" 2>&1 ||
  { cat "$E2E_ROOT/install.log" >&2; fail "cmake --install --strip failed"; }
expect_installed "$E2E_ROOT/stripped" "stripped"
if command -v readelf > /dev/null; then
  has_symbols "$E2E_ROOT/plain/bin/numpick" || fail "the plain install carries no symbols to strip"
  ! has_symbols "$E2E_ROOT/stripped/bin/numpick" || fail "--strip left symbols in numpick"
  ! has_symbols "$E2E_ROOT/stripped/bin/vidsel" || fail "--strip left symbols in vidsel"
fi

# The full build that runs this test installs too.
cmake --install "$E2E_BIN/.." --prefix "$E2E_ROOT/full" > "$E2E_ROOT/install.log" 2>&1 ||
  { cat "$E2E_ROOT/install.log" >&2; fail "cmake --install failed after the full build"; }
expect_installed "$E2E_ROOT/full" "after the full build"
finish
