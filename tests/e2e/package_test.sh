#!/bin/bash
# The Debian package: built with cpack from this build, unpacked into a private root, and its
# programs run from there: numpick to its end, and vidsel handing over to the packaged numpick.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

skip() {
  echo "SKIP package_test: $*"
  exit 77
}
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || skip "$tool is missing (apt-get install cmake dpkg-dev)"
done

build=$(cd "$E2E_BIN/.." && pwd)
[[ -f $build/CPackConfig.cmake ]] || fail "no CPackConfig.cmake in $build"

out="$E2E_ROOT/package"
mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" > "$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; fail "cpack -G DEB failed"; }
shopt -s nullglob
debs=("$out"/drawbank_*.deb)
shopt -u nullglob
[[ ${#debs[@]} -eq 1 ]] || { cat "$out/cpack.log" >&2; fail "expected one drawbank_*.deb in $out"; }
deb=${debs[0]}

# The control fields: the runtime libraries were found by dpkg-shlibdeps (the C++ runtime
# where the programs load it as a shared library, not where it is linked into them).
depends=$(dpkg-deb -f "$deb" Depends)
libs=(libc6 libncursesw6 libtinfo6)
if ! command -v readelf >/dev/null || readelf -d "$E2E_BIN/numpick" | grep -q 'libstdc++'; then
  libs+=(libstdc++6)
fi
for lib in "${libs[@]}"; do
  [[ $depends == *"$lib "* || $depends == *"$lib," || $depends == *"$lib" ]] ||
    fail "Depends [$depends] does not name $lib"
done
[[ $(dpkg-deb -f "$deb" Package) == drawbank ]] || fail "package name is not drawbank"
[[ $(dpkg-deb -f "$deb" Version) == 5.01b* ]] || fail "version [$(dpkg-deb -f "$deb" Version)]"

root="$E2E_ROOT/root"
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
for file in usr/bin/numpick usr/bin/vidsel usr/bin/drawbank; do
  [[ -x $root/$file ]] || fail "$file is not in the package"
done
for page in numpick vidsel drawbank; do
  man="$root/usr/share/man/man1/$page.1.gz"
  [[ -f $man ]] || fail "no manual page $page.1.gz"
  text=$(gzip -dc "$man")
  for section in NAME SYNOPSIS DESCRIPTION FILES ENVIRONMENT "EXIT STATUS" EXAMPLES; do
    grep -qx "\.SH \"\?$section\"\?" <<<"$text" || fail "$page.1 has no $section section"
  done
  if command -v groff >/dev/null; then
    warnings=$(groff -man -ww -z <<<"$text" 2>&1)
    [[ -z $warnings ]] || fail "$page.1 does not format cleanly: $warnings"
  fi
done
for doc in README.md LICENSE copyright; do
  [[ -s $root/usr/share/doc/drawbank/$doc ]] || fail "no $doc in usr/share/doc/drawbank"
done
# Nothing of the build folder may leak into the programs.
if command -v readelf >/dev/null; then
  ! readelf -d "$root/usr/bin/numpick" | grep -qE 'R(UN)?PATH' || fail "numpick carries a run path"
fi

# The packaged numpick, from a data folder: title screen, H, the end sequence, the space bar.
dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
put_file "$dir" numbers2.dat '%s\r\n' '  3  5 92  3 12 25 33 41 47  9 '
start "$dir" "$root/usr/bin/numpick"
wait_for "Your choice is :"
expect_row 2 "Drawbank Package   Version 5.01b"
expect_row 6 "Numbers Database Updated to : March 5  1992"
end_from_title

# The packaged vidsel in a folder without programs starts the packaged numpick beside it.
dir=$(new_data_dir)
put_file "$dir" numbers2.dat ''
start "$dir" "$root/usr/bin/vidsel"
wait_for "Enter [A B C D] :"
send_line "A"
wait_for "Is that correct [Y]es or [N]o : ?"
send_line "Y"
wait_for "Your choice is :"
exe=$(readlink -f "/proc/$(program_pid)/exe")
[[ $exe == "$(readlink -f "$root/usr/bin/numpick")" ]] || fail "vidsel started [$exe], not the packaged numpick"
[[ $(od -An -tx1 "$dir/vidsel.dat" | tr -d ' \n') == 2030200d0a ]] || fail "vidsel.dat is not ' 0 '"

# And the other way round: chart menu L starts the packaged vidsel beside numpick.
send_line "F"
wait_for "View Charts Menu"
send_line "L"
wait_for "Enter [A B C D] :"
exe=$(readlink -f "/proc/$(program_pid)/exe")
[[ $exe == "$(readlink -f "$root/usr/bin/vidsel")" ]] || fail "numpick started [$exe], not the packaged vidsel"
send_line "a"
wait_for "Is that correct [Y]es or [N]o : ?"
send_line ""
wait_for "Your choice is :"
send_line "h"
end_at_guarantee 0
finish
