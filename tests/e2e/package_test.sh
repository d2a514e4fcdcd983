#!/bin/bash
# The Debian package: built with cpack from this build, unpacked into a private root, and its
# programs run from there: numpick to its end, and vidsel handing over to the packaged numpick.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

need_package_tools package_test
build_package
deb=$E2E_DEB

# The control fields: the runtime libraries were found by dpkg-shlibdeps (the C++ runtime and
# curses where the programs load them as shared libraries, not where they are linked into them).
depends=$(dpkg-deb -f "$deb" Depends)
libs=(libc6 libtinfo6)
if ! command -v readelf >/dev/null || readelf -d "$E2E_BIN/numpick" | grep -q 'libstdc++'; then
  libs+=(libstdc++6)
fi
if ! command -v readelf >/dev/null || readelf -d "$E2E_BIN/numpick" | grep -q 'libncursesw'; then
  libs+=(libncursesw6)
fi
# SQLite's library where numpick loads it when it first needs it rather than carrying it.
if ! command -v nm >/dev/null || ! nm "$E2E_BIN/numpick" | grep -q ' sqlite3_initialize$'; then
  libs+=(libsqlite3-0)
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
modules="$root/usr/lib/drawbank/modules"
for file in drawbank-symbols.so drawbank-sixel.so; do
  [[ -f $modules/$file ]] || fail "the graphics module $file is not in the package"
done
module="$modules/drawbank-symbols.so"
for lib in libchafa0 libsixel1; do
  [[ $depends == *"$lib "* || $depends == *"$lib," || $depends == *"$lib" ]] ||
    fail "Depends [$depends] does not name $lib, which a graphics module loads"
done
for doc in changelog.Debian.gz copyright; do
  [[ -s $root/usr/share/doc/drawbank/$doc ]] || fail "no $doc in usr/share/doc/drawbank"
done
head -n 1 "$root/usr/share/doc/drawbank/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  fail "the copyright file is not in Debian's machine-readable form"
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
# Nothing of the build folder may leak into the programs; the programs link no picture
# library (the module does, as shared libraries) and are hardened.
if command -v readelf >/dev/null; then
  ! readelf -d "$root/usr/bin/numpick" | grep -qE 'R(UN)?PATH' || fail "numpick carries a run path"
  for program in usr/bin/numpick usr/bin/vidsel usr/bin/drawbank; do
    ! readelf -d "$root/$program" | grep -E 'NEEDED' | grep -qE 'chafa|glib|sixel|png|libz' ||
      fail "$program links a picture library"
    readelf -d "$root/$program" | grep -qE 'BIND_NOW|FLAGS.*NOW' || fail "$program is not bound at start"
    readelf -l "$root/$program" | grep -q GNU_RELRO || fail "$program has no read-only relocations"
    readelf -h "$root/$program" | grep -q 'DYN' || fail "$program is not position-independent"
  done
  ! readelf -s "$root/usr/bin/numpick" | grep -qE ' (png_|deflate|chafa_|g_malloc|sixel_)' ||
    fail "numpick carries a picture library of its own"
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

# The picture libraries come in with the first picture that needs one, not before: block symbols
# need none, ASCII symbols chafa.
mapped() { grep -cE 'libchafa|libglib|libsixel|libpng' "/proc/$(program_pid)/maps" || true; }
dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 1 \r\n'
put_file "$dir" numbers2.dat '%s\r\n' '  3  5 92  3 12 25 33 41 47  9 '
E2E_ROWS=30 start NUMPICK_GRAPHICS=symbols "$dir" "$root/usr/bin/numpick"
wait_for "Your choice is :"
[[ $(mapped) -eq 0 ]] || fail "the title screen has the picture libraries mapped"
send_line "F"
wait_for "View Charts Menu"
[[ $(mapped) -eq 0 ]] || fail "the chart menu has the picture libraries mapped"
send_line "D"
wait_for "Press spacebar to continue ...."
[[ $(mapped) -eq 0 ]] || fail "a chart of block symbols has picture libraries mapped"
press " "
wait_for "View Charts Menu"
send_line "M"
wait_for "Your choice is :"
end_from_title
# A terminal without UTF-8 gets ASCII symbols, which chafa finds: its module, from the package.
E2E_ROWS=30 start LC_ALL=C NUMPICK_GRAPHICS=symbols "$dir" "$root/usr/bin/numpick"
wait_for "Your choice is :"
send_line "F"
wait_for "View Charts Menu"
[[ $(mapped) -eq 0 ]] || fail "the chart menu has the picture libraries mapped"
send_line "D"
wait_for "Press spacebar to continue ...."
[[ $(mapped) -gt 0 ]] || fail "a chart of ASCII symbols was shown without the picture libraries"
press " "
wait_for "View Charts Menu"
send_line "M"
wait_for "Your choice is :"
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

# Without the graphics module of its form numpick still runs its text screens, and ends with the reason
# (and the terminal given back) when it would show a chart (ASCII symbols: the block symbols need
# no module).
rm "$module"
dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 1 \r\n'
put_file "$dir" numbers2.dat '%s\r\n' '  3  5 92  3 12 25 33 41 47  9 '
E2E_ROWS=30 start LC_ALL=C NUMPICK_GRAPHICS=symbols "$dir" "$root/usr/bin/numpick"
wait_for "Your choice is :"
send_line "F"
wait_for "View Charts Menu"
send_line "D"
expect_status 1
assert_terminal_sane
expect_on_screen "cannot load the graphics module"
[[ $(screen | grep -c "^numpick: cannot load the graphics module") -eq 1 ]] || fail "the reason is not told once: $(screen)"
finish
