#!/bin/bash
# Through a real spooler: a private CUPS scheduler with a PDF queue, fed by `|lp`. A page of
# number sets is one page of PDF: the spooler's text filter starts a new page at a form feed,
# so a line end after the job's closing form feed would print a blank last page.
#
# Needs cupsd, lp, lpadmin (cups-daemon, cups-client), the text-to-PDF filter and its PDF queue
# (cups-filters) and pdfinfo (poppler-utils). Where they are missing and services cannot start
# on their own (a container with policy-rc.d), scripts/deps.sh --tests has installed them, and the
# test installs them itself if they are still missing; otherwise,
# or without root, it is skipped (77) with the reason.
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

skip() {
  echo "SKIP cups_test: $*"
  exit 77
}

packages=(cups-daemon cups-client cups-filters poppler-utils)
ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
have_tools() {
  command -v cupsd && command -v lp && command -v lpadmin && command -v lpstat && command -v pdfinfo &&
    [[ -x /usr/lib/cups/filter/texttopdf && -f $ppd ]]
} > /dev/null

[[ $(id -u) == 0 ]] || skip "a private cupsd needs root here"
if ! have_tools; then
  [[ -x /usr/sbin/policy-rc.d ]] ||
    skip "CUPS is not installed (apt-get install ${packages[*]}); not installed from here, where it would start a system scheduler"
  apt_install() { DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${packages[@]}"; }
  if ! apt_install > "$E2E_ROOT/apt.log" 2>&1; then
    apt-get update -q > /dev/null 2>&1
    apt_install > "$E2E_ROOT/apt.log" 2>&1 || skip "apt-get could not install ${packages[*]}: $(tail -1 "$E2E_ROOT/apt.log")"
  fi
  have_tools || skip "CUPS installed, but its tools are not all there"
fi

# --- A private scheduler: its own folders and socket, a queue that writes each job to a file --
# Outside the test's own folder, which the scheduler's user lp may not enter.
cups=$(mktemp -d "${TMPDIR:-/tmp}/drawbank-cups.XXXXXX")
chmod 755 "$cups"
mkdir -p "$cups"/{etc,spool,tmp,cache,state,log,out}
chmod 777 "$cups/out" "$cups/tmp"
cat > "$cups/etc/cupsd.conf" <<EOF
Listen $cups/cups.sock
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat > "$cups/etc/cups-files.conf" <<EOF
ServerRoot $cups/etc
RequestRoot $cups/spool
TempDir $cups/tmp
CacheDir $cups/cache
StateDir $cups/state
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
Printcap $cups/printcap
FileDevice Yes
EOF
cupsd -f -c "$cups/etc/cupsd.conf" -s "$cups/etc/cups-files.conf" > "$cups/log/cupsd.out" 2>&1 &
cupsd_pid=$!
cleanup() {
  local status=$?
  kill "$cupsd_pid" 2>/dev/null
  wait "$cupsd_pid" 2>/dev/null
  rm -rf "$cups"
  (exit "$status")
  e2e_cleanup
}
trap cleanup EXIT
export CUPS_SERVER=$cups/cups.sock
for ((i = 0; i < 50; i++)); do
  [[ -S $CUPS_SERVER ]] && lpstat -r > /dev/null 2>&1 && break
  sleep 0.1
done
lpstat -r > /dev/null 2>&1 || skip "the private cupsd did not start: $(tail -3 "$cups/log/cupsd.out" "$cups/log/error_log" 2>/dev/null)"
lpadmin -p drawbank -E -v "file://$cups/out/job.pdf" -P "$ppd" 2> /dev/null || fail "lpadmin could not add the queue"

pdf=$cups/out/job.pdf
# The pages of the PDF of the job that is printing now, once the queue is empty again.
pages_printed() {
  local i
  for ((i = 0; i < 150; i++)); do
    [[ -s $pdf && -z $(lpstat -o drawbank 2> /dev/null) ]] && break
    sleep 0.2
  done
  [[ -s $pdf ]] || fail "the spooler wrote no PDF: $(grep '^E ' "$cups/log/error_log" | tail -3)"
  pdfinfo "$pdf" | sed -n 's/^Pages: *//p'
}

# The spooler itself: a line end after the form feed is a page of its own.
printf ' 1  2  3  4  5  6\r\n\f' | lp -d drawbank > /dev/null
[[ $(pages_printed) == 1 ]] || fail "a page that ends with its form feed is not one page"
rm -f "$pdf"
printf ' 1  2  3  4  5  6\r\n\f\r\n' | lp -d drawbank > /dev/null
[[ $(pages_printed) == 2 ]] || fail "this spooler does not start a page after a form feed"
rm -f "$pdf"
echo "cups: the spooler makes a blank page of a line end after the form feed"

# --- numpick through |lp: three sets, one page -------------------------------------------------
dir=$(new_data_dir)
put_file "$dir" vidsel.dat ' 0 \r\n'
put_file "$dir" numbers2.dat '%s\r\n' ' 11 30 91  1  2  3  4  5  6  7 '
start "CUPS_SERVER=$CUPS_SERVER" "NUMPICK_PRINTER=|lp -d drawbank" "$dir" numpick
sets_to_printer 3
wait_for "Press spacebar to continue"
press Space
wait_for "Your choice is :"
end_from_title
got=$(pages_printed)
[[ $got == 1 ]] || fail "three sets printed as $got pages"
echo "cups: three sets through |lp are one page of PDF"

finish
