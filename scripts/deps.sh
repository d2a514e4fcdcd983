#!/bin/bash
# Installs what the build and the tests need on Debian 12, only what is missing.
#   scripts/deps.sh [--tests]   --tests: also what the tests and their tools need
set -euo pipefail

# What building and running the programs needs (run.sh).
packages=(
  cmake ninja-build g++ pkg-config
  libncurses-dev libpng-dev libchafa-dev libglib2.0-dev libsixel-dev
  libcli11-dev libboost-math-dev libsqlite3-dev
)
# What the tests, the benchmarks, the clang build, the fuzzers and the package checks add (test.sh).
if [[ ${1:-} == --tests ]]; then
  packages+=(libgtest-dev googletest libbenchmark-dev tmux clang clang-format libclang-rt-14-dev dpkg-dev procps python3 lintian)
  # A real xterm under Xvfb, read back from screenshots.
  packages+=(xvfb xterm xdotool x11-utils imagemagick sqlite3)
  # The writes a screen goes out in, traced.
  packages+=(strace)
  # The floor of the picture bytes: what a PNG optimiser reaches; zlib's inflate checks the
  # program's own deflate.
  packages+=(optipng zlib1g-dev)
  # A private print spooler for the spooler test, only where installing it starts no system
  # scheduler (a container with policy-rc.d) and as root; elsewhere that test says why it skips.
  if [[ $(id -u) -eq 0 && -x /usr/sbin/policy-rc.d ]]; then
    packages+=(cups-daemon cups-client cups-filters poppler-utils)
  fi
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [[ $status == installed ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}" >&2
as_root=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "deps: need root or sudo to install ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
