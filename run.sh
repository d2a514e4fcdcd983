#!/bin/bash
# Builds the programs and starts them in the data folder: vidsel on the first run (choose the
# graphics adapter; numpick follows), numpick afterwards. DRAWBANK_DATA names another folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

"$here/scripts/deps.sh"
"$here/scripts/build_programs.sh"

data=${DRAWBANK_DATA:-$here/data}
mkdir -p "$data"
cd "$data"
[[ -e numbers2.dat ]] || : > numbers2.dat
# An empty vidsel.dat is a first run that was broken off: ask again.
if [[ -s vidsel.dat ]]; then
  exec "$here/build-run/bin/numpick"
else
  exec "$here/build-run/bin/vidsel"
fi
