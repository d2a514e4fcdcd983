#!/bin/bash
# Debian's own checks of the package: lintian reports no error and no warning.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

command -v lintian >/dev/null || { echo "SKIP lintian_test: lintian is missing"; exit 77; }
need_package_tools lintian_test
build_package
# Errors and warnings only; informational tags are no fault.
report=$(lintian --tag-display-limit 0 "$E2E_DEB" 2>&1 | grep -v 'running with root privileges' || true)
faults=$(grep -E '^[EW]: ' <<<"$report" || true)
[[ -z $faults ]] || fail "lintian reports: $faults"
finish
